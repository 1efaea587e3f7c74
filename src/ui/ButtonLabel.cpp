#include "ui/ButtonLabel.h"

// No menu buttons yet: every press counts as on an enabled, hidden button.
void ButtonLabel::CreateButtonLabels(const PixelRect&) {}
void ButtonLabel::Destroy() {}
void ButtonLabel::SetLabelText(int, const char*) {}
bool ButtonLabel::IsEnabled(int button) { return button >= 1 && button <= 16; }
bool ButtonLabel::IsVisible(int) { return false; }
