/*
 * Instantiates the adapter's three bases and makes Redraw wake the event loop.
 */
#include "platform/window/ZVWindow.h"

#include "platform/event/EventQueue.h"

template class ZVWindow<SingleWindow>;
template class ZVWindow<Window>;
template class ZVWindow<ContainerWindow>;

void WndMainBase::Redraw() {
  Invalidate();
  if (event_queue) event_queue->Push(Event(Event::NOP));
}
