// The one table of profile keys: every key with its setting, its type and
// scaling, the file it is written to and the hooks of the special keys. The
// loader, the four writers and the configuration dialogs all go through it.
#pragma once

#include <cstddef>
#include <type_traits>

enum class ProfileType : unsigned char {
  Bool,    // "%d", true only when the stored number is exactly 1
  Int,     // "%d"
  Short,   // "%d"
  UShort,  // "%u"
  UChar,   // "%d"
  UInt,    // "%u"
  Real,    // "%.0f" of value x scale; read as an integer and divided by it
  Text,    // "\"%s\"", size is the capacity with the terminator
};

enum ProfileFileKind : unsigned char {
  pfSystem,
  pfAircraft,
  pfPilot,
  pfDevice,
  pfNone,  // read from older files, never written
};

enum ProfileWriteWhen : unsigned char {
  pwAlways,
  pwSaveRuntime,  // written only with SaveRuntime on, carrying the run-time value
  pwNever,
};

// The value a key takes at a factory reset, in the setting's own unit (not
// scaled). A key without one is set by hand in ZVSetFactorySettings.
struct ProfileFactory {
  bool set = false;
  double number = 0;
  const char* text = nullptr;
};
constexpr ProfileFactory Factory(double number) { return {true, number, nullptr}; }
constexpr ProfileFactory FactoryText(const char* text) { return {true, 0, text}; }

// The type of a plain setting's variable.
template <typename T>
constexpr ProfileType ProfileTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return ProfileType::Bool;
  else if constexpr (std::is_same_v<T, int>) return ProfileType::Int;
  else if constexpr (std::is_same_v<T, short>) return ProfileType::Short;
  else if constexpr (std::is_same_v<T, unsigned short>) return ProfileType::UShort;
  else if constexpr (std::is_same_v<T, unsigned char>) return ProfileType::UChar;
  else if constexpr (std::is_same_v<T, unsigned>) return ProfileType::UInt;
  else static_assert(sizeof(T) == 0, "a plain setting is a bool or an integer");
}

// How the system configuration dialog shows a plain key: filled from the
// setting and read back into it, a run-time copy and a restart or task
// refresh at most following. Keys with other side effects, conversions of
// their own or file pickers are filled and read by hand.
enum class ProfileWidget : unsigned char {
  None,
  Bool,    // a yes/no field
  Choice,  // a list of texts; the setting holds the position (a flag: any but 0)
  Number,  // stored rounded to a whole stored unit
  Real,    // stored as shown, less the last bits of the factor's round trip
};

// The unit a number is shown in: the user's unit of that kind.
enum class ProfileUnit : unsigned char { None, Altitude, Distance, Lift };

// What else a change of the field asks for once the dialog closes.
enum class ProfileChange : unsigned char { None, Restart, Task };

struct ProfileField {
  ProfileWidget widget = ProfileWidget::None;
  const char* name = nullptr;     // the dialog's control
  const char* caption = nullptr;  // message tokens of its caption and help
  const char* help = nullptr;
  const char* choices = nullptr;  // Choice: texts or "_@M..._" tokens split by '|'
  ProfileUnit unit = ProfileUnit::None;
  double perUnit = 1;  // Number, Real: stored units in one unit of the group's base (10: tenths of a metre)
  void* twin = nullptr;  // the run-time copy (same type) that takes a changed value at once
  ProfileChange change = ProfileChange::None;

  constexpr ProfileField Twin(void* copy) const {
    ProfileField f = *this;
    f.twin = copy;
    return f;
  }
  constexpr ProfileField Raises(ProfileChange what) const {
    ProfileField f = *this;
    f.change = what;
    return f;
  }
};
constexpr ProfileField FieldBool(const char* name, const char* caption, const char* help) {
  return {ProfileWidget::Bool, name, caption, help, nullptr, ProfileUnit::None, 1};
}
constexpr ProfileField FieldChoice(const char* name, const char* caption, const char* help, const char* choices) {
  return {ProfileWidget::Choice, name, caption, help, choices, ProfileUnit::None, 1};
}
constexpr ProfileField FieldNumber(const char* name, const char* caption, const char* help,
                                   ProfileUnit unit = ProfileUnit::None, double perUnit = 1) {
  return {ProfileWidget::Number, name, caption, help, nullptr, unit, perUnit};
}
constexpr ProfileField FieldReal(const char* name, const char* caption, const char* help,
                                 ProfileUnit unit = ProfileUnit::None) {
  return {ProfileWidget::Real, name, caption, help, nullptr, unit, 1};
}

struct ProfileKey {
  const char* name;
  ProfileType type;
  void* setting;
  size_t size;  // bytes of the setting
  double scale;
  ProfileFileKind file;
  ProfileWriteWhen when;
  // After the value is stored: clamps and fix-ups. False refuses the line
  // and puts the setting back as it was.
  bool (*onRead)(const ProfileKey& key);
  // The value to write when it is not the setting itself (same type).
  const void* (*writeFrom)(const ProfileKey& key);
  ProfileFactory factory = {};
  ProfileField field = {};
};

// Every key, in write order within each file.
const ProfileKey* ProfileKeyTable(size_t* count);
// The key of that exact (case-sensitive) name, or null.
const ProfileKey* FindProfileKey(const char* name);

// A number, bool or choice setting as a number, and stored through its type
// (clamped to it); true when the setting changed.
double ProfileKeyNumber(const ProfileKey& key);
bool SetProfileKeyNumber(const ProfileKey& key, double value);

// Gives every key that has a factory value that value.
void ApplyProfileFactoryValues();

// A line of the run-time log about a refused profile value; during a load at
// most a few per file, so a broken file cannot flood the log.
void ProfileLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The profile file being loaded, for the hooks that depend on it (the
// live-tracking password); null outside a load.
const char* ProfileKeyLoadingFile();
void SetProfileKeyLoadingFile(const char* path);
