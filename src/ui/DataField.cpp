/*
 * Holds the parts that the dialog fields share: texts, callbacks, stepping speed and the lists
 * offered for choosing a value. A stepping field builds its list by really moving its own value
 * with Inc and Dec, reading the texts on the way and then putting the start value back. A boolean
 * field sends its setters through SetAsBoolean, which reports to the callback only on a real
 * change. Lists own their entries and are emptied before being rebuilt.
 */
#include "ui/DataField.h"

#include <cmath>
#include <cstring>

#include "lib/UTF8.h"
#include "lib/Clock.h"
#include "ui/dlgTextEntry.h"

// Direction of the last counted step, shared by the fields, so a turn in direction ends a fast
// run.
bool DataFieldKeyUp = false;

namespace {

// Stands in for a null callback, so that mOnDataAccess can be called without a test.
void NoAccess(DataField*, DataField::DataAccessKind_t) {}

}  // namespace

// Gives the step factor for a key press: 1, or 10 from the sixth quick repeat in one direction. A
// gap of 200 ms or more, or a change of direction, starts the count again. When disabled it leaves
// the counters untouched.
int DataFieldSpeedUp(bool up, bool disabled, unsigned& last_step, int& speedup) {
  if (disabled) return 1;
  const unsigned now = MonotonicClockMS();
  if (up == DataFieldKeyUp) {
    if (int(now - last_step) < 200) {
      if (++speedup > 5) {
        // Stamps the step 350 ms ahead, which keeps the fast run alive longer. After 500 ms the
        // signed difference is 150, still under 200, so the next step is again 10; unsigned
        // arithmetic without the cast would see a huge gap for earlier presses.
        last_step = now + 350;
        return 10;
      }
    } else {
      speedup = 0;
    }
  } else {
    DataFieldKeyUp = up;
    speedup = 0;
  }
  last_step = now;
  return 1;
}

// Accepts at most one number conversion of the given kind, optionally followed by one %s for the
// unit. With kind 'f', "%.1f %s" passes while "%s" and "%d" fail. Text without conversions passes;
// length modifiers and '*' are refused.
bool IsNumberFormat(const char* format, char kind) {
  if (format == nullptr) return false;
  int numbers = 0, texts = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // Must return here: the loop's own increment would otherwise step past the terminator.
    if (*p == '\0') return false;
    if (*p == 's') {
      if (numbers == 0 || ++texts > 1) return false;
      continue;
    }
    const bool fits = kind == 'd' ? std::strchr("diouxXc", *p) != nullptr
                                  : std::strchr("fFeEgG", *p) != nullptr;
    if (!fits || texts > 0 || ++numbers > 1) return false;
  }
  return true;
}

// --- ComboList ---------------------------------------------------------------

ComboListEntry_t* ComboList::CreateItem(int item_index, int data_index, const char* text,
                                        const char* formatted) {
  auto* entry = new ComboListEntry_t;
  entry->ItemIndex = item_index;
  // Stepped entries all carry index 0, so it is their text and position that tell them apart.
  entry->DataFieldIndex = data_index == ComboSteppedIndex ? 0 : data_index;
  entry->StringValue = text != nullptr ? text : "";
  entry->StringValueFormatted = formatted != nullptr ? formatted : "";
  return entry;
}

bool ComboList::Append(int data_index, const char* text, const char* formatted) {
  if (ComboPopupItemCount < 0) ComboPopupItemCount = 0;
  // Tested before CreateItem, so a full list allocates nothing that would be lost.
  if (ComboPopupItemCount >= ComboPopupLISTMAX) return false;
  ComboPopupItemList[ComboPopupItemCount] =
      CreateItem(ComboPopupItemCount, data_index, text, formatted);
  ++ComboPopupItemCount;
  return true;
}

