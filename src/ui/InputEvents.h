// Input events of the menus and keys. Only what the core calls is here yet.
#pragma once

// Glide-computer events queued by other threads for the main thread.
enum : int {
  GCE_COMMPORT_RESTART = 0,
  GCE_FLARM_NOTRAFFIC = 1,
  GCE_FLARM_TRAFFIC = 2,
};

class InputEvents {
public:
  // Queues a glide-computer event from any thread in the first free of 10
  // slots; dropped when all are taken.
  static void processGlideComputer(int event);
  // Takes the oldest queued event; false when none (the main thread's tick).
  static bool popGlideComputerEvent(int& event);
  // Switches the menu mode by name ("default" closes menus).
  static void setMode(const char* mode);
  // Loads a task file of the task folder by name.
  static void eventTaskLoad(const char* misc);
  // Would run an external library: does nothing on this platform.
  static void eventDLLExecute(const char* misc);
};
