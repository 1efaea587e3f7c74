#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
# The layer order of src/ (ARCHITECTURE.md): fails on any include that points up.
python3 tools/check_layers.py
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_LOCK_ORDER_CHECK=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# An independent IGC reader from the npm registry for the logger tests; they
# skip when it cannot be had.
if command -v npm >/dev/null 2>&1 && [ ! -d "$build/npm/node_modules/igc-parser" ]; then
  timeout 120 npm install --silent --no-audit --no-fund --prefix "$build/npm" igc-parser >/dev/null 2>&1 || true
fi
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
