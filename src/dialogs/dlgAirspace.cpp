// The airspace classes list: in display mode a tap cycles whether a class is
// drawn and warned of; in colour mode it opens the colour list. Every change
// is written at once.
#include <algorithm>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/AirspaceSelect.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/surface/ZVSurface.h"
#include "ui/DialogHooks.h"
#include "ui/dlgTools.h"

namespace {

constexpr int kClasses = MapWindow::AIRSPACECLASSCOUNT;
constexpr int kColours = MapWindow::NUMAIRSPACECOLORS;

// ---- colours

WndForm* wfColours = nullptr;
int ColoursDrawListIndex = 0;
// Only a colour entered on its row is a choice: the list's highlight moves
// with painting and scrolling, and closing any other way keeps the colour.
int ColourChosen = -1;

// A DrawIndex of -1 asks for the number of rows; otherwise the call names the row about to be
// painted, and the paint callback picks it up from ColoursDrawListIndex.
void OnAirspaceColoursListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) info->ItemCount = kColours;
  else ColoursDrawListIndex = info->DrawIndex + info->ScrollIndex;
}

void OnAirspaceColoursPaintListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr || ColoursDrawListIndex < 0 || ColoursDrawListIndex >= kColours) return;
  const int i = ColoursDrawListIndex;
  const int w = sender->GetWidth(), h = sender->GetHeight();
  const ZVPen border(Pen::SOLID, 1, ZVColor::Grey(0));
  const ZVBrush white(ZVColor::Grey(255));
  surface.SelectObject(border);
  surface.SelectObject(white);
  surface.SetTextColor(MapWindow::Colours[i]);
  surface.SetBkColor(ZVColor::Grey(255));
  const int s = DLGSCALE(2);
  surface.Rectangle(s, s, w - s, h - s);
  const PixelRect rc{s, s, w - s, h - s};
  surface.FillRect(&rc, &MapWindow::hAirSpaceSldBrushes[i]);
}

// ItemIndex counts from the first visible row, so the scroll offset is added: row 2 with 5 rows
// scrolled away is colour 7. A negative sum is no row and leaves the list open.
void OnAirspaceColoursListEnter(WindowControl*, ListInfo_t* info) {
  const int index = std::min(info->ItemIndex + info->ScrollIndex, kColours - 1);
  if (index < 0) return;
  ColourChosen = index;
  if (wfColours != nullptr) wfColours->SetModalResult(mrOK);
}

// Ends with mrOK just as a choice does, so only the -1 in ColourChosen tells the caller that
// nothing was picked.
void OnColoursCloseClicked(WndButton*) {
  ColourChosen = -1;
  if (wfColours != nullptr) wfColours->SetModalResult(mrOK);
}

// The close entry is written out by hand because its name, OnCloseClicked, differs from the
// handler's: the class list below has its own function of that name.
const CallBackTableEntry_t ColoursCallBackTable[] = {
    OnListCallbackEntry(OnAirspaceColoursListInfo), OnPaintCallbackEntry(OnAirspaceColoursPaintListItem),
    CallBackTableEntry_t{"OnCloseClicked",
                         reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(OnColoursCloseClicked))},
    EndCallBackEntry()};

// ---- classes

WndForm* wf = nullptr;
WndListFrame* wAirspaceList = nullptr;
bool colormode = false;
// Becomes the return value of dlgAirspaceShowModal. It records that an entry was made, so choosing
// the colour a class already has sets it too.
bool changed = false;
int DrawListIndex = 0;

void OnAirspaceListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) info->ItemCount = kClasses;
  else DrawListIndex = info->DrawIndex + info->ScrollIndex;
}

void OnAirspacePaintListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr || DrawListIndex < 0 || DrawListIndex >= kClasses) return;
  const int i = DrawListIndex;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  char label[160];
  CopyTruncateStringUTF8(label, sizeof label, CAirspaceManager::GetAirspaceTypeText(i), 39);
  const int w = sender->GetWidth(), h = sender->GetHeight();
  const int w1 = surface.GetTextWidth(MsgToken(789));
  const int w2 = surface.GetTextWidth(MsgToken(241)) + DLGSCALE(2);
  // The columns are laid out from the right edge. With a width of 300, texts of 60 and 40 and a
  // scale of 1, w2 is 42 and x is 300 - 60 - 10 - 42 = 188; the label is then clipped to 178.
  const int x = w - w1 - DLGSCALE(10) - w2;
  const int s = DLGSCALE(2);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  surface.DrawTextClip(s, s, label, x - DLGSCALE(10));
  if (!colormode) {
    // The two low bits are independent, and each has its own text in its own column, so a mode of
    // 3 shows both and 0 shows neither.
    const int mode = MapWindow::iAirspaceMode[i];
    if (mode & 2) surface.DrawText(x, s, MsgToken(789));
    if (mode & 1) surface.DrawText(w - w2, s, MsgToken(241));
    return;
  }
  // The swatch in the solid brush inside a black border, as the colour list
  // draws it: the half-transparent map brush on a white box sank into the
  // focus highlight on the grey screen, hiding the colour just chosen.
  const int colour = std::clamp(MapWindow::iAirspaceColour[i], 0, kColours - 1);
  const ZVPen border(Pen::SOLID, 1, ZVColor::Grey(0));
  const ZVBrush white(ZVColor::Grey(255));
  surface.SelectObject(border);
  surface.SelectObject(white);
  surface.Rectangle(x, s, w - s, h - s);
  surface.SetTextColor(MapWindow::Colours[colour]);
  surface.SetBkColor(ZVColor::Grey(255));
  // Inset by one pixel on each side so that the black border just drawn stays visible.
  const PixelRect rc{x + 1, s + 1, w - s - 1, h - s - 1};
  surface.FillRect(&rc, &MapWindow::hAirSpaceSldBrushes[colour]);
}

