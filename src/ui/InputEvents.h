// Input events of the menus and keys. Only what the core calls is here yet.
#pragma once

class InputEvents {
public:
  // Switches the menu mode by name ("default" closes menus).
  static void setMode(const char* mode);
  // Loads a task file of the task folder by name.
  static void eventTaskLoad(const char* misc);
  // Would run an external library: does nothing on this platform.
  static void eventDLLExecute(const char* misc);
};
