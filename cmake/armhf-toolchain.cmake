# Cross build for the e-reader (32-bit ARM, hard float) against a Debian armhf
# root made by scripts/armhf-root.sh; tests run through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
if(NOT ZV_ARMHF_ROOT)
  set(ZV_ARMHF_ROOT "${CMAKE_CURRENT_LIST_DIR}/../build/armhf-root")
endif()
get_filename_component(ZV_ARMHF_ROOT "${ZV_ARMHF_ROOT}" ABSOLUTE)
set(ZV_ARMHF_ROOT "${ZV_ARMHF_ROOT}" CACHE PATH "The armhf root the build compiles and runs against")
set(CMAKE_SYSROOT "${ZV_ARMHF_ROOT}")
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_FIND_ROOT_PATH "${ZV_ARMHF_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(ENV{PKG_CONFIG_LIBDIR} "${ZV_ARMHF_ROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:${ZV_ARMHF_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZV_ARMHF_ROOT}")
# The target's programs (tests, test discovery) run under the emulator with
# the root's loader and libraries.
find_program(ZV_QEMU_ARM qemu-arm-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZV_QEMU_ARM}" -L "${ZV_ARMHF_ROOT}")
