#!/usr/bin/env bash
# Builds one benchmark of the e-reader's build and runs it under qemu-user,
# a first guess of the device's figures beside the native ones:
#   scripts/bench-armhf.sh bench_map_frame --benchmark_filter='BM_MapFrame/'
# The rest of the arguments go to the benchmark. build/armhf-bench is the
# armhf test build's configuration with the benchmarks and without the tests
# (CI's armhf stage builds no benchmark). Start-up is timed by the native
# bench_startup running the armhf program (ZV_BENCH_PROGRAM, ZV_BENCH_EMULATOR).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 bench_<name> [benchmark arguments]" >&2
  exit 2
fi
name="$1"
shift
bash scripts/armhf-root.sh
root="$(realpath "${ZV_ARMHF_ROOT:-build/armhf-root}")"
build=build/armhf-bench
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake -DCMAKE_BUILD_TYPE=Release \
  -DZV_ARMHF_ROOT="$root" -DZV_TESTS=OFF -DZV_BENCH=ON >/dev/null
cmake --build "$build" --target "$name" -j "${ZV_JOBS:-4}" >/dev/null
exec qemu-arm-static -L "$root" "$build/bench/$name" "$@"