void ComboList::FreeComboPopupItemList() {
  // Bounds the loop by the array size, whatever the count holds. Nulled pointers and a zero count
  // make a second call do nothing.
  const int n = ComboPopupItemCount < ComboPopupLISTMAX ? ComboPopupItemCount : ComboPopupLISTMAX;
  for (int i = 0; i < n; ++i) {
    delete ComboPopupItemList[i];
    ComboPopupItemList[i] = nullptr;
  }
  ComboPopupItemCount = 0;
}

// --- DataField ---------------------------------------------------------------

DataField::DataField(const char* edit_format, const char* display_format,
                     DataAccessCallback_t callback)
    : mOnDataAccess(callback != nullptr ? callback : NoAccess) {
  SetEditFormat(edit_format);
  SetDisplayFormat(display_format);
}

void DataField::SetDataAccessCallback(DataAccessCallback_t cb) {
  mOnDataAccess = cb != nullptr ? cb : NoAccess;
}

void DataField::SetDisplayFormat(const char* text) {
  CopyTruncateString(mDisplayFormat, sizeof(mDisplayFormat), text != nullptr ? text : "");
}

void DataField::SetEditFormat(const char* text) {
  CopyTruncateString(mEditFormat, sizeof(mEditFormat), text != nullptr ? text : "");
}

void DataField::SetUnits(const char* text) {
  CopyTruncateString(mUnits, sizeof(mUnits), text != nullptr ? text : "");
}

void DataField::CopyString(char* buffer, bool formatted) const {
  const char* text = formatted ? GetAsDisplayString() : GetAsString();
  // The limit is fixed at 100, so the caller's buffer must have at least that many bytes.
  CopyTruncateString(buffer, 100, text != nullptr ? text : "");
}

// Walks down to the lowest value within reach, then up again, adding an entry per value. The
// field's value changes meanwhile, with mDetachGUI set until the start is restored.
int DataField::CreateComboListStepping() {
  ComboList& cl = mComboList;
  constexpr double kEpsilon = 0.0000001;
  cl.FreeComboPopupItemList();
  cl.ComboPopupItemIndex = -1;
  const bool old_speedup = mDisableSpeedup;
  // Keeps the rapid steps below at single size; taken for a held key, they would skip values.
  mDisableSpeedup = true;
  mDetachGUI = true;

  CopyString(cl.PropertyValueSaved, false);
  CopyString(cl.PropertyValueSavedFormatted, true);
  const double start = GetAsFloat();

  Inc();
  const double after_inc = GetAsFloat();
  Dec();
  const double after_dec = GetAsFloat();
  // Probes which way Inc moves the value. At the upper limit Inc changes nothing, but the Dec
  // after it goes lower, so the result is still 1.
  const int d = after_inc > after_dec ? 1 : -1;

  // Down to the minimum, or 1000 steps.
  double prev1 = after_dec, prev2 = after_inc;
  bool more_before = false;
  for (int steps = 0;; ++steps) {
    if (steps >= 1000) {
      more_before = true;
      break;
    }
    Dec();
    const double v = GetAsFloat();
    // Ends when the value stands still or swings between two values. From 3 with minimum 0 it
    // reads 2, 1, 0, 0 and stops.
    if (v == prev1 || v == prev2) break;
    prev2 = prev1;
    prev1 = v;
  }
  if (more_before) cl.Append(ComboList::ComboMoreBeforeIndex, "<<More Items>>", "<<More Items>>");

  bool placed = false;
  int saved = -1;
  int entries = 0;
  double before_previous = NAN;
  while (true) {
    const double v = GetAsFloat();
    if (!placed) {
      // The start value may lie between two steps: with 2.5 and the values 2 and 3, it gets its
      // own entry just before 3, so the list can still open on it.
      if (d * v > start + d * kEpsilon) {
        saved = cl.ComboPopupItemCount;
        cl.Append(ComboList::ComboSteppedIndex, cl.PropertyValueSaved, cl.PropertyValueSavedFormatted);
        ++entries;
        placed = true;
      } else if (std::fabs(v - start) < kEpsilon) {
        saved = cl.ComboPopupItemCount;
        placed = true;
      }
    }
    // Both texts may come from one buffer of the field: copy them apart.
    char edit[100], shown[100];
    CopyString(edit, false);
    CopyString(shown, true);
    cl.Append(ComboList::ComboSteppedIndex, edit, shown);
    // A pass may add two entries, the saved value and the current one, so the count can jump over
    // 1997; hence >= and not ==.
    if (++entries >= 1997) {
      cl.Append(ComboList::ComboMoreAfterIndex, "<<More Items>>", "<<More Items>>");
      break;
    }
    Inc();
    const double next = GetAsFloat();
    if (next == v || next == before_previous) break;
    before_previous = v;
  }

  // Building the list never changes the value, whether or not it was listed.
  SetAsFloat(start);
  // Released only after the start value is back, so that this last change is still made detached.
  mDisableSpeedup = old_speedup;
  mDetachGUI = false;
  cl.ComboPopupItemSavedIndex = saved;
  return cl.ComboPopupItemCount;
}

