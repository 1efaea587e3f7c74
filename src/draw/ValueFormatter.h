// The value formatter: MapWindow::ZVFormatValue (declared in draw/MapWindow.h)
// fills caller-owned value, unit and title buffers of at least this size.
#pragma once

#include <cstddef>

constexpr size_t ZVFORMAT_BUFFER_SIZE = 160;

// The row title of Data_Options for identifier id, "" outside the table.
const char* ZVDataOptionTitle(int id);
