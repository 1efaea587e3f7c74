#!/usr/bin/env bash
# Builds everything three times and runs every test in each build:
#   build/test          Debug with AddressSanitizer and UndefinedBehaviorSanitizer
#   build/release-test  Release without sanitizers, the optimisation the program ships with
#   build/armhf-test    Release for the e-reader's 32-bit ARM, its tests run under qemu-user
# and the fuzz targets with clang (build/fuzz), each run a few seconds over
# its seeds and what it finds (scripts/fuzz.sh --ci).
# A fault the sanitizers hide (a dangling write that lands in an unused stack
# slot at -O0) crashes the optimised build, and a 32-bit time, offset or long
# breaks only the e-reader's, so none is left untested.
# Fails when any build or test run fails; arguments go to every ctest run.
# ZV_SKIP_ARMHF=1 leaves the armhf build out (a quick run by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test --armhf
# The layer order of src/ (ARCHITECTURE.md): fails on any include that points up.
python3 tools/check_layers.py
sanitized=build/test
release=build/release-test
armhf=build/armhf-test
jobs="$(nproc)"
# Repeated runs on one machine reuse compiled objects where ccache is there.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_LOCK_ORDER_CHECK=ON >/dev/null
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
fuzz=build/fuzz
cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
targets="sanitized release fuzz"
if [ "${ZV_SKIP_ARMHF:-}" != 1 ]; then
  bash scripts/armhf-root.sh
  cmake -S . -B "$armhf" -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake -DCMAKE_BUILD_TYPE=Release \
    -DZV_BENCH=OFF >/dev/null
  targets="$targets armhf"
fi

# The builds draw on one pool of $jobs compile jobs: the outer make's job
# server is inherited by the make that each "cmake --build" runs.
make -s -j "$jobs" -f - $targets <<EOF
sanitized: ; +@cmake --build "$sanitized"
release: ; +@cmake --build "$release"
fuzz: ; +@cmake --build "$fuzz" --target fuzz_targets
armhf: ; +@cmake --build "$armhf"
.PHONY: sanitized release fuzz armhf
EOF

# Independent IGC and NMEA readers from the npm registry for the logger and
# configuration tests of both builds (they look in build/npm); they skip when
# they cannot be had.
if command -v npm >/dev/null 2>&1 && { [ ! -d build/npm/node_modules/igc-parser ] || [ ! -d build/npm/node_modules/nmea-simple ]; }; then
  timeout 120 npm install --silent --no-audit --no-fund --prefix build/npm igc-parser nmea-simple >/dev/null 2>&1 || true
fi

# Leaks are looked for: the program runs for hours on a reader with 256 MB.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The two test runs go side by side, each into its own log, shown in turn.
# The screen tour's legibility verdict is strict in both: the same pending
# list holds for the sanitized build and the optimised one.
(cd "$sanitized" && ctest --output-on-failure --output-junit "$PWD/ctest-junit.xml" -j "$jobs" "$@" >ctest.log 2>&1) &
sanitized_pid=$!
(cd "$release" && ctest --output-on-failure --output-junit "$PWD/ctest-junit.xml" -j "$jobs" "$@" >ctest.log 2>&1) &
release_pid=$!
sanitized_rc=0
wait "$sanitized_pid" || sanitized_rc=$?
release_rc=0
wait "$release_pid" || release_rc=$?

