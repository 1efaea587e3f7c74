#include "platform/event/ScreenGlobalInit.h"

#include "platform/event/EventQueue.h"
#include "platform/os/Rotate.h"

ScreenGlobalInit::ScreenGlobalInit() {
  event_queue = new EventQueue();
  Display::Rotate(DisplayOrientation_t::DEFAULT);
  event_queue->GetInputQueue().SetMouseRotation(DisplayOrientation_t::DEFAULT);
}

ScreenGlobalInit::~ScreenGlobalInit() {
  delete event_queue;
  event_queue = nullptr;
}
