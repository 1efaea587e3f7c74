#!/usr/bin/env bash
# Builds everything twice and runs every test in both builds at once:
#   build/test          Debug with AddressSanitizer and UndefinedBehaviorSanitizer
#   build/release-test  Release without sanitizers, the optimisation the program ships with
# A fault the sanitizers hide (a dangling write that lands in an unused stack
# slot at -O0) crashes the optimised build, so neither is left untested.
# Fails when either build or either test run fails; arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
# The layer order of src/ (ARCHITECTURE.md): fails on any include that points up.
python3 tools/check_layers.py
sanitized=build/test
release=build/release-test
jobs="$(nproc)"
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_LOCK_ORDER_CHECK=ON >/dev/null
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null

# Both builds draw on one pool of $jobs compile jobs: the outer make's job
# server is inherited by the make that each "cmake --build" runs.
make -s -j "$jobs" -f - <<EOF
all: sanitized release
sanitized: ; +@cmake --build "$sanitized"
release: ; +@cmake --build "$release"
.PHONY: all sanitized release
EOF

# Independent IGC and NMEA readers from the npm registry for the logger and
# configuration tests of both builds (they look in build/npm); they skip when
# they cannot be had.
if command -v npm >/dev/null 2>&1 && { [ ! -d build/npm/node_modules/igc-parser ] || [ ! -d build/npm/node_modules/nmea-simple ]; }; then
  timeout 120 npm install --silent --no-audit --no-fund --prefix build/npm igc-parser nmea-simple >/dev/null 2>&1 || true
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The two test runs go side by side, each into its own log, shown in turn.
(cd "$sanitized" && ctest --output-on-failure -j "$jobs" "$@" >ctest.log 2>&1) &
sanitized_pid=$!
(cd "$release" && ctest --output-on-failure -j "$jobs" "$@" >ctest.log 2>&1) &
release_pid=$!
sanitized_rc=0
wait "$sanitized_pid" || sanitized_rc=$?
release_rc=0
wait "$release_pid" || release_rc=$?

for build in "$sanitized" "$release"; do
  echo "==== tests of $build"
  cat "$build/ctest.log"
done
echo "==== $sanitized (Debug, sanitizers): $([ "$sanitized_rc" -eq 0 ] && echo passed || echo "FAILED ($sanitized_rc)")"
echo "==== $release (Release): $([ "$release_rc" -eq 0 ] && echo passed || echo "FAILED ($release_rc)")"
[ "$sanitized_rc" -eq 0 ] && [ "$release_rc" -eq 0 ]
