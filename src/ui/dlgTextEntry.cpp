/*
 * Edits a short text with on-screen keys in a modal form, and can narrow the keys to those that
 * continue a waypoint name. The entry points set the mode flags; dlgTextEntryKeyboardShowModal
 * then loads the text into edittext, runs the form and copies the buffer back. Key handlers decode
 * the buffer to characters, change them and call Store, which enforces the length.
 * UpdateTextboxProp then refreshes the box and, in waypoint mode, searches the names again. The
 * file-level state serves one open keyboard at a time.
 */
#include "ui/dlgTextEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/DataField.h"
#include "ui/WndProperty.h"
#include "ui/dlgTools.h"

namespace {

constexpr int MAX_TEXTENTRY = 40;

char edittext[MAX_TEXTENTRY + 8] = "";
unsigned cursor = 0;  // characters typed
int max_width = MAX_TEXTENTRY;
WndForm* wf = nullptr;
WndProperty* wKeyboardPopupWndProperty = nullptr;
bool WaypointKeyRed = false;
bool first = false;  // the numeric pad's first key clears the text
// Result of the last name search, kept after the form closes because dlgTextEntryShowModal returns
// it. An entry without waypoint names runs no search and leaves the older value in place.
int IdenticalIndex = -1;
int IdenticalOffset = 999;

using Chars = std::vector<unsigned>;

Chars Decode(const char* text) {
  Chars out;
  for (auto [ch, next] = NextUTF8(text); next != nullptr; std::tie(ch, next) = NextUTF8(next)) out.push_back(ch);
  return out;
}

// The count limits characters, not bytes. UnicodeToUTF8 answers the end of what it wrote, so buf
// up to that pointer is exactly one encoded character.
std::string Encode(const Chars& chars, size_t count) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < count && i < chars.size(); ++i) out.append(buf, UnicodeToUTF8(chars[i], buf));
  return out;
}

// The buffer back from characters, cut at max_width - 1 bytes on a
// character boundary.
void Store(const Chars& chars) {
  std::string text = Encode(chars, chars.size());
  CopyTruncateString(edittext, size_t(max_width), text.c_str());
  // Counted from the buffer after the cut, so it matches what was kept rather than what was handed
  // in.
  cursor = LengthUTF8(edittext);
}

void Play() { PlayResource("IDR_WAV_CLICK"); }

WindowControl* Find(const char* name) { return wf != nullptr ? wf->FindByName(name) : nullptr; }

void ShowKey(const char* name, bool show) {
  if (WindowControl* key = Find(name)) {
    if (show) key->Show();
    else key->Hide();
  }
}

// Shows exactly the keys of the characters; the umlaut keys stay hidden.
void RemoveKeys(const Chars& set) {
  auto has = [&set](unsigned c) { return std::find(set.begin(), set.end(), c) != set.end(); };
  char name[8];
  for (unsigned c = 'A'; c <= 'Z'; ++c) {
    snprintf(name, sizeof(name), "prp%c", char(c));
    ShowKey(name, has(c) || has(c - 'A' + 'a'));
  }
  for (unsigned c = '0'; c <= '9'; ++c) {
    snprintf(name, sizeof(name), "prp%c", char(c));
    ShowKey(name, has(c));
  }
  ShowKey("prpDot", has('.'));
  ShowKey("prpMin", has('-'));
  ShowKey("prpAt", has('@'));
  ShowKey("prpUn", has('_'));
  // The blank key follows "_" too, because the search folds blanks into "_" before it collects the
  // characters that may follow.
  ShowKey("prpSpace", has('_'));
  for (const char* umlaut : {"prpUe", "prpOe", "prpAe"}) ShowKey(umlaut, false);
}

void SetCaption(const char* name, const char* text) {
  if (WindowControl* c = Find(name)) c->SetCaption(text);
}

void SetText(const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(Find("prpText"))) p->SetText(text);
}

