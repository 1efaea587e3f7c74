#!/usr/bin/env bash
# The Debian 12 armhf root that the e-reader build compiles against and whose
# loader and libraries its programs run on under qemu-user. Debian packages
# only, from the machine's own package source; made once into
# build/armhf-root (ZV_ARMHF_ROOT moves it) and made again only when the
# package list below changes. The packages are unpacked, not installed: no
# maintainer script of the target runs on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root="${ZV_ARMHF_ROOT:-build/armhf-root}"
packages=(
  libc6-dev libstdc++-12-dev
  libgeographiclib-dev libfreetype-dev libpng-dev zlib1g-dev libzzip-dev
  libpoco-dev picojson-dev libboost-dev libutfcpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
want="bookworm ${packages[*]}"
stamp="$root/.zevaro-root"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
bash scripts/deps.sh --armhf

# The machine's own Debian source (its first URIs or deb line).
mirror="$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)"
[ -n "$mirror" ] || { echo "armhf-root: no Debian package source configured" >&2; exit 1; }

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
work="$root.new"
$sudo rm -rf "$work"
mkdir -p "$(dirname "$root")"
include="$(IFS=,; echo "${packages[*]}")"
echo "armhf-root: downloading Debian 12 armhf packages into $root"
$sudo debootstrap --foreign --arch=armhf --variant=minbase --include="$include" bookworm "$work" "$mirror" >/dev/null
# Every downloaded package unpacked, the included ones with their
# dependencies; the first stage left the base system unpacked already.
for deb in "$work"/var/cache/apt/archives/*.deb; do
  $sudo dpkg-deb -x "$deb" "$work"
done
$sudo rm -f "$work"/var/cache/apt/archives/*.deb
[ -n "$sudo" ] && $sudo chown -R "$(id -u):$(id -g)" "$work"
# The emulator finds devices, /proc and /sys on this machine when the root
# has none of its own (the first stage's device nodes do not open here).
$sudo rm -rf "$work/dev" "$work/proc" "$work/sys"
# Absolute links inside the root would point into this machine's own system.
python3 - "$work" <<'PY'
import os, sys
root = os.path.abspath(sys.argv[1])
for folder, dirs, files in os.walk(root):
    for name in dirs + files:
        path = os.path.join(folder, name)
        if os.path.islink(path):
            target = os.readlink(path)
            if target.startswith("/"):
                os.unlink(path)
                os.symlink(os.path.relpath(root + target, folder), path)
PY
echo "$want" > "$work/.zevaro-root"
rm -rf "$root"
mv "$work" "$root"