# The emulated suite after the native ones: their tests that pace on the
# wall clock then do not share the machine with the emulator.
armhf_rc=0
oldkernel_rc=0
builds=("$sanitized" "$release")
if [ "${ZV_SKIP_ARMHF:-}" != 1 ]; then
  (cd "$armhf" && ctest --output-on-failure --output-junit "$PWD/ctest-junit.xml" -j "$jobs" "$@" >ctest.log 2>&1) || armhf_rc=$?
  builds+=("$armhf")
  # The Mini, Touch and Glo run Linux 2.6.35: the TCP server and port tests
  # and the program's own runs (Fly with NMEA over TCP) once more with every
  # call of tests/oldkernel/calls-after-2.6.35.txt answering ENOSYS. The
  # refusal is preloaded into the emulated processes only (QEMU_SET_ENV),
  # as qemu-user serves the old calls with the machine's new ones.
  calls="$PWD/tests/oldkernel/calls-after-2.6.35.txt"
  (cd "$armhf" && QEMU_SET_ENV="LD_PRELOAD=$PWD/tests/liboldkernel.so,ZV_OLD_KERNEL_CALLS=$calls" \
    ctest --output-on-failure -j "$jobs" -R '^(OldKernel|SocketPorts|SocketClose|Reconnect|SerialPort|ProgramRun)\.' \
    "$@" >oldkernel.log 2>&1) || oldkernel_rc=$?
  # What ships: the package built, unpacked into an empty folder and mounted
  # at /opt/ZEVARO in a namespace of its own with the machine's system
  # programs masked (a device command that escaped its refusal finds none,
  # and a reboot there ends only the namespace), one session of its program
  # run on its own loader and libraries, the calls after 2.6.35 refused.
  bash scripts/ereader-package.sh >/dev/null
  unpacked="$(mktemp -d)"
  tar -C "$unpacked" -xzf build/zevaro-ereader-armhf.tar.gz
  (cd "$armhf" && ZV_PACKAGE_PROGRAM=/opt/ZEVARO/bin/zevaro \
    QEMU_SET_ENV="LD_PRELOAD=$PWD/tests/liboldkernel.so,ZV_OLD_KERNEL_CALLS=$calls" \
    unshare --user --map-root-user --mount --pid --fork sh -c "
      mount -t tmpfs none /opt && mkdir /opt/ZEVARO && mount --bind '$unpacked/opt/ZEVARO' /opt/ZEVARO &&
      mount -t tmpfs none /usr/sbin && { [ -L /sbin ] || mount -t tmpfs none /sbin; } && exec ctest --output-on-failure -R '^PackageSession\.'" \
    >>oldkernel.log 2>&1) || oldkernel_rc=$?
  rm -rf "$unpacked"
fi

# The fuzz targets last, on a quiet machine: each a few seconds, side by
# side; a crash, leak, hang or broken contract fails the run, its input kept
# in build/fuzz/findings/<target>/.
fuzz_rc=0
bash scripts/fuzz.sh --ci --no-build >"$fuzz/fuzz.log" 2>&1 || fuzz_rc=$?

for build in "${builds[@]}"; do
  echo "==== tests of $build"
  cat "$build/ctest.log"
done
echo "==== fuzz targets ($fuzz)"
cat "$fuzz/fuzz.log"
if [ "${ZV_SKIP_ARMHF:-}" != 1 ]; then
  echo "==== tests of $armhf and the package on a 2.6.35 kernel's calls"
  cat "$armhf/oldkernel.log"
fi
# The failed tests of each build once more, last, where a shortened log
# still shows them.
for build in "${builds[@]}"; do
  if grep -q "tests FAILED:" "$build/ctest.log"; then
    echo "==== failed in $build"
    sed -n '/tests FAILED:/,$p' "$build/ctest.log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
  fi
done
# How many tests skipped, and why, loudly: a skipped test is no green test.
if [ -d ../shared/data ]; then
  echo "==== real data for the tests: ../shared/data (the whole set)"
else
  echo "==== real data for the tests: ONLY tests/data/shared (../shared/data is absent: its GPL and non-commercial files are not there)"
fi
for build in "${builds[@]}"; do
  python3 tools/test_skips.py "$build" "$build/ctest-junit.xml"
  python3 tools/tour_summary.py "$build"
done
echo "==== $sanitized (Debug, sanitizers): $([ "$sanitized_rc" -eq 0 ] && echo passed || echo "FAILED ($sanitized_rc)")"
echo "==== $release (Release): $([ "$release_rc" -eq 0 ] && echo passed || echo "FAILED ($release_rc)")"
echo "==== $fuzz (fuzz targets): $([ "$fuzz_rc" -eq 0 ] && echo passed || echo "FAILED: inputs in $fuzz/findings/")"
if [ "${ZV_SKIP_ARMHF:-}" != 1 ]; then
  echo "==== $armhf (Release, 32-bit ARM under qemu-user): $([ "$armhf_rc" -eq 0 ] && echo passed || echo "FAILED ($armhf_rc)")"
  echo "==== $armhf with the calls after 2.6.35 refused: $([ "$oldkernel_rc" -eq 0 ] && echo passed || echo "FAILED ($oldkernel_rc)")"
fi
[ "$sanitized_rc" -eq 0 ] && [ "$release_rc" -eq 0 ] && [ "$armhf_rc" -eq 0 ] && [ "$oldkernel_rc" -eq 0 ] &&
  [ "$fuzz_rc" -eq 0 ]
