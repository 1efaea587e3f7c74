/*
 * Backs a surface with an off-screen canvas it owns, from Create until Release or the next Create.
 */
#include "platform/surface/ZVWindowSurface.h"

#include <algorithm>

#include "platform/screen/Canvas.h"
#include "platform/window/Window.h"

void ZVWindowSurface::Create(const Window& window) {
  Release();
  // A 0 x 300 window gets a 1 x 300 canvas.
  auto* canvas = new VirtualCanvas({std::max(window.GetWidth(), 1), std::max(window.GetHeight(), 1)});
  _pCanvas = canvas;
}

void ZVWindowSurface::Release() {
  delete static_cast<VirtualCanvas*>(_pCanvas);
  _pCanvas = nullptr;
}
