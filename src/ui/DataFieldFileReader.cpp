/*
 * Collects files from folders into a list and keeps one of them, or none, selected by position. A
 * scan goes from ScanDirectoryTop through ScanDirectories to the recursive ScanFolder, which
 * filters names and hands them to addFile; only ScanDirectoryTop sorts afterwards. Entry 0 stands
 * for no file, so searches and sorting begin at 1, and nFiles is kept equal to fields.size(). Inc
 * and Dec report a change through the callback, while Set and Lookup move the selection silently.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/DataPath.h"
#include "lib/FileSystem.h"
#include "ui/DataField.h"

namespace {

// Folders nested deeper than this are not scanned: a hostile card must not
// make the scan run without end.
constexpr int kMaxScanDepth = 16;

}  // namespace

DataFieldFileReader::DataFieldFileReader(const char* edit_format, const char* display_format,
                                         DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback) {
  SupportCombo = true;
  fields.resize(1);
}

void DataFieldFileReader::Clear() {
  fields.resize(1);
  nFiles = 1;
  mValue = 0;
}

void DataFieldFileReader::addFile(const char* name, const char* path) {
  // MAX_FILES counts entry 0 too, so 299 files fit; later ones are dropped without a sign to the
  // caller.
  if (nFiles >= MAX_FILES) return;
  fields.push_back({name != nullptr ? name : "", path != nullptr ? path : ""});
  nFiles = unsigned(fields.size());
}

const char* DataFieldFileReader::GetAsString() const {
  if (mValue == 0 || mValue >= nFiles) return nullptr;
  return fields[mValue].mTextFile.c_str();
}

const char* DataFieldFileReader::GetPathFile() const {
  if (mValue > 0 && mValue < nFiles) return fields[mValue].mTextPathFile.c_str();
  return "";
}

void DataFieldFileReader::Set(int value) {
  // A negative value selects none, but one past the end leaves the selection as it was.
  if (value < 0) mValue = 0;
  else if (unsigned(value) < nFiles) mValue = unsigned(value);
}

int DataFieldFileReader::SetAsInteger(int value) {
  const int old = int(mValue);
  Set(value);
  return old;
}

void DataFieldFileReader::Inc() {
  if (mValue + 1 < nFiles) {
    ++mValue;
    Access(daChange);
  }
}

void DataFieldFileReader::Dec() {
  if (mValue > 0) {
    --mValue;
    Access(daChange);
  }
}

bool DataFieldFileReader::Lookup(const char* path) {
  if (path != nullptr) {
    for (unsigned i = 1; i < nFiles; ++i) {
      if (strcasecmp(fields[i].mTextPathFile.c_str(), path) == 0) {
        mValue = i;
        return true;
      }
    }
  }
  mValue = 0;
  return false;
}

int DataFieldFileReader::GetLabelIndex(const char* name) const {
  if (name == nullptr) return -1;
  for (unsigned i = 1; i < nFiles; ++i)
    if (strcasecmp(fields[i].mTextFile.c_str(), name) == 0) return int(i);
  return -1;
}

// start counts from the first file, not from entry 0: Sort(0) sorts fields[1] onward. mValue is
// not adjusted, so it may name another file afterwards.
void DataFieldFileReader::Sort(int start) {
  if (start < 0) start = 0;
  if (size_t(start) + 1 >= fields.size()) return;
  std::sort(fields.begin() + start + 1, fields.end(),
            [](const DataFieldFileReaderEntry& a, const DataFieldFileReaderEntry& b) {
              return std::strcmp(a.mTextFile.c_str(), b.mTextFile.c_str()) < 0;
            });
}

int DataFieldFileReader::CreateComboList() {
  ComboList& cl = mComboList;
  cl.FreeComboPopupItemList();
  for (unsigned i = 0; i < nFiles; ++i) {
    const char* name = i == 0 ? "" : fields[i].mTextFile.c_str();
    if (!cl.Append(int(i), name, name)) break;
  }
  cl.ComboPopupItemSavedIndex = int(mValue);
  return cl.ComboPopupItemCount;
}

// The first filter character is skipped, and the rest is tried as given and in capitals: "*.txt"
// takes "a.txt" and "a.TXT" but not "a.Txt". A filter shorter than two characters passes
// everything.
bool DataFieldFileReader::checkFilter(const char* name, const char* filter) {
  if (filter == nullptr || filter[0] == '\0' || filter[1] == '\0') return true;
  if (name == nullptr) return false;
  const char* suffix = filter + 1;
  const size_t n = std::strlen(name), s = std::strlen(suffix);
  if (s > n) return false;
  std::string upper(suffix);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* want : {suffix, upper.c_str()}) {
    const char* first = std::strstr(name, want);
    if (first != nullptr && first == name + n - s) return true;
  }
  return false;
}

bool DataFieldFileReader::ScanFolder(const std::string& top, const std::string& sub,
                                     const char* filter, int depth) {
  std::string folder = sub.empty() ? top : top + "/" + sub;
  std::string pattern = folder + "/*";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  zv::filesystem::fixPath(buf.data());
  for (zv::filesystem::directory_iterator it(buf.data()); it; ++it) {
    const char* name = it.getName();
    const std::string relative = sub.empty() ? std::string(name) : sub + "/" + name;
    const std::string full = folder + "/" + name;
    struct stat st;
    // lstat describes the link itself, without which S_ISLNK could not see it; the stat below then
    // puts the target's data in st.
    if (lstat(full.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // A link is listed when it names a file; linked folders are not
      // entered, so a link back up cannot loop.
      if (stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // top has depth 0, so folders down to 16 levels below it are read.
      if (depth < kMaxScanDepth) ScanFolder(top, relative, filter, depth + 1);
      continue;
    }
    if (checkFilter(name, filter)) addFile(name, relative.c_str());
  }
  return true;
}

bool DataFieldFileReader::ScanDirectories(const char* top, const char* subdirectory,
                                          const char* filter) {
  if (top == nullptr) return false;
  std::string t(top);
  while (t.size() > 1 && t.back() == '/') t.pop_back();
  // Stored paths are relative to top and so include the subdirectory: with "maps", a file a.txt is
  // stored as "maps/a.txt".
  return ScanFolder(t, subdirectory != nullptr ? subdirectory : "", filter, 0);
}

bool DataFieldFileReader::ScanDirectoryTop(const char* subdirectory, const char* filter) {
  char top[4096];
  if (!LocalPath(top, subdirectory != nullptr ? subdirectory : "")) return false;
  // The subdirectory is already part of top here, so stored paths leave it out. Entries from
  // before the scan stay and are sorted in with the new ones.
  ScanDirectories(top, "", filter);
  Sort(0);
  return true;
}
