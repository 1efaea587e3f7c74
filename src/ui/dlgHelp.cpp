/*
 * Shows a help text in a modal list, one wrapped line to a row. The text is wrapped once into
 * aTextLine, for the font and width of the row window. The list callback then reports the number
 * of lines and notes which one comes next, and the paint callback draws it. Both read file-level
 * state, so the lines must be filled before the list is reset and stay until the form closes.
 */
#include "ui/dlgHelp.h"

#include <cstdio>
#include <memory>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "lib/TextWrapArray.h"
#include "lib/UTF8.h"
#include "platform/surface/ZVWindowSurface.h"
#include "ui/dlgTools.h"
#include "ui/WndListFrame.h"

namespace {

TextWrapArray aTextLine;
int DrawListIndex = 0;
WndForm* wf = nullptr;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(2);
}

void OnDetailsListInfo(WindowControl*, ListInfo_t* info) {
  // DrawIndex -1 asks for the number of lines; other values count from the first visible row, so
  // the scroll offset is added.
  if (info->DrawIndex == -1) info->ItemCount = int(aTextLine.size());
  else DrawListIndex = info->DrawIndex + info->ScrollIndex;
}

void OnPaintDetailsListItem(WindowControl*, ZVSurface& surface) {
  if (DrawListIndex < 0 || size_t(DrawListIndex) >= aTextLine.size()) return;
  surface.SetTextColor(ZVColor::Grey(0));
  surface.SetBackgroundTransparent();
  surface.DrawText(DLGSCALE(2), DLGSCALE(2), aTextLine[size_t(DrawListIndex)]);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnCloseClicked),
    OnPaintCallbackEntry(OnPaintDetailsListItem),
    OnListCallbackEntry(OnDetailsListInfo),
    EndCallBackEntry(),
};

}  // namespace

void dlgHelpShowModal(const char* caption, const char* helptext) {
  if (caption == nullptr || helptext == nullptr || *helptext == '\0') return;
  std::unique_ptr<WndForm> form(dlgLoadFromXML(CallBackTable, ScreenLandscape ? 650 : 636));
  if (!form) return;
  auto* list = dynamic_cast<WndListFrame*>(form->FindByName("frmDetails"));
  auto* row = dynamic_cast<WndOwnerDrawFrame*>(form->FindByName("frmDetailsEntry"));
  if (list == nullptr || row == nullptr) {
    form->Destroy();
    return;
  }
  wf = form.get();
  list->SetBorderKind(16);  // a left border only
  row->SetCanFocus(true);
  DrawListIndex = 0;

  char title[200];
  char shortCaption[100];
  CopyTruncateString(shortCaption, sizeof(shortCaption), caption);
  snprintf(title, sizeof(title), "%s: %s", MsgToken(336), shortCaption);
  form->SetCaption(title);

  // A help key reads its text; anything else is the text itself.
  const char* text = helptext[0] == '_' && helptext[1] == '@' ? ZVgethelptext(helptext) : helptext;
  {
    // Measuring needs the row's own font, or the lines would break at the wrong places. "dp" has a
    // stroke above and one below, so its height covers both.
    ZVWindowSurface surface(*row);
    surface.SelectObject(row->GetFont());
    row->SetHeight(surface.GetTextHeight("dp") + DLGSCALE(4));
    aTextLine.update(surface, RowTextWidth(row), text);
  }
  list->ResetList();
  list->Redraw();
  form->ShowModal();
  aTextLine.clear();
  wf = nullptr;
  form->Destroy();
}
