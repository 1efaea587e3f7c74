// Where the sysfs, procfs and device files of the e-reader are found. Paths
// are written as on the device ("/sys/class/graphics/fb0/rotate") and resolve
// under a root: $ZEVARO_SYSROOT, or one a test installs, or "" (the real
// files). Off the e-reader with no root, system attributes are never written,
// so a run here cannot change this machine's governor or console rotation.
#pragma once

#include <string>

namespace zv {

// root + path.
std::string SystemFilePath(const char* path);
// Installs a root in place of $ZEVARO_SYSROOT; "" restores the environment.
void SetSystemRoot(const std::string& root);

// File::ReadString under the root.
bool ReadSystemFile(const char* path, char* buffer, unsigned size);
// File::WriteExisting under the root, refused (once logged) when it would
// write the real files of a machine that is not the e-reader.
bool WriteSystemFile(const char* path, const char* value);

}  // namespace zv
