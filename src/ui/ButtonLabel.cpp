#include "ui/ButtonLabel.h"

// No menu buttons yet.
void ButtonLabel::CreateButtonLabels(const PixelRect&) {}
void ButtonLabel::Destroy() {}
