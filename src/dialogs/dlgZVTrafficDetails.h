#pragma once

// The traffic details dialog for a FLARM traffic slot.
void dlgZVTrafficDetails(int index);