void ReduceKeysByWaypointList() {
  IdenticalOffset = 999;
  IdenticalIndex = -1;
  char caption[100];
  // With nothing typed there is nothing to narrow: the full key set is offered, and the caption
  // counts the whole list, reserved entries included.
  if (cursor == 0) {
    Chars all = Decode("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890.@-_ ");
    for (unsigned c : {0xD6u, 0xDCu, 0xC4u}) all.push_back(c);
    RemoveKeys(all);
    snprintf(caption, sizeof(caption), "%s:%i", MsgToken(948), int(WayPointList.size()));
    SetCaption("prpMatch", caption);
    return;
  }
  const WaypointNameSearch found = SearchWaypointNames(edittext);
  IdenticalIndex = found.bestIndex;
  IdenticalOffset = found.bestOffset;
  RemoveKeys(found.next);
  // A single match shows its whole name in the box, but edittext keeps just the typed characters,
  // and those are what the caller gets back. The waypoint itself is reported through
  // IdenticalIndex.
  if (found.count == 1 && found.bestIndex >= 0) {
    SetText(WayPointList[size_t(found.bestIndex)].Name);
  } else if (found.count > 1 && found.bestIndex >= 0) {
    // The best match with the typed part upper case, at most 30 characters.
    Chars name = Decode(WayPointList[size_t(found.bestIndex)].Name);
    // With "AB" typed and found at offset 2 of "xxabyy", the box shows "xxAByy", so the typed part
    // stands out in the name.
    const Chars typed = Decode(edittext);
    for (size_t i = 0; i < typed.size() && size_t(found.bestOffset) + i < name.size(); ++i)
      name[size_t(found.bestOffset) + i] = KeyboardToUpper(name[size_t(found.bestOffset) + i]);
    SetText(Encode(name, 30).c_str());
  }
  snprintf(caption, sizeof(caption), "%s:%i", MsgToken(948), found.count);
  SetCaption("prpMatch", caption);
}

void UpdateTextboxProp() {
  // Has to come before the name search below, which may put a matched name in the box instead.
  SetText(edittext);
  if (WindowControl* text = Find("prpText")) text->SetCaption(WaypointKeyRed ? MsgToken(949) : "Text");
  if (WindowControl* unit = Find("prpUnit")) {
    const DataField* field =
        wKeyboardPopupWndProperty != nullptr ? wKeyboardPopupWndProperty->GetDataField() : nullptr;
    unit->SetCaption(field != nullptr ? field->GetUnits() : "");
  }
  if (WaypointKeyRed) {
    ReduceKeysByWaypointList();
    ShowKey("prpDate", false);
    ShowKey("prpTime", false);
  }
  ShowKey("prpMatch", WaypointKeyRed);
}

void ClearText() {
  cursor = 0;
  edittext[0] = '\0';
  UpdateTextboxProp();
}

void Append(const char* text) {
  Chars chars = Decode(edittext);
  const Chars more = Decode(text);
  chars.insert(chars.end(), more.begin(), more.end());
  Store(chars);
}

void OnKey(WndButton* sender) {
  Play();
  if (sender == nullptr) return;
  // Clearing comes before the room check, so an old text that fills the buffer does not block the
  // first key of the numeric pad.
  if (first) {
    ClearText();
    first = false;
  }
  // Room for one more character, its bytes included.
  const Chars typedChars = Decode(edittext);
  const bool space = std::strcmp(sender->GetWndName(), "prpSpace") == 0;
  // The space key is known by its window name; other keys type the first character of their
  // caption. A key without a caption gives 0 and types nothing.
  unsigned ch = space ? unsigned(' ') : Decode(sender->GetCaption()).empty() ? 0u : Decode(sender->GetCaption())[0];
  if (ch == 0) return;
  // The blank is left out because KeyboardToUpper would turn it into "_".
  if (!space) ch = KeyboardToUpper(ch);
  char buf[8];
  const size_t bytes = size_t(UnicodeToUTF8(ch, buf) - buf);
  // Refuses the key instead of letting Store cut the text. With a width of 10 there is room for 9
  // bytes: after 8 bytes an "A" still fits, but a two-byte "Ä" does not.
  if (std::strlen(edittext) + bytes > size_t(max_width - 1)) return;
  Chars chars = typedChars;
  chars.push_back(ch);
  Store(chars);
  UpdateTextboxProp();
}

