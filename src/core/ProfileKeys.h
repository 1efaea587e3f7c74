// The one table of profile keys: every key with its setting, its type and
// scaling, the file it is written to and the hooks of the special keys. The
// loader, the four writers and the configuration dialogs all go through it.
#pragma once

#include <cstddef>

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
};

// Every key, in write order within each file.
const ProfileKey* ProfileKeyTable(size_t* count);
// The key of that exact (case-sensitive) name, or null.
const ProfileKey* FindProfileKey(const char* name);

// Gives every key that has a factory value that value.
void ApplyProfileFactoryValues();

// A line of the run-time log about a refused profile value; during a load at
// most a few per file, so a broken file cannot flood the log.
void ProfileLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The profile file being loaded, for the hooks that depend on it (the
// live-tracking password); null outside a load.
const char* ProfileKeyLoadingFile();
void SetProfileKeyLoadingFile(const char* path);
