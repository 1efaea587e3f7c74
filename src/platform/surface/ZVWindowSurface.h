// A surface for measuring text and drawing outside painting, sized like a
// window.
#pragma once

#include "platform/surface/ZVSurface.h"

class Window;

class ZVWindowSurface : public ZVSurface {
public:
  ZVWindowSurface() = default;
  explicit ZVWindowSurface(const Window& window) { Create(window); }
  ~ZVWindowSurface() override { Release(); }
  // An off-screen canvas of the window's size: it has pixels, so drawing on
  // it works as its callers expect.
  void Create(const Window& window);
  void Release() override;
};
