/*
 * Shows a text file as titled pages in a scrolling list, for notes, logbooks or credits. A mode
 * selects the file and the caption; the loader cuts the text at its bracketed titles into the
 * shared page list. NextPage then wraps the current page into lines, and the list callbacks draw
 * them row by row. Pages, wrapped lines and control pointers are file-level state that lasts for
 * one showing: the dialog clears the pages before loading and again on closing.
 */
#include "dialogs/dlgChecklist.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "lib/TextFile.h"
#include "lib/TextWrapArray.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "platform/font/FontSet.h"
#include "ui/dlgTools.h"
#include "ui/WndListFrame.h"

namespace {

// Pages beyond this number are dropped by addChecklist without a message.
constexpr size_t kMaxPages = 300;
constexpr size_t kTitleMax = 199;
constexpr size_t kBodyMax = 4999;
// A section longer than this continues on a page of the same title.
constexpr size_t kPageSplit = 4949;

std::vector<ChecklistPage> pages;
char NoteModeTitle[50] = "";
int page = 0;
TextWrapArray aTextLine;
WndForm* wf = nullptr;
WndListFrame* wDetails = nullptr;
WndOwnerDrawFrame* wDetailsEntry = nullptr;
// The row about to be painted, handed from OnDetailsListInfo to OnPaintDetailsListItem.
int DrawListIndex = 0;

// Without a usable font each character counts as 8 pixels, so four characters give 32 and wrapping
// still works.
int TextWidth(const ZVFont* font, const char* text) {
  return font != nullptr && font->IsDefined() ? int(font->TextSize(text).cx) : int(LengthUTF8(text)) * 8;
}

// The buffer is sized for a body, so max must not exceed kBodyMax.
std::string Cut(const char* text, size_t max) {
  char buffer[kBodyMax + 1];
  CopyTruncateString(buffer, max + 1, text);
  return buffer;
}

// Wraps at both ends: with three pages, +1 from page 2 gives 3 and so 0, while -1 from page 0
// gives 2. A step of 0 rebuilds the current page, which is how the first one is shown. With no
// pages the index stays 0.
void NextPage(int step) {
  if (wf == nullptr) return;
  const int count = int(pages.size());
  page += step;
  if (page >= count) page = 0;
  if (page < 0) page = count > 0 ? count - 1 : 0;

  if (count > 0 && wDetailsEntry != nullptr) {
    const ZVFont* font = wDetailsEntry->GetFont();
    // Leaves a margin on both sides; the left one matches the offset at which the paint callback
    // draws.
    const int width = RowTextWidth(wDetailsEntry) - 2 * DLGSCALE(2);
    aTextLine.update(TextWrapArray::WidthFunction([font](const char* t) { return TextWidth(font, t); }), width,
                     pages[size_t(page)].body.c_str());
  } else {
    aTextLine.clear();
  }

  char caption[300];
  if (count == 0) snprintf(caption, sizeof caption, "%s %s", NoteModeTitle, MsgToken(1750));
  else if (count == 1) snprintf(caption, sizeof caption, "%s", NoteModeTitle);
  else snprintf(caption, sizeof caption, "%s %d/%d", NoteModeTitle, page + 1, count);
  if (count > 0) {
    const std::string& title = pages[size_t(page)].title;
    // A title of 60 characters or more is left out of the caption.
    if (!title.empty() && LengthUTF8(title.c_str()) < 60) {
      strncat(caption, ": ", sizeof caption - strlen(caption) - 1);
      strncat(caption, title.c_str(), sizeof caption - strlen(caption) - 1);
      // strncat counts bytes and may stop inside a character, so an incomplete one at the end is
      // removed.
      CropIncompleteUTF8(caption);
    }
  }
  wf->SetCaption(caption);
  if (wDetails != nullptr) {
    wDetails->ResetList();
    wDetails->Redraw();
  }
}

void OnPaintDetailsListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr || wDetails == nullptr) return;
  const size_t line = size_t(wDetails->GetListInfo().ScrollIndex + DrawListIndex);
  if (line >= aTextLine.size()) return;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  surface.DrawText(DLGSCALE(2), DLGSCALE(2), aTextLine[line]);
}

void OnDetailsListInfo(WindowControl*, ListInfo_t* info) {
  // An index of -1 asks for the number of lines; any other value announces the row to be drawn
  // next.
  if (info->DrawIndex == -1) info->ItemCount = int(aTextLine.size());
  else DrawListIndex = info->DrawIndex;
}

void OnNextClicked(WndButton*) { NextPage(+1); }
void OnPrevClicked(WndButton*) { NextPage(-1); }
void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Turns the page and moves the focus to the matching button. Returning true marks the key as
// handled.
int FormKeyDown(WndForm* sender, unsigned key) {
  switch (key) {
    case 54:
    case 105:
      NextPage(-1);
      if (auto* b = sender->FindByName("cmdPrev")) b->SetFocus();
      return true;
    case 55:
    case 106:
      NextPage(+1);
      if (auto* b = sender->FindByName("cmdNext")) b->SetFocus();
      return true;
    default:
      return false;
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnPaintDetailsListItem), OnListCallbackEntry(OnDetailsListInfo),
    ClickNotifyCallbackEntry(OnNextClicked), ClickNotifyCallbackEntry(OnPrevClicked), EndCallBackEntry()};

}  // namespace

