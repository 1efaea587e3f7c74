#pragma once

// The configuration dialog for one group: 0 system, 1 pilot, 2 aircraft,
// 3 device. Raises the change flags of what the pilot changed.
void dlgConfigurationShowModal(short mode);
