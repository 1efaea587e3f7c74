#!/usr/bin/env bash
# Builds the e-reader package: the e-reader configuration (ZV_EREADER_BUILD)
# cross-compiled for 32-bit ARM in Release against the Debian armhf root of
# scripts/armhf-root.sh, laid out as the device wants it:
#   opt/ZEVARO/bin/zevaro        the program, linked to the loader and the
#                                libraries of opt/ZEVARO/lib (it starts as itself)
#   opt/ZEVARO/bin/PowerOff      the power-off program the program becomes when
#                                the pilot switches off (linked the same way)
#   opt/ZEVARO/lib/              its shared libraries and the loader, from the root
#   opt/ZEVARO/share/            the system data ("/opt/ZEVARO/share/"), fonts
#                                copied with their licence
#   opt/ZEVARO/licences/         the licence of every library shipped or
#                                compiled in
#   opt/ZEVARO/zevaro            the start script
#   opt/ZEVARO/start-hook.sh     what the device's start-up calls (README)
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
cmake --build "$build" -j "$(nproc)" --target zevaro zevaro_poweroff

package=build/ereader-package
rm -rf "$package"
top="$package/opt/ZEVARO"
mkdir -p "$top/bin" "$top/lib"
programs="zevaro PowerOff"
for program in $programs; do
  cp "$build/$program" "$top/bin/$program"
  arm-linux-gnueabihf-strip "$top/bin/$program"
  # Nothing shipped writes the boot device, exports the data partition or
  # starts network daemons.
  if strings "$top/bin/$program" | grep -E 'of=/dev/mmcblk|g_file_storage\.ko|telnetd|ftpd'; then
    echo "ereader-package: $program holds a device writer that nothing calls" >&2
    exit 1
  fi
done
cp -r "$build/share" "$top/share"
rm -f "$top/share/_System/_Bitmaps/.stamp"
if find "$top/share" -type l | grep -q .; then
  echo "ereader-package: a link in the system data would point into this machine" >&2
  exit 1
fi

# Every library the programs need, found in the root, and the loader.
python3 - "$root" "$top/lib" "$top/bin/zevaro" "$top/bin/PowerOff" <<'PY'
import os, shutil, subprocess, sys
root, out, *programs = sys.argv[1:]
folders = [os.path.join(root, d) for d in ("usr/lib/arm-linux-gnueabihf", "lib/arm-linux-gnueabihf", "usr/lib", "lib")]
def needed(path):
    text = subprocess.run(["arm-linux-gnueabihf-readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line.split("[")[1].split("]")[0] for line in text.splitlines() if "(NEEDED)" in line]
todo, seen = list(programs), set()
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

# The licence of every library shipped or compiled in, from its Debian
# package's copyright file, in opt/ZEVARO/licences; the credits name each.
# A library missing from this table stops the package: none ships without
# its licence.
python3 - "$root" "$top/lib" "$top/licences" <<'PY'
import os, sys
root, lib, out = sys.argv[1:]
shipped = {
    "ld-linux-armhf.so.3": "libc6", "libc.so.6": "libc6", "libm.so.6": "libc6",
    "libstdc++.so.6": "libstdc++6", "libgcc_s.so.1": "libgcc-s1",
    "libPocoFoundation.so.80": "libpocofoundation80", "libpcre.so.3": "libpcre3",
    "libGeographicLib.so.23": "libgeographiclib23", "libfreetype.so.6": "libfreetype6",
    "libbrotlicommon.so.1": "libbrotli1", "libbrotlidec.so.1": "libbrotli1",
    "libpng16.so.16": "libpng16-16", "libz.so.1": "zlib1g", "libzzip-0.so.13": "libzzip-0-13",
}
# Header libraries compiled into the program.
packages = {"picojson-dev", "libutfcpp-dev", "libboost1.74-dev"}
for name in sorted(os.listdir(lib)):
    if name not in shipped:
        sys.exit("ereader-package: no licence known for %s" % name)
    packages.add(shipped[name])
os.makedirs(out)
for package in sorted(packages):
    with open(os.path.join(root, "usr/share/doc", package, "copyright"), encoding="utf-8") as f:
        text = f.read()
    if package.startswith("libboost"):
        # Boost's file lists every licence of every Boost library (2 MB);
        # the headers used here are under the Boost Software License.
        start = text.index("\n\nLicense: BSL-1.0\n") + 2
        end = text.find("\n\nLicense:", start)
        text = text[:text.index("\n\n")] + "\n\n" + text[start:end if end > 0 else None] + "\n"
    with open(os.path.join(out, package + ".txt"), "w", encoding="utf-8") as f:
        f.write(text)
PY
# Each program names its loader and library folder itself.
for program in $programs; do
  interp="$(arm-linux-gnueabihf-readelf -l "$top/bin/$program" | sed -n 's/.*interpreter: \(.*\)]/\1/p')"
  rpath="$(arm-linux-gnueabihf-readelf -d "$top/bin/$program" | sed -n 's/.*(RPATH).*\[\(.*\)\]/\1/p')"
  if [ "$interp" != /opt/ZEVARO/lib/ld-linux-armhf.so.3 ] || [ "$rpath" != /opt/ZEVARO/lib ]; then
    echo "ereader-package: $program's loader is '$interp' and its RPATH '$rpath'" >&2
    exit 1
  fi
done
cat > "$top/zevaro" <<'SH'
#!/bin/sh
# ZEVARO with the loader and libraries it came with (the program names them
# itself), whatever the device's own system holds.
exec /opt/ZEVARO/bin/zevaro "$@"
SH
chmod +x "$top/zevaro"
cp scripts/ereader-start-hook.sh "$top/start-hook.sh"
chmod +x "$top/start-hook.sh"
tar -C "$package" -czf build/zevaro-ereader-armhf.tar.gz opt
echo "ereader-package: build/zevaro-ereader-armhf.tar.gz ($(du -h build/zevaro-ereader-armhf.tar.gz | cut -f1))"