void OnAirspaceListEnter(WindowControl*, ListInfo_t* info) {
  const int index = std::min(info->ItemIndex + info->ScrollIndex, kClasses - 1);
  if (index < 0) return;
  if (colormode) {
    // Runs a second modal form on top of this one. A result of -1 leaves both the class's colour
    // and the changed flag as they were.
    const int c = dlgAirspaceColoursShowModal();
    if (c >= 0) {
      MapWindow::iAirspaceColour[index] = c;
      changed = true;
    }
  } else {
    changed = true;
    // Steps through the four combinations of the two bits, 0, 1, 2, 3 and back to 0. The map's
    // setting itself is altered, so closing the dialog takes nothing back.
    MapWindow::iAirspaceMode[index] = (MapWindow::iAirspaceMode[index] + 1) % 4;
  }
  if (wAirspaceList != nullptr) wAirspaceList->Redraw();
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnLookupClicked(WndButton*) { dlgAirspaceSelect(); }

const CallBackTableEntry_t CallBackTable[] = {
    OnListCallbackEntry(OnAirspaceListInfo), OnPaintCallbackEntry(OnAirspacePaintListItem),
    ClickNotifyCallbackEntry(OnCloseClicked), ClickNotifyCallbackEntry(OnLookupClicked), EndCallBackEntry()};

// The form focuses the list frame itself, which takes no keys: the first
// arrow or Return moves the focus onto the rows and acts there.
int FormKeyDown(WndForm* form, unsigned key) {
  if (key != dlgkey::Up && key != dlgkey::Down && key != dlgkey::Return) return false;
  // One handler serves both forms: a list name the form does not have gives null and is passed
  // over, as is a list without the focus.
  for (const char* name : {"frmAirspaceList", "frmAirspaceColoursList"}) {
    auto* list = dynamic_cast<WndListFrame*>(form->FindByName(name));
    if (list == nullptr || ActiveControl != list) continue;
    WindowControl* row = list->GetCanFocus();
    // Without a separate row to take the focus there is nothing to pass the key on to.
    if (row == nullptr || row == list) return false;
    row->SetFocus();
    return list->OnItemKeyDown(row, key);
  }
  return false;
}

// Shared set-up of both list forms. The enter callback and the row's focus are in place before the
// list is reset and drawn. When the form lacks the list, out still receives null, which
// OnAirspaceListEnter checks before redrawing.
void PrepareList(WndForm* form, const char* list, const char* entry, OnListCallback_t enter, bool border,
                 WndListFrame** out) {
  form->SetKeyDownNotify(FormKeyDown);
  auto* l = dynamic_cast<WndListFrame*>(form->FindByName(list));
  if (out != nullptr) *out = l;
  if (l == nullptr) return;
  if (border) l->SetBorderKind(16);
  l->SetEnterCallback(enter);
  if (WindowControl* row = form->FindByName(entry)) row->SetCanFocus(true);
  l->ResetList();
  l->Redraw();
}

}  // namespace

// Returns the index of the chosen colour, or -1 when the form fails to load or is closed without a
// choice. The result is kept in ColourChosen, so it outlasts the form deleted here.
int dlgAirspaceColoursShowModal() {
  ColourChosen = -1;
  wfColours = dlgLoadFromXML(ColoursCallBackTable,
                             ScreenLandscape ? IDR_XML_AIRSPACECOLOURS_L : IDR_XML_AIRSPACECOLOURS_P);
  if (wfColours == nullptr) return -1;
  PrepareList(wfColours, "frmAirspaceColoursList", "frmAirspaceColoursListEntry", OnAirspaceColoursListEnter,
              false, nullptr);
  // Escape, key 116 and closing the form cancel: no choice.
  if (wfColours->ShowModal() != mrOK) ColourChosen = -1;
  wfColours->Destroy();
  delete wfColours;
  wfColours = nullptr;
  return ColourChosen;
}

// The coloredit flag fixes for the whole run what entering a row does. The result tells the caller
// whether any entry was made; a form that fails to load counts as no change.
bool dlgAirspaceShowModal(bool coloredit) {
  colormode = coloredit;
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_AIRSPACE_L : IDR_XML_AIRSPACE_P);
  if (wf == nullptr) return false;
  PrepareList(wf, "frmAirspaceList", "frmAirspaceListEntry", OnAirspaceListEnter, true, &wAirspaceList);
  changed = false;
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  wAirspaceList = nullptr;
  return changed;
}
