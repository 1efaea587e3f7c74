// One event of the main thread's queue, and what the loop calls on windows.
#pragma once

#include "lib/PixelTypes.h"

struct Event {
  enum Type {
    NOP = 0,  // wakes the loop, dispatched to nobody
    CLOSE = 1,
    TIMER = 2,
    USER = 3,
    CALLBACK = 4,
    KEY_DOWN = 5,
    KEY_UP = 6,
    MOUSE_MOTION = 7,
    MOUSE_DOWN = 8,
    MOUSE_UP = 9,
    MOUSE_WHEEL = 10,
  };
  using Callback = void (*)(void* context);

  Type type = NOP;
  unsigned param = 0;  // key code, wheel delta, user message number
  void* ptr = nullptr;  // Timer for TIMER, EventWindow for USER, context for CALLBACK
  Callback callback = nullptr;
  RasterPoint point;  // mouse events, top-window coordinates

  Event() = default;
  explicit Event(Type t) : type(t) {}
  Event(Type t, unsigned p) : type(t), param(p) {}
  Event(Type t, unsigned p, void* q) : type(t), param(p), ptr(q) {}
  Event(Type t, RasterPoint at) : type(t), point(at) {}
  Event(Callback cb, void* context) : type(CALLBACK), ptr(context), callback(cb) {}

  bool IsKey() const { return type == KEY_DOWN || type == KEY_UP; }
  bool IsMouse() const { return type >= MOUSE_MOTION && type <= MOUSE_WHEEL; }
};

// What the event loop calls on windows. Window derives from it: a USER event's
// ptr is the EventWindow that receives OnUser. The top window of a loop also
// gets every input and CLOSE event through OnEvent, and Refresh when the queue
// has drained.
class EventWindow {
public:
  virtual ~EventWindow() = default;
  virtual bool OnUser(unsigned /*id*/) { return false; }
  virtual bool OnEvent(const Event& /*event*/) { return false; }
  virtual void Refresh() {}
};
