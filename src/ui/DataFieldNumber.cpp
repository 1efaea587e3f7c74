// The integer and floating-point fields.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lib/UTF8.h"
#include "ui/DataField.h"
#include "ui/dlgTextEntry.h"

namespace {

// Rounds halves away from zero, held to the int range.
int RoundToInt(double v) {
  // Casting NaN or an out-of-range double to int is undefined, so both are dealt with before the
  // cast.
  if (std::isnan(v)) return 0;
  v = std::round(v);
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

// A refused or blank format falls back to a plain number without units. The units are passed in
// any case; a format with no place for them ignores the extra argument. Text longer than size - 1
// is cut.
const char* FormatInt(char* out, size_t size, const char* format, int value, const char* units) {
  if (!IsNumberFormat(format, 'd') || format[0] == '\0') format = "%d";
  std::snprintf(out, size, format, value, units);
  return out;
}

const char* FormatFloat(char* out, size_t size, const char* format, double value, const char* units) {
  if (!IsNumberFormat(format, 'f') || format[0] == '\0') format = "%.2f";
  std::snprintf(out, size, format, value, units);
  return out;
}

// Number text of the numeric pad, rounded to a multiple of the step.
bool PadEntry(const char* edit_text, double step, double& result) {
  char text[20];
  CopyTruncateString(text, sizeof(text), edit_text != nullptr ? edit_text : "");
  dlgNumEntryShowModal(text, int(sizeof(text)), false);
  char* end = nullptr;
  const double x = std::strtod(text, &end);
  // Text that does not begin with a number leaves end at text. Whatever follows the number is
  // ignored.
  if (end == text || !std::isfinite(x) || step == 0.0) return false;
  // With step 5, 12 gives floor(2.9) * 5 = 10 and 13 gives floor(3.1) * 5 = 15. A very small step
  // can make the quotient overflow, hence the second finite test.
  result = step * std::floor(x / step + 0.5);
  return std::isfinite(result);
}

}  // namespace

// --- DataFieldInteger --------------------------------------------------------

DataFieldInteger::DataFieldInteger(const char* edit_format, const char* display_format, int min,
                                   int max, int value, int step, DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback),
      mValue(value),
      mMin(min),
      mMax(max),
      mStep(step != 0 ? step : 1) {
  SupportCombo = true;
}

int DataFieldInteger::SpeedUp(bool up) {
  return DataFieldSpeedUp(up, mDisableSpeedup, mTmLastStep, mSpeedup);
}

// The sum is made in long long, and the limits are put in order because std::clamp requires lo <=
// hi. Value 95 with step 1, multiplier 10 and limits 0 to 100 gives 105, held to 100.
int DataFieldInteger::Offset(long long delta) const {
  long long v = (long long)mValue + delta;
  const long long lo = std::min(mMin, mMax), hi = std::max(mMin, mMax);
  return int(std::clamp(v, lo, hi));
}

void DataFieldInteger::Inc() { SetAsInteger(Offset((long long)mStep * SpeedUp(true))); }
// Widening before the minus sign keeps a step of INT_MIN from overflowing.
void DataFieldInteger::Dec() { SetAsInteger(Offset(-(long long)mStep * SpeedUp(false))); }

// The text lives in mOutBuf, shared with GetAsDisplayString, so the next call of either overwrites
// it.
const char* DataFieldInteger::GetAsString() const {
  return FormatInt(mOutBuf, sizeof(mOutBuf), mEditFormat, mValue, mUnits);
}

const char* DataFieldInteger::GetAsDisplayString() const {
  return FormatInt(mOutBuf, sizeof(mOutBuf), mDisplayFormat, mValue, mUnits);
}

// A new limit neither moves mValue nor calls back; it counts from the next SetAsInteger.
int DataFieldInteger::SetMin(int value) {
  const int old = mMin;
  mMin = value;
  return old;
}

int DataFieldInteger::SetMax(int value) {
  const int old = mMax;
  mMax = value;
  return old;
}

int DataFieldInteger::SetStep(int value) {
  const int old = mStep;
  if (value != 0) mStep = value;
  return old;
}

// Returns the old value. mValue is set before the callback, so the dialog reads the new one;
// setting the same value calls nothing. With mMin 10 and mMax 5, every value becomes 10.
int DataFieldInteger::SetAsInteger(int value) {
  const int old = mValue;
  // Limits set the wrong way round clamp to the lower one.
  value = value < mMin ? mMin : (value > mMax ? std::max(mMax, mMin) : value);
  if (value != mValue) {
    mValue = value;
    Access(daChange);
  }
  return old;
}

// true writes 1 over another nonzero value such as 5, still held to the limits.
bool DataFieldInteger::SetAsBoolean(bool value) {
  const bool old = mValue != 0;
  SetAsInteger(value ? 1 : 0);
  return old;
}

double DataFieldInteger::SetAsFloat(double value) { return SetAsInteger(RoundToInt(value)); }

const char* DataFieldInteger::SetAsString(const char* value) {
  const char* old = GetAsString();
  if (value != nullptr) {
    // Parsing stops at the first character that is no digit, so "12.7" gives 12, and text without
    // a number gives 0. The clamp must come before the narrowing to int.
    const long long v = std::strtoll(value, nullptr, 10);
    SetAsInteger(int(std::clamp<long long>(v, INT_MIN, INT_MAX)));
  }
  return old;
}

bool DataFieldInteger::CreateKeyboard() {
  double x = 0;
  if (PadEntry(GetAsString(), double(mStep), x)) SetAsFloat(x);
  // True means that the field has a keyboard, even when the entry was refused.
  return true;
}

// --- DataFieldFloat ----------------------------------------------------------

DataFieldFloat::DataFieldFloat(const char* edit_format, const char* display_format, double min,
                               double max, double value, double step, int fine,
                               DataAccessCallback_t callback)
    : DataField(edit_format, display_format, callback),
      mValue(value),
      mMin(min),
      mMax(max),
      mStep(step != 0.0 && std::isfinite(step) ? step : 1.0),
      mFine(fine) {
  SupportCombo = true;
}

int DataFieldFloat::SpeedUp(bool up) {
  return DataFieldSpeedUp(up, mDisableSpeedup, mTmLastStep, mSpeedup);
}

int DataFieldFloat::GetAsInteger() const { return RoundToInt(mValue); }

const char* DataFieldFloat::GetAsString() const {
  return FormatFloat(mOutBuf, sizeof(mOutBuf), mEditFormat, mValue, mUnits);
}

const char* DataFieldFloat::GetAsDisplayString() const {
  return FormatFloat(mOutBuf, sizeof(mOutBuf), mDisplayFormat, mValue, mUnits);
}

double DataFieldFloat::SetMin(double value) {
  const double old = mMin;
  mMin = value;
  return old;
}

double DataFieldFloat::SetMax(double value) {
  const double old = mMax;
  mMax = value;
  return old;
}

double DataFieldFloat::SetStep(double value) {
  const double old = mStep;
  if (value != 0.0 && std::isfinite(value)) mStep = value;
  return old;
}

double DataFieldFloat::SetAsFloat(double value) {
  const double old = mValue;
  // NaN would pass both limit tests, since its comparisons are false, and be stored.
  if (std::isnan(value)) return old;
  value = value < mMin ? mMin : (value > mMax ? std::max(mMax, mMin) : value);
  if (value != mValue) {
    mValue = value;
    Access(daChange);
  }
  return old;
}

bool DataFieldFloat::SetAsBoolean(bool value) {
  const bool old = mValue != 0.0;
  // Writes only when the truth value changes, so true leaves 5.0 alone, unlike in the integer
  // field.
  if (value != old) SetAsFloat(value ? 1.0 : 0.0);
  return old;
}

int DataFieldFloat::SetAsInteger(int value) {
  const int old = GetAsInteger();
  SetAsFloat(value);
  return old;
}

const char* DataFieldFloat::SetAsString(const char* value) {
  const char* old = GetAsString();
  if (value != nullptr) SetAsFloat(std::strtod(value, nullptr));
  return old;
}

void DataFieldFloat::Inc() {
  // Fine fields move by 0.1 below 1, without the speed-up. Ten additions of 0.1 to 0 end just
  // under 1.0; testing against 0.95 makes that count as 1, so the next step uses mStep instead of
  // going to 1.1.
  if (mFine && mValue < 0.95 && mStep >= 0.5 && mMin >= 0) SetAsFloat(mValue + 0.1);
  else SetAsFloat(mValue + SpeedUp(true) * mStep);
}

void DataFieldFloat::Dec() {
  // Here 1.0 still takes the fine step, to 0.9, while 1.5 goes down by mStep. A result under mMin
  // is held by SetAsFloat.
  if (mFine && mValue <= 1.0 && mStep >= 0.5 && mMin >= 0) SetAsFloat(mValue - 0.1);
  else SetAsFloat(mValue - SpeedUp(false) * mStep);
}

bool DataFieldFloat::CreateKeyboard() {
  double x = 0;
  if (PadEntry(GetAsString(), mStep, x)) SetAsFloat(x);
  return true;
}