void OnDel(WndButton*) {
  Play();
  // Deleting counts as editing the old text, so the next key adds to it instead of clearing it.
  first = false;
  Chars chars = Decode(edittext);
  if (!chars.empty()) chars.pop_back();
  Store(chars);
  UpdateTextboxProp();
}

void OnClear(WndButton*) {
  Play();
  ClearText();
}

// Six digits of the GPS date or time, only when known and when they fit.
void AppendSix(bool date) {
  Play();
  // The three values are copied under one lock so they belong together; the formatting needs no
  // lock.
  LockFlightData();
  const int a = date ? GPS_INFO.Year : GPS_INFO.Hour;
  const int b = date ? GPS_INFO.Month : GPS_INFO.Minute;
  const int c = date ? GPS_INFO.Day : GPS_INFO.Second;
  UnlockFlightData();
  if (std::strlen(edittext) + 6 > size_t(max_width - 1)) return;
  int first2 = a;
  if (date) {
    // No date yet (no fix has given one): nothing to type.
    if (a <= 0 || b < 1 || b > 12 || c < 1 || c > 31) return;
    // Brings the year down to two digits: 1999 gives 99 and 2024 gives 24. 2000 gives 100 here,
    // which the next line turns into 0.
    first2 = a <= 2000 ? a - 1900 : a - 2000;
    if (first2 < 0 || first2 >= 100) first2 = 0;
  }
  char six[16];
  // The clamps hold each part to two digits, so the result is the six bytes the room check counted
  // on.
  snprintf(six, sizeof(six), "%02d%02d%02d", std::clamp(first2, 0, 99), std::clamp(b, 0, 99), std::clamp(c, 0, 99));
  Append(six);
  UpdateTextboxProp();
}

void OnDate(WndButton*) { AppendSix(true); }
void OnTime(WndButton*) { AppendSix(false); }

void OnOk(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(2);
}

void OnHelpClicked(WndButton*) {
  if (wKeyboardPopupWndProperty != nullptr) wKeyboardPopupWndProperty->OnHelp();
}

int FormKeyDown(WndForm*, unsigned key) {
  // Answering 0 marks the key as not used here; 1 marks it as handled.
  if (key != 105) return 0;  // Left: a back space
  Chars chars = Decode(edittext);
  if (!chars.empty()) chars.pop_back();
  Store(chars);
  UpdateTextboxProp();
  return 1;
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnKey),  ClickNotifyCallbackEntry(OnClear), ClickNotifyCallbackEntry(OnOk),
    ClickNotifyCallbackEntry(OnDel),  ClickNotifyCallbackEntry(OnDate),  ClickNotifyCallbackEntry(OnTime),
    ClickNotifyCallbackEntry(OnHelpClicked), EndCallBackEntry(),
};

void dlgTextEntryKeyboardShowModal(char* text, int width, unsigned resID) {
  max_width = width > 0 && width < MAX_TEXTENTRY ? width : MAX_TEXTENTRY;
  std::unique_ptr<WndForm> form(dlgLoadFromXML(CallBackTable, resID));
  // Without a form the caller's text stays as it was. Once the form exists, the text is
  // upper-cased and cut to the width even before a key is typed.
  if (!form) return;
  wf = form.get();
  edittext[0] = '\0';
  Chars chars = Decode(text);
  // Blanks are spared, as KeyboardToUpper would replace those already in the text by "_".
  for (unsigned& c : chars) c = c == ' ' || c == '_' ? c : KeyboardToUpper(c);
  Store(chars);
  CopyTruncateString(text, size_t(max_width), edittext);
  UpdateTextboxProp();
  if (WindowControl* help = Find("cmdHelp")) {
    if (wKeyboardPopupWndProperty != nullptr && wKeyboardPopupWndProperty->HasHelp()) help->Show();
    else help->Hide();
  }
  form->SetKeyDownNotify(FormKeyDown);
  form->ShowModal();
  CopyTruncateString(text, size_t(max_width), edittext);
  wf = nullptr;
  form->Destroy();
}

}  // namespace

