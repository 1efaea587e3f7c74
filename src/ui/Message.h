// The on-screen message queue.
#pragma once

#include "lib/PixelTypes.h"

enum {
  MSG_UNKNOWN = 0,
  MSG_AIRSPACE = 1,
  MSG_USERINTERFACE = 2,
  MSG_GLIDECOMPUTER = 3,  // the glide computer's messages
  MSG_COMMS = 4,
  MSG_ALARM = 5,          // the altitude alarms
};

class Message {
public:
  // Queues a text shown for tshow milliseconds.
  static void AddMessage(unsigned tshow, int type, const char* text);
  // Moves the visible messages of a type (0: all) to the history; true when
  // one was moved.
  static bool Acknowledge(int type);
  // Shows the most recent message of the history again.
  static void Repeat(int type);
  // Creates and frees the message area over that rectangle.
  static void Initialize(const PixelRect& rect);
  static void Destroy();
};

// The not-enough-memory status message with its sound.
void MSG_NotEnoughMemory();
