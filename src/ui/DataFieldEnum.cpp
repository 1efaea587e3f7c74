/*
 * Holds a list of texts of which one is selected. An entry is known outside by its id, given in
 * order of adding, while mValue holds its position; the two can differ once Sort has moved
 * entries. Set turns an id into a position, the getters turn the position back into an id or a
 * text, and Inc and Dec walk positions. A move by Set, Inc or Dec is reported through
 * Access(daChange).
 */
#include <algorithm>
#include <cstring>

#include "ui/DataField.h"

DataFieldEnum::DataFieldEnum(const char* edit_format, const char* display_format,
                             DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback) {
  SupportCombo = true;
}

void DataFieldEnum::Clear() {
  mEntries.clear();
  mValue = 0;
}

void DataFieldEnum::addEnumText(const char* text, const char* label) {
  DataFieldEnumEntry e;
  // The id is the count before adding, so ids run from 0 to n-1 without gaps and stay unique after
  // a Sort.
  e.index = unsigned(mEntries.size());
  e.mText = text != nullptr ? text : "";
  e.mLabel = label != nullptr ? label : "";
  mEntries.push_back(std::move(e));
}

void DataFieldEnum::addEnumTextNoLF(const char* text) {
  std::string t = text != nullptr ? text : "";
  std::replace(t.begin(), t.end(), '\n', ' ');
  addEnumText(t.c_str(), nullptr);
}

bool DataFieldEnum::GetAsBoolean() const { return GetAsInteger() != 0; }

int DataFieldEnum::GetAsInteger() const {
  return mValue < mEntries.size() ? int(mEntries[mValue].index) : 0;
}

const char* DataFieldEnum::GetAsString() const {
  return mValue < mEntries.size() ? mEntries[mValue].mText.c_str() : nullptr;
}

const char* DataFieldEnum::GetAsDisplayString() const {
  if (mValue >= mEntries.size()) return nullptr;
  const DataFieldEnumEntry& e = mEntries[mValue];
  return e.mLabel.empty() ? e.mText.c_str() : e.mLabel.c_str();
}

// After adding "B" then "A" and sorting, "A" has id 1 at position 0, so Set(1) gives mValue 0. An
// id out of range selects id 0; an empty list resets mValue without a callback.
void DataFieldEnum::Set(unsigned id) {
  if (id >= mEntries.size()) id = 0;
  for (unsigned i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i].index != id) continue;
    if (i != mValue) {
      mValue = i;
      Access(daChange);
    }
    return;
  }
  mValue = 0;
}

void DataFieldEnum::Set(int id) { Set(id < 0 ? 0u : unsigned(id)); }

// Returns the id now selected, whereas the number fields return the old value.
int DataFieldEnum::SetAsInteger(int id) {
  Set(id);
  return GetAsInteger();
}

void DataFieldEnum::Inc() {
  if (mEntries.empty() || mValue + 1 >= mEntries.size()) return;
  ++mValue;
  Access(daChange);
}

void DataFieldEnum::Dec() {
  if (mValue == 0 || mEntries.empty()) return;
  --mValue;
  Access(daChange);
}

void DataFieldEnum::Sort(int start) {
  if (start < 0 || size_t(start) >= mEntries.size()) return;
  // The selection stays at its position, as the dialogs expect.
  std::sort(mEntries.begin() + start, mEntries.end(),
            [](const DataFieldEnumEntry& a, const DataFieldEnumEntry& b) {
              return std::strcmp(a.mText.c_str(), b.mText.c_str()) < 0;
            });
}

int DataFieldEnum::Find(const char* text) const {
  if (text == nullptr) return -1;
  for (const DataFieldEnumEntry& e : mEntries)
    if (e.mText == text) return int(e.index);
  return -1;
}

int DataFieldEnum::CreateComboList() {
  ComboList& cl = mComboList;
  cl.FreeComboPopupItemList();
  for (const DataFieldEnumEntry& e : mEntries) {
    const char* shown = e.mLabel.empty() ? e.mText.c_str() : e.mLabel.c_str();
    if (!cl.Append(int(e.index), e.mText.c_str(), shown)) break;
  }
  // The entries carry ids, but the saved index is a position; it is -1 when the list filled up
  // before reaching the selection.
  cl.ComboPopupItemSavedIndex = int(mValue) < cl.ComboPopupItemCount ? int(mValue) : -1;
  return cl.ComboPopupItemCount;
}