// Blank and "_" share one result, so a name matches whichever of the two was typed.
unsigned KeyboardToUpper(unsigned ch) {
  switch (ch) {
    case 0xE4: return 0xC4;  // ä
    case 0xF6: return 0xD6;  // ö
    case 0xFC: return 0xDC;  // ü
    case ' ':
    case '_': return '_';
    default: return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
  }
}

// Scans the names in list order and counts each matching waypoint once, at the first place the
// typed text occurs. For "ab" the name "Cab 1" becomes "CAB_1" and matches at offset 1, and "_" is
// noted as a character that may follow.
WaypointNameSearch SearchWaypointNames(const char* typedText) {
  WaypointNameSearch result;
  Chars typed = Decode(typedText != nullptr ? typedText : "");
  for (unsigned& c : typed) c = KeyboardToUpper(c);
  // With no waypoint beyond the reserved ones the result stays at its defaults: count 0 and index
  // -1.
  if (WayPointList.size() <= size_t(NUMRESWP)) return result;
  if (typed.empty()) {
    result.count = int(WayPointList.size());
    return result;
  }
  unsigned name[64];
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    // The name as upper-case characters (a name holds at most 30 bytes).
    size_t n = 0;
    const char* p = WayPointList[i].Name;
    while (*p != '\0' && n < 64) {
      const unsigned char b = static_cast<unsigned char>(*p);
      if (b < 0x80) {
        // Most names are ASCII: no decoding for them.
        name[n++] = b == ' ' ? '_' : (b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
        ++p;
      } else {
        const auto [ch, next] = NextUTF8(p);
        if (next == nullptr) break;
        name[n++] = KeyboardToUpper(ch);
        p = next;
      }
    }
    if (n < typed.size()) continue;
    const unsigned lead = typed[0];
    for (size_t pos = 0; pos + typed.size() <= n; ++pos) {
      if (name[pos] != lead || !std::equal(typed.begin() + 1, typed.end(), name + pos + 1)) continue;
      ++result.count;
      // The strict comparison lets the earlier waypoint win when two match at the same offset.
      if (int(pos) < result.bestOffset) {
        result.bestOffset = int(pos);
        result.bestIndex = int(i);
      }
      const size_t after = pos + typed.size();
      // 0 stands for the end of the name. RemoveKeys has no key for it, so it shows nothing.
      const unsigned following = after < n ? name[after] : 0;
      if (result.next.size() < 60 &&
          std::find(result.next.begin(), result.next.end(), following) == result.next.end())
        result.next.push_back(following);
      // Later occurrences in the same name are left out, so the count is one of waypoints, not of
      // places.
      break;
    }
  }
  return result;
}

int dlgTextEntryShowModal(char* text, int width, bool wpnames) {
  WaypointKeyRed = wpnames;
  first = false;
  dlgTextEntryKeyboardShowModal(text, width, ScreenLandscape ? 638 : 637);
  WaypointKeyRed = false;
  return IdenticalIndex;
}

void dlgNumEntryShowModal(char* text, int width, bool wpnames) {
  WaypointKeyRed = wpnames;
  first = true;
  dlgTextEntryKeyboardShowModal(text, width, ScreenLandscape ? 676 : 677);
  WaypointKeyRed = false;
  first = false;
}

// The property is known to the keyboard just while CreateKeyboard runs. A keyboard opened in that
// time can show the field's units and the help button; one opened directly shows neither.
bool dlgKeyboard(WndProperty* property) {
  if (property == nullptr || property->GetDataField() == nullptr) return false;
  wKeyboardPopupWndProperty = property;
  DataField* field = property->GetDataField();
  const bool made = field->CreateKeyboard();
  if (made) property->RefreshDisplay();
  wKeyboardPopupWndProperty = nullptr;
  return made;
}