// --- DataFieldBoolean --------------------------------------------------------

DataFieldBoolean::DataFieldBoolean(const char* edit_format, const char* display_format, bool value,
                                   const char* text_true, const char* text_false,
                                   DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback), mValue(value) {
  SupportCombo = true;
  CopyTruncateString(mTextTrue, sizeof(mTextTrue), text_true != nullptr ? text_true : "");
  CopyTruncateString(mTextFalse, sizeof(mTextFalse), text_false != nullptr ? text_false : "");
}

// Stores the value before calling Access, so the callback already reads the new one. Returns the
// previous value.
bool DataFieldBoolean::SetAsBoolean(bool value) {
  const bool old = mValue;
  if (value != mValue) {
    mValue = value;
    Access(daChange);
  }
  return old;
}

int DataFieldBoolean::SetAsInteger(int value) {
  const int old = GetAsInteger();
  // Any nonzero number means true. Setting 2 on a true field passes this test, but SetAsBoolean
  // sees no change and stays silent.
  if (value != old) SetAsBoolean(value != 0);
  return old;
}

double DataFieldBoolean::SetAsFloat(double value) {
  const double old = GetAsFloat();
  if (value != old) SetAsBoolean(value != 0.0);
  return old;
}

const char* DataFieldBoolean::SetAsString(const char* value) {
  const char* old = GetAsString();
  if (value == nullptr) value = "";
  // Only an exact match with the true text gives true; any other differing text gives false.
  if (std::strcmp(value, old) != 0) SetAsBoolean(std::strcmp(value, mTextTrue) == 0);
  return old;
}

// False comes first so that row and data index both equal the integer value, which then serves as
// the saved index.
int DataFieldBoolean::CreateComboList() {
  mComboList.FreeComboPopupItemList();
  mComboList.Append(0, mTextFalse, mTextFalse);
  mComboList.Append(1, mTextTrue, mTextTrue);
  mComboList.ComboPopupItemSavedIndex = GetAsInteger();
  return mComboList.ComboPopupItemCount;
}

// --- DataFieldString ---------------------------------------------------------

DataFieldString::DataFieldString(const char* edit_format, const char* display_format,
                                 const char* value, DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback) {
  SupportCombo = false;
  Set(value);
}

void DataFieldString::Set(const char* value) {
  CopyTruncateString(mValue, sizeof(mValue), value != nullptr ? value : "");
}

// Returns the text now stored, not the previous one as the boolean setters do.
const char* DataFieldString::SetAsString(const char* value) {
  Set(value);
  return mValue;
}

bool DataFieldString::CreateKeyboard() {
  // The dialog edits a copy of the same size as mValue, so Set can store the result without
  // cutting it.
  char text[sizeof(mValue)];
  CopyTruncateString(text, sizeof(text), mValue);
  dlgTextEntryShowModal(text, int(sizeof(text)), false);
  Set(text);
  return true;
}
