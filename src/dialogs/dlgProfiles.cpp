// Saves the settings of one profile kind into a profile file of the
// configuration folder. The writers report failure: the pilot is told, and
// only a written file is confirmed. On club devices existing files stay as
// they are.
#include "dialogs/dlgProfiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/DataPath.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "lib/UTF8.h"
#include "ui/Club.h"
#include "ui/dlgComboPicker.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

// Lets the pilot save one kind of settings over a listed file or under a typed name. The opener
// picks a row of kKinds by mode, and that row supplies the suffix, the file pattern, the caption
// and the writer used by both buttons. The form's hidden file field serves as the list of existing
// files: one button opens it as a picker, the other searches it for the typed name. Its entry 0
// stands for no choice, and the handlers return to it when a save is declined or a typed name has
// been dealt with.
constexpr char kFolder[] = "_Configuration";

struct ProfileKind {
  const char* suffix;
  const char* pattern;
  int caption;  // 0: the form's own
  bool (*save)(const char*);
};

// The row number is the mode passed to dlgProfilesShowModal, so the order is fixed: mode 1 writes
// .plt files through ZVPilotSave.
const ProfileKind kKinds[] = {
    {".prf", "*.prf", 0, ZVProfileSave},
    {".plt", "*.plt", 1784, ZVPilotSave},
    {".acf", "*.acf", 1783, ZVAircraftSave},
    {".dvc", "*.dvc", 1819, ZVDeviceSave},
};

WndForm* wf = nullptr;
short profilemode = 0;
char profilesuffix[10] = "";
ProfileNameEntry name_entry = nullptr;

WndProperty* FileProperty() { return wf != nullptr ? dynamic_cast<WndProperty*>(wf->FindByName("prpFile")) : nullptr; }
DataFieldFileReader* Files() {
  WndProperty* p = FileProperty();
  return p != nullptr ? dynamic_cast<DataFieldFileReader*>(p->GetDataField()) : nullptr;
}

void BackToEmpty() {
  if (DataFieldFileReader* f = Files()) f->Set(0);
  if (WndProperty* p = FileProperty()) p->RefreshDisplay();
}

// Writes the kind's settings to the file of the configuration folder and
// tells the pilot how it went.
void Save(const char* relative) {
  char path[MAX_PATH];
  // The writer runs only if a path could be built inside the folder; a refused path is reported
  // like a failed write.
  const bool saved = SafeLocalPath(path, kFolder, relative) && kKinds[profilemode].save(path);
  if (saved) {
    MessageBoxX(MsgToken(535), "", mbOk);
  } else {
    char text[MAX_PATH + 40];
    snprintf(text, sizeof text, "%s: %s", MsgToken(266), relative);
    MessageBoxX(text, MsgToken(375), mbOk);
  }
}

void OnSaveExistingClicked(WndButton*) {
  if (CheckClubVersion()) {
    ClubForbiddenMsg();
    return;
  }
  WndProperty* p = FileProperty();
  DataFieldFileReader* f = Files();
  if (p == nullptr || f == nullptr) return;
  dlgComboPicker(p);
  // Entry 0 or below means that no file was picked, so nothing is asked or written.
  if (f->GetAsInteger() <= 0) return;
  const std::string path = f->GetPathFile();
  const char* name = f->GetAsString();
  if (MessageBoxX(name != nullptr ? name : path.c_str(), MsgToken(509), mbYesNo) == IdYes) Save(path.c_str());
  else BackToEmpty();
}

bool AskName(char* text, size_t size) {
  if (name_entry != nullptr) return name_entry(text, size);
  return dlgTextEntryShowModal(text, size, false);
}

// The entry of the list whose name matches ignoring case, or 0.
int FindIgnoringCase(DataFieldFileReader* f, const char* name) {
  // Reading an entry means selecting it, so the current selection is remembered here and put back
  // after the search.
  const int current = f->GetAsInteger();
  int found = 0;
  // Starts after the blank entry 0, which leaves 0 free to mean not found.
  for (unsigned i = 1; i < f->GetNumFiles() && found == 0; ++i) {
    f->Set(int(i));
    const char* entry = f->GetAsString();
    if (entry != nullptr && strcasecmp(entry, name) == 0) found = int(i);
  }
  f->Set(current);
  return found;
}

void OnSaveNewClicked(WndButton*) {
  DataFieldFileReader* f = Files();
  if (f == nullptr) return;
  // Room for 12 characters and the terminator; with the longest suffix profilesuffix can hold, 9
  // characters, the full name still fits its 23 bytes.
  char typed[13] = "";
  if (!AskName(typed, sizeof typed) || typed[0] == '\0') return;
  char name[sizeof typed + sizeof profilesuffix];
  // The suffix is added before the search because the list is compared by full file name: "club"
  // in mode 1 is looked up as "club.plt" and matches "CLUB.PLT".
  snprintf(name, sizeof name, "%s%s", typed, profilesuffix);
  char text[200];
  if (const int existing = FindIgnoringCase(f, name); existing > 0) {
    // The file keeps its own name: no second file that differs only in case.
    f->Set(existing);
    const std::string path = f->GetPathFile();
    snprintf(text, sizeof text, "%s: %s", MsgToken(533), name);
    // A club device gets a message instead of the question, so typing an existing name is no way
    // round the check in OnSaveExistingClicked.
    if (CheckClubVersion()) MessageBoxX(text, MsgToken(162), mbOk);
    else if (MessageBoxX(text, MsgToken(510), mbYesNo) == IdYes) Save(path.c_str());
  } else {
    snprintf(text, sizeof text, "%s: %s", MsgToken(458), name);
    if (MessageBoxX(text, MsgToken(579), mbYesNo) == IdYes) {
      char path[MAX_PATH];
      const bool saved = SafeLocalPath(path, kFolder, name) && kKinds[profilemode].save(path);
      if (saved) {
        // Puts the new file in the open list, so that typing the same name again can find it as an
        // existing one.
        f->addFile(name, name);
        MessageBoxX(MsgToken(535), "", mbOk);
      } else {
        snprintf(text, sizeof text, "%s: %s", MsgToken(266), name);
        MessageBoxX(text, MsgToken(375), mbOk);
      }
    }
  }
  BackToEmpty();
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Holds no handlers: the buttons are connected by name through Install once the form is loaded.
const CallBackTableEntry_t CallBackTable[] = {EndCallBackEntry()};

void Install(const char* name, ClickNotifyCallback_t click) {
  if (auto* b = dynamic_cast<WndButton*>(wf->FindByName(name))) b->SetOnClickNotify(click);
}

}  // namespace

void SetProfileNameEntry(ProfileNameEntry entry) { name_entry = entry; }

void dlgProfilesShowModal(short mode) {
  // The mode indexes kKinds, so anything outside its four rows is refused before use.
  if (mode < 0 || mode > 3) return;
  profilemode = mode;
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_PROFILES);
  if (wf == nullptr) return;
  Install("cmdSaveExisting", OnSaveExistingClicked);
  Install("cmdSaveNew", OnSaveNewClicked);
  Install("cmdClose", OnCloseClicked);
  if (WndProperty* p = FileProperty()) p->Hide();
  const ProfileKind& kind = kKinds[mode];
  if (kind.caption != 0) wf->SetCaption(MsgToken(kind.caption));
  CopyTruncateString(profilesuffix, sizeof profilesuffix, kind.suffix);
  if (DataFieldFileReader* f = Files()) {
    f->ScanDirectoryTop(kFolder, kind.pattern);
    f->Set(0);
  }
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
