/*
 * Starts the screen platform and takes it down again. FreeType comes before Font::Initialise,
 * which reads its mono flag, and the queue before the pointer rotation, which is set on its input.
 */
#include "platform/event/ScreenGlobalInit.h"

#include "platform/Kobo.h"
#include "platform/event/EventQueue.h"
#include "platform/font/FreeType.h"
#include "platform/os/Rotate.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"

ScreenGlobalInit::ScreenGlobalInit() {
  // Asked only by the e-reader's own framebuffer.
  InstallKoboModelDetector();
  FreeType::Initialise();
  Font::Initialise();
  event_queue = new EventQueue();
  Display::Rotate(DisplayOrientation_t::DEFAULT);
  event_queue->GetInputQueue().SetMouseRotation(DisplayOrientation_t::DEFAULT);
}

ScreenGlobalInit::~ScreenGlobalInit() {
  delete event_queue;
  // Timers cancelled from here on find null and skip the queue.
  event_queue = nullptr;
  TextCache::Flush();
  FreeType::Deinitialise();
}
