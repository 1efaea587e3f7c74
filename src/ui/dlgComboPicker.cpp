/*
 * Runs a modal list from which one entry of a property's data field is picked. dlgComboPicker puts
 * the property, its field and the field's combo list into file-level pointers, because the form's
 * callbacks are plain functions that find their state there. The list frame asks the info callback
 * for the count and the indexes, and the paint callback draws the row that was named. The choice
 * travels back through ComboPopupItemIndex, not through the modal result. Picking a "more" entry
 * applies its neighbour and opens the form again on a rebuilt list.
 */
#include "ui/dlgComboPicker.h"

#include <memory>
#include <string>

#include "core/GlobalsState.h"
#include "draw/Pens.h"
#include "lib/StringUtil.h"
#include "ui/dlgTools.h"

namespace {

bool bInComboPicker = false;
WndProperty* wComboPopupWndProperty = nullptr;
DataField* ComboPopupDataField = nullptr;
ComboList* ComboListPopup = nullptr;
WndListFrame* wComboPopupListFrame = nullptr;
WndOwnerDrawFrame* wComboPopupListEntry = nullptr;
WndForm* wf = nullptr;
int iSavedInitialDataIndex = -1;
char sSavedInitialValue[100] = "";
// Something was applied while the list was open (the help button does).
bool applied = false;

// Answers two kinds of question. With DrawIndex -1 the frame wants the size of the list and the
// entry to start on; otherwise it names the row to draw next. Both stored indexes are absolute:
// with ScrollIndex 50, DrawIndex 3 means entry 53.
void OnComboPopupListInfo(WindowControl*, ListInfo_t* info) {
  if (ComboListPopup == nullptr) return;
  if (info->DrawIndex == -1) {
    info->ScrollIndex = 0;
    info->ItemCount = ComboListPopup->ComboPopupItemCount;
    info->ItemIndex = ComboListPopup->ComboPopupItemSavedIndex;
  } else {
    ComboListPopup->ComboPopupDrawListIndex = info->DrawIndex + info->ScrollIndex;
    ComboListPopup->ComboPopupItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

// Draws the entry that the info callback noted last, so that callback has to run before each row.
// An index outside the list paints nothing, which leaves rows below the last entry empty.
void OnPaintComboPopupListItem(WindowControl* sender, ZVSurface& surface) {
  if (ComboListPopup == nullptr || sender == nullptr) return;
  const int i = ComboListPopup->ComboPopupDrawListIndex;
  if (i < 0 || i >= ComboListPopup->ComboPopupItemCount) return;
  const ComboListEntry_t* entry = ComboListPopup->ComboPopupItemList[i];
  if (entry == nullptr) return;
  const int width = sender->GetWidth();
  const int height = sender->GetHeight();
  surface.SetTextColor(ZVColor::Grey(0));
  surface.SetBackgroundTransparent();
  const char* text = entry->StringValueFormatted.c_str();
  const int y = (height - surface.GetTextHeight(text)) / 2;
  surface.DrawTextClip(DLGSCALE(2), y, text, width - DLGSCALE(2));
  // Without the focus the row frame does not mark the chosen entry: this does.
  if (!sender->HasFocus() && i == ComboListPopup->ComboPopupItemIndex) DrawSelectedRow(surface, width, height);
}

// The entry the list shows as selected, or null when none (or outside it).
const ComboListEntry_t* Selected() {
  if (ComboListPopup == nullptr) return nullptr;
  const int i = ComboListPopup->ComboPopupItemIndex;
  if (i < 0 || i >= ComboListPopup->ComboPopupItemCount) return nullptr;
  return ComboListPopup->ComboPopupItemList[i];
}

void OnComboPopupListEnter(WindowControl*, ListInfo_t*) {
  if (wf != nullptr) wf->SetModalResult(2);
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(2);
}

void OnCancelClicked(WndButton*) {
  // The index -1 is what marks a cancel: Selected() then answers null in dlgComboPicker, which
  // does not look at the modal result.
  if (ComboListPopup != nullptr) ComboListPopup->ComboPopupItemIndex = -1;
  if (wf != nullptr) wf->SetModalResult(3);
}

void OnHelpClicked(WndButton*) {
  if (const ComboListEntry_t* entry = Selected(); entry != nullptr && ComboPopupDataField != nullptr) {
    // Applied before OnHelp runs, so help that reads the field finds the highlighted entry. The
    // flag lets a later cancel undo it.
    ComboPopupDataField->SetFromCombo(entry->DataFieldIndex, entry->StringValue.c_str());
    applied = true;
  }
  if (wComboPopupWndProperty != nullptr) wComboPopupWndProperty->OnHelp();
}

// The form's XML refers to these functions by name. The end entry stops the search, so it has to
// stay last.
const CallBackTableEntry_t CallBackTable[] = {
    OnListCallbackEntry(OnComboPopupListInfo),
    OnPaintCallbackEntry(OnPaintComboPopupListItem),
    ClickNotifyCallbackEntry(OnHelpClicked),
    ClickNotifyCallbackEntry(OnCloseClicked),
    ClickNotifyCallbackEntry(OnCancelClicked),
    EndCallBackEntry(),
};

// Clears the shared pointers on every way out of dlgComboPicker, the early error returns included.
// It is declared before the form, so it outlives the form and the callbacks keep valid pointers
// while the form exists.
struct Guard {
  Guard() { bInComboPicker = true; }
  ~Guard() {
    bInComboPicker = false;
    wf = nullptr;
    wComboPopupWndProperty = nullptr;
    ComboPopupDataField = nullptr;
    ComboListPopup = nullptr;
    wComboPopupListFrame = nullptr;
    wComboPopupListEntry = nullptr;
  }
};

}  // namespace

int dlgComboPicker(WndProperty* theProperty) {
  // Refused before Guard is built: the destructor of a second Guard would clear the pointers the
  // open picker still uses.
  if (bInComboPicker) return 0;
  if (theProperty == nullptr || theProperty->GetDataField() == nullptr) return -1;
  Guard guard;
  wComboPopupWndProperty = theProperty;
  ComboPopupDataField = theProperty->GetDataField();
  ComboListPopup = &ComboPopupDataField->GetCombo();
  applied = false;
  // The exact value before the list opened: a cancel after the help button
  // applied an entry puts it back whole, not through its edit text.
  const bool isFloat = dynamic_cast<DataFieldFloat*>(ComboPopupDataField) != nullptr;
  const double savedFloat = ComboPopupDataField->GetAsFloat();
  bool first = true;

  for (;;) {
    std::unique_ptr<WndForm> form(dlgLoadFromXML(CallBackTable, ScreenLandscape ? 664 : 665));
    if (!form) return -1;
    wf = form.get();
    form->SetCaption(theProperty->GetCaption());
    wComboPopupListFrame = dynamic_cast<WndListFrame*>(form->FindByName("frmComboPopupList"));
    wComboPopupListEntry = dynamic_cast<WndOwnerDrawFrame*>(form->FindByName("frmComboPopupListEntry"));
    if (wComboPopupListFrame == nullptr || wComboPopupListEntry == nullptr) {
      form->Destroy();
      return -1;
    }
    wComboPopupListFrame->SetBorderKind(30);
    wComboPopupListFrame->SetEnterCallback(OnComboPopupListEnter);
    wComboPopupListEntry->SetCanFocus(true);

    // The entries must exist before the frame is reset, since the info callback takes the count
    // and the saved index from them.
    ComboPopupDataField->CreateComboList();
    wComboPopupListFrame->ResetList();
    wComboPopupListFrame->SetItemIndex(ComboListPopup->ComboPopupItemSavedIndex);

    // Taken on the first pass only, because later passes start from a value that a "more" entry
    // has already changed.
    if (first) {
      first = false;
      const int saved = ComboListPopup->ComboPopupItemSavedIndex;
      iSavedInitialDataIndex = saved >= 0 && saved < ComboListPopup->ComboPopupItemCount
                                   ? ComboListPopup->ComboPopupItemList[saved]->DataFieldIndex
                                   : -1;
      ComboPopupDataField->CopyString(sSavedInitialValue, false);
    }
    if (WindowControl* help = form->FindByName("cmdHelp")) {
      if (theProperty->HasHelp()) help->Show();
      else help->Hide();
    }

    form->ShowModal();

    // This points into the combo list, so its last use has to come before FreeComboPopupItemList.
    const ComboListEntry_t* entry = Selected();
    if (entry == nullptr) {
      // Cancelled, or a selection outside the list: only what the help
      // button applied is undone, exactly.
      if (applied && iSavedInitialDataIndex >= 0) {
        ComboPopupDataField->SetFromCombo(iSavedInitialDataIndex, sSavedInitialValue);
        if (isFloat) ComboPopupDataField->SetAsFloat(savedFloat);
      }
      theProperty->RefreshDisplay();
      ComboListPopup->FreeComboPopupItemList();
      form->Destroy();
      return 1;
    }

    int index = ComboListPopup->ComboPopupItemIndex;
    bool rebuild = false;
    // A "more" entry carries no value to apply, so the real entry next to it is taken: the one
    // above for "more after", the one below for "more before". With "more after" at index 49,
    // entry 48 is applied and the next list is built from there. The index tests keep the
    // neighbour inside the list.
    if (entry->DataFieldIndex == ComboList::ComboMoreAfterIndex && index > 0) {
      entry = ComboListPopup->ComboPopupItemList[index - 1];
      rebuild = true;
    } else if (entry->DataFieldIndex == ComboList::ComboMoreBeforeIndex &&
               index + 1 < ComboListPopup->ComboPopupItemCount) {
      entry = ComboListPopup->ComboPopupItemList[index + 1];
      rebuild = true;
    }
    // The field is detached just for this in-between value and attached again at once, so a final
    // pick is set in the normal way.
    if (rebuild) ComboPopupDataField->SetDetachGUI(true);
    ComboPopupDataField->SetFromCombo(entry->DataFieldIndex, entry->StringValue.c_str());
    if (rebuild) ComboPopupDataField->SetDetachGUI(false);
    theProperty->RefreshDisplay();
    ComboListPopup->FreeComboPopupItemList();
    form->Destroy();
    if (!rebuild) return 1;
  }
}
