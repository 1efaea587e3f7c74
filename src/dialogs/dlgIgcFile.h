// The list of IGC flight logs in the logger folder, newest name first.
#pragma once

#include <string>
#include <vector>

class WindowControl;
class WndButton;
class WndForm;
class ZVSurface;
struct ListInfo_t;

class DlgIgcFile {
public:
  static std::vector<std::string> FileList;

  // The "*.igc" files of _Logger (no folders), in descending byte order.
  static void ScanFile();
  static void OnIgcFileListInfo(WindowControl* sender, ListInfo_t* info);
  static void OnPaintIgcFileListItem(WindowControl* sender, ZVSurface& surface);
  static void OnSend(WndButton* sender);
  static void OnClose(WndButton* sender);

  static WndForm* form;
  static int DrawListIndex;
  static int ItemIndex;
};

void dlgIgcFileShowModal();
