#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libgeographiclib-dev libfreetype-dev libpng-dev zlib1g-dev libzzip-dev
  libpoco-dev picojson-dev libboost-dev libutfcpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra
)
# Reference tools the tests compare against; tests skip when one is absent.
if [ "${1:-}" = "--test" ]; then
  packages+=(geographiclib-tools gpsbabel mapserver-bin libxml2-utils)
  # The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
  packages+=(clang libclang-rt-14-dev)
fi
# The e-reader build: the cross compiler, the emulator its programs run
# under here, and the tool that fetches its Debian root.
if [ "${1:-}" = "--armhf" ] || [ "${2:-}" = "--armhf" ]; then
  packages+=(g++-arm-linux-gnueabihf qemu-user-static debootstrap)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
