/*
 * Shows the IGC logs of the logger folder in a modal list; sending the chosen one ends in a
 * message that the device does not support it. The show function scans the folder, resets the list
 * and runs the form. The list callback then reports the row count or notes which row comes next,
 * and the paint callback draws that row. Rows, form pointer and indices are static and shared by
 * the callbacks, so the code serves one open dialog at a time.
 */
#include "dialogs/dlgIgcFile.h"

#include <algorithm>

#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/MessageBox.h"
#include "lib/FileSystem.h"
#include "platform/Tuning.h"
#include "ui/dlgTools.h"

std::vector<std::string> DlgIgcFile::FileList;
WndForm* DlgIgcFile::form = nullptr;
int DlgIgcFile::DrawListIndex = 0;
int DlgIgcFile::ItemIndex = -1;

namespace {

// The form names the members without their class.
void OnIgcFileListInfo(WindowControl* sender, ListInfo_t* info) { DlgIgcFile::OnIgcFileListInfo(sender, info); }
void OnPaintIgcFileListItem(WindowControl* sender, ZVSurface& surface) {
  DlgIgcFile::OnPaintIgcFileListItem(sender, surface);
}
void OnSend(WndButton* sender) { DlgIgcFile::OnSend(sender); }
void OnClose(WndButton* sender) { DlgIgcFile::OnClose(sender); }

const CallBackTableEntry_t CallBackTable[] = {OnListCallbackEntry(OnIgcFileListInfo),
                                              OnPaintCallbackEntry(OnPaintIgcFileListItem),
                                              ClickNotifyCallbackEntry(OnSend), ClickNotifyCallbackEntry(OnClose),
                                              EndCallBackEntry()};

}  // namespace

void DlgIgcFile::ScanFile() {
  FileList.clear();
  char pattern[MAX_PATH];
  // The old names are already cleared, so without a path the list is empty rather than stale.
  if (!LocalPath(pattern, "_Logger", "*.igc")) return;
  for (zv::filesystem::directory_iterator it(pattern); it; ++it) {
    if (!it.isDirectory()) FileList.emplace_back(it.getName());
  }
  // IGC names begin with the date: the newest first.
  std::sort(FileList.begin(), FileList.end(), std::greater<>());
}

void DlgIgcFile::OnIgcFileListInfo(WindowControl*, ListInfo_t* info) {
  // A DrawIndex of -1 asks for the number of rows. Any other value counts from the first visible
  // row, so DrawIndex 2 with ScrollIndex 10 means file 12.
  if (info->DrawIndex == -1) {
    info->ItemCount = int(FileList.size());
  } else {
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
    ItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

void DlgIgcFile::OnPaintIgcFileListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr || DrawListIndex < 0 || size_t(DrawListIndex) >= FileList.size()) return;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  const int s = DLGSCALE(1);
  surface.DrawTextClip(2 * s, 2 * s, FileList[size_t(DrawListIndex)].c_str(), sender->GetWidth() - 2 * s);
}

void DlgIgcFile::OnSend(WndButton*) {
  // The selection follows the list's cursor, painted or not.
  if (form != nullptr) {
    if (auto* list = dynamic_cast<WndListFrame*>(form->FindByName("frmIgcFileList"))) {
      const ListInfo_t& info = list->GetListInfo();
      // An empty list gives -1, and the range check below then ends the call without a message.
      ItemIndex = info.ItemCount > 0 ? info.ItemIndex + info.ScrollIndex : -1;
    }
  }
  if (ItemIndex < 0 || size_t(ItemIndex) >= FileList.size()) return;
  StartHourglassCursor();
  MessageBoxX("Unsupported on this device", "Error", mbOk);
  StopHourglassCursor();
}

void DlgIgcFile::OnClose(WndButton*) {
  if (form != nullptr) form->SetModalResult(mrOK);
}

void dlgIgcFileShowModal() {
  WndForm* wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_IGCFILE_L : IDR_XML_IGCFILE_P);
  if (wf == nullptr) return;
  DlgIgcFile::form = wf;
  auto* list = dynamic_cast<WndListFrame*>(wf->FindByName("frmIgcFileList"));
  if (list != nullptr) list->SetBorderKind(30);
  if (auto* row = wf->FindByName("frmIgcFileListEntry")) row->SetCanFocus(true);
  DlgIgcFile::ItemIndex = -1;
  // The scan comes before ResetList, so that the list callback already reports the new number of
  // files.
  DlgIgcFile::ScanFile();
  if (list != nullptr) {
    list->ResetList();
    list->Redraw();
  }
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  // The form is deleted, and the handlers rely on a null here to leave it alone.
  DlgIgcFile::form = nullptr;
}
