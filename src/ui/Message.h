// The on-screen message queue.
#pragma once

#include "lib/PixelTypes.h"

enum {
  MSG_UNKNOWN = 0,
  MSG_AIRSPACE = 1,
  MSG_GLIDECOMPUTER = 3,  // the glide computer's messages
};

class Message {
public:
  // Queues a text shown for tshow milliseconds.
  static void AddMessage(unsigned tshow, int type, const char* text);
  // Creates and frees the message area over that rectangle.
  static void Initialize(const PixelRect& rect);
  static void Destroy();
};

// The not-enough-memory status message with its sound.
void MSG_NotEnoughMemory();