const std::vector<ChecklistPage>& ChecklistPages() { return pages; }
void ClearChecklist() {
  pages.clear();
  pages.shrink_to_fit();
}
const char* ChecklistTitle() { return NoteModeTitle; }

void addChecklist(const char* title, const char* body) {
  if (pages.size() >= kMaxPages) return;
  pages.push_back({Cut(title, kTitleMax), Cut(body, kBodyMax)});
}

// Lines starting with # are skipped, a line starting with [ begins a section, and the rest is body
// text. Returns false only if the file cannot be opened, so true does not promise any pages.
bool LoadChecklist(const char* fileName, bool warn) {
  ZZIP_FILE* fp = openzip(fileName, "rb");
  if (fp == nullptr) {
    if (warn) StartupStore("... Not found notes <%s>%s", fileName, "\r\n");
    return false;
  }
  charset cs = charset::unknown;
  char line[200];
  std::string title, body;
  bool open = false;
  while (ReadString(fp, sizeof line, line, cs)) {
    if (line[0] == '#') continue;
    const size_t length = strlen(line);
    // Checked before the line is added: a body of 4900 and a line of 60 exceed 4949, so the body
    // is saved first and the line goes to the next page. The limit leaves room for the 19
    // characters of the continuation mark within kBodyMax.
    if (length + body.size() > kPageSplit) {
      body += "\r\n          >>>>>\r\n";
      if (!title.empty() && !body.empty()) addChecklist(title.c_str(), body.c_str());
      body.clear();
      if (line[0] != '[') open = true;
    }
    if (line[0] == '[') {
      // A new title closes the section before it. While open is false there is none to save yet.
      if (open) {
        body += "\n";
        addChecklist(title.c_str(), body.c_str());
        body.clear();
      }
      const char* end = strchr(line + 1, ']');
      // Without a closing bracket the rest of the line becomes the title.
      const size_t n = end != nullptr ? size_t(end - (line + 1)) : strlen(line + 1);
      title = Cut(std::string(line + 1, n).c_str(), kTitleMax);
      open = true;
      continue;
    }
    body += Cut(line, kBodyMax - 1);
    body += "\n";
  }
  // No title follows the last section, so it is saved here.
  if (open) {
    body += "\n";
    addChecklist(title.c_str(), body.c_str());
  }
  ZipClose(fp);
  return true;
}

bool LoadChecklist(short mode) {
  char path[MAX_PATH];
  switch (mode) {
    case 0:
      CopyTruncateString(NoteModeTitle, MsgToken(878));
      LocalPath(path, "_Configuration", "NOTEPAD.TXT");
      // The pilot's notes are tried quietly; only when the demo file is absent too is a line
      // logged.
      if (LoadChecklist(path, false)) return true;
      LocalPath(path, "_Configuration", "NOTEDEMO.TXT");
      return LoadChecklist(path, true);
    case 1:
      CopyTruncateString(NoteModeTitle, MsgToken(1748));
      LocalPath(path, "_Logger", "LOGBOOK.TXT");
      return LoadChecklist(path, true);
    case 2:
      CopyTruncateString(NoteModeTitle, MsgToken(1748));
      LocalPath(path, "_Logger", "LOGBOOK.LST");
      return LoadChecklist(path, true);
    case 3:
      CopyTruncateString(NoteModeTitle, ZVGetText("Info"));
      SystemPath(path, "_System", "CREDITS.TXT");
      return LoadChecklist(path, true);
    default:
      StartupStore("... Invalid checklist mode (%d)%s", mode, "\r\n");
      return false;
  }
}

void dlgChecklistShowModal(short mode) {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_CHECKLIST_L : IDR_XML_CHECKLIST_P);
  if (wf == nullptr) {
    StartupStore("..... NOTEPAD ERROR Failed To Load Dialog!\n");
    return;
  }
  wf->SetKeyDownNotify(FormKeyDown);
  auto* close = dynamic_cast<WndButton*>(wf->FindByName("cmdClose"));
  wDetails = dynamic_cast<WndListFrame*>(wf->FindByName("frmDetails"));
  wDetailsEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmDetailsEntry"));
  // Names the first control that is missing. The form is then not shown, but the cleanup at the
  // end still runs.
  const char* missing = close == nullptr       ? "..... NOTEPAD ERROR NULL cmdClose!\n"
                        : wDetails == nullptr  ? "..... NOTEPAD ERROR NULL frmDetails!\n"
                        : wDetailsEntry == nullptr ? "..... NOTEPAD ERROR NULL frmDetailsEntry!\n"
                                                   : nullptr;
  if (missing == nullptr) {
    close->SetOnClickNotify(OnCloseClicked);
    wDetails->SetBorderKind(16);
    wDetailsEntry->SetCanFocus(true);
    const ZVFont* font = wDetailsEntry->GetFont();
    // The letters d and p reach above and below the line, so their height fits a whole row of
    // text.
    const int text = font != nullptr && font->IsDefined() ? int(font->TextSize("dp").cy) : DLGSCALE(16);
    wDetailsEntry->SetHeight(text + 2 * DLGSCALE(2));

    ClearChecklist();
    aTextLine.clear();
    page = 0;
    // The result can be ignored: after a failed load the page list is empty, and NextPage shows
    // that in the caption.
    LoadChecklist(mode);
    NextPage(0);
    wf->ShowModal();
  } else {
    StartupStore("%s", missing);
  }
  ClearChecklist();
  aTextLine.clear();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  wDetails = nullptr;
  wDetailsEntry = nullptr;
}
