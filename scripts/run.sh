#!/usr/bin/env bash
# Builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zevaro
status=0
"$build/zevaro" -help "$@" || status=$?
# 111 is the program's normal exit status.
[ "$status" -eq 111 ] || exit "$status"
