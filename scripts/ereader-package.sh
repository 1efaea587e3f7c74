#!/usr/bin/env bash
# Builds the e-reader package: the e-reader configuration (ZV_EREADER_BUILD)
# cross-compiled for 32-bit ARM in Release against the Debian armhf root of
# scripts/armhf-root.sh, laid out as the device wants it:
#   opt/ZEVARO/bin/zevaro        the program, linked to the loader and the
#                                libraries of opt/ZEVARO/lib (it starts as itself)
#   opt/ZEVARO/lib/              its shared libraries and the loader, from the root
#   opt/ZEVARO/share/            the system data ("/opt/ZEVARO/share/"), fonts
#                                copied with their licence
#   opt/ZEVARO/zevaro            the start script
# in build/ereader-package and build/zevaro-ereader-armhf.tar.gz. The device's
# own system is not Debian 12, so the package carries every library the
# program needs beside it (Debian's -dev packages give shared libraries only).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/armhf-root.sh
root="$(cd "${ZV_ARMHF_ROOT:-build/armhf-root}" && pwd)"
build=build/ereader
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake -DZV_ARMHF_ROOT="$root" \
  -DCMAKE_BUILD_TYPE=Release -DZV_EREADER_BUILD=ON -DZV_TESTS=OFF -DZV_BENCH=OFF \
  -DZV_PACKAGE_LIBDIR=/opt/ZEVARO/lib >/dev/null
cmake --build "$build" -j "$(nproc)" --target zevaro

package=build/ereader-package
rm -rf "$package"
top="$package/opt/ZEVARO"
mkdir -p "$top/bin" "$top/lib"
cp "$build/zevaro" "$top/bin/zevaro"
arm-linux-gnueabihf-strip "$top/bin/zevaro"
# Nothing shipped writes the boot device, exports the data partition or
# starts network daemons.
if strings "$top/bin/zevaro" | grep -E 'of=/dev/mmcblk|g_file_storage\.ko|telnetd|ftpd'; then
  echo "ereader-package: the program holds a device writer that nothing calls" >&2
  exit 1
fi
cp -r "$build/share" "$top/share"
rm -f "$top/share/_System/_Bitmaps/.stamp"
if find "$top/share" -type l | grep -q .; then
  echo "ereader-package: a link in the system data would point into this machine" >&2
  exit 1
fi

# Every library the program needs, found in the root, and the loader.
python3 - "$root" "$top/bin/zevaro" "$top/lib" <<'PY'
import os, shutil, subprocess, sys
root, program, out = sys.argv[1:]
folders = [os.path.join(root, d) for d in ("usr/lib/arm-linux-gnueabihf", "lib/arm-linux-gnueabihf", "usr/lib", "lib")]
def needed(path):
    text = subprocess.run(["arm-linux-gnueabihf-readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line.split("[")[1].split("]")[0] for line in text.splitlines() if "(NEEDED)" in line]
todo, seen = [program], set()
while todo:
    for name in needed(todo.pop()):
        if name in seen:
            continue
        seen.add(name)
        found = next((os.path.join(f, name) for f in folders if os.path.exists(os.path.join(f, name))), None)
        if found is None:
            sys.exit("ereader-package: %s not found in the root" % name)
        shutil.copy(os.path.realpath(found), os.path.join(out, name))
        todo.append(found)
loader = next(os.path.join(f, "ld-linux-armhf.so.3") for f in folders if os.path.exists(os.path.join(f, "ld-linux-armhf.so.3")))
shutil.copy(os.path.realpath(loader), os.path.join(out, "ld-linux-armhf.so.3"))
PY
# The program names its loader and library folder itself.
interp="$(arm-linux-gnueabihf-readelf -l "$top/bin/zevaro" | sed -n 's/.*interpreter: \(.*\)]/\1/p')"
rpath="$(arm-linux-gnueabihf-readelf -d "$top/bin/zevaro" | sed -n 's/.*(RPATH).*\[\(.*\)\]/\1/p')"
if [ "$interp" != /opt/ZEVARO/lib/ld-linux-armhf.so.3 ] || [ "$rpath" != /opt/ZEVARO/lib ]; then
  echo "ereader-package: the program's loader is '$interp' and its RPATH '$rpath'" >&2
  exit 1
fi
cat > "$top/zevaro" <<'SH'
#!/bin/sh
# ZEVARO with the loader and libraries it came with (the program names them
# itself), whatever the device's own system holds.
exec /opt/ZEVARO/bin/zevaro "$@"
SH
chmod +x "$top/zevaro"
tar -C "$package" -czf build/zevaro-ereader-armhf.tar.gz opt
echo "ereader-package: build/zevaro-ereader-armhf.tar.gz ($(du -h build/zevaro-ereader-armhf.tar.gz | cut -f1))"
