// Writes 8-bit grey images as PNG files (libpng) that any viewer opens.
#pragma once

#include <string>

#include "platform/screen/ImageBuffer.h"

// Written under a temporary name and renamed, so a reader never sees half a
// file. False on any failure.
bool WriteGreyPNG(const std::string& path, const ConstImageBuffer& image);
