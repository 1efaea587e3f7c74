#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, with clang and libFuzzer, in build/fuzz)
# and runs them, side by side, over their seed corpora and what they find.
#
#   scripts/fuzz.sh [--ci] [--time SECONDS] [--jobs N] [--no-build] [target...]
#
# By hand (a campaign): each target runs --time seconds (default 300), --jobs
# at a time (default 4), and keeps what it finds in build/fuzz/corpus/<target>,
# the next campaign's start; the corpus is minimised afterwards, and so is
# every crash found.
# --ci (scripts/test.sh): each target runs a few seconds (default 8), all at
# once, over its seeds and inputs new to this run only.
# Either way a crash, leak, timeout or broken contract fails the run, its input
# saved in build/fuzz/findings/<target>/ (named on the output; reproduce with
# build/fuzz/fuzz/<target> <file>). No target given: all of them.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=0
seconds=""
jobs=4
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) ci=1 ;;
    --time) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    --no-build) build=0 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
if [ "$ci" = 1 ]; then
  seconds="${seconds:-8}"
  jobs="$(nproc)"
else
  seconds="${seconds:-300}"
fi

out=build/fuzz
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
if [ "$build" = 1 ]; then
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
  cmake --build "$out" --target fuzz_targets -j "$(nproc)"
fi
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^zv_fuzz_target(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi

rm -rf "$out/seeds"
python3 fuzz/seed_corpus.py "$out/seeds"
# The sanitizers stop at the first fault; libFuzzer saves the input that made it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1"

run_one() {
  local target="$1" corpus="$2" log="$3"
  local findings="$out/findings/$target"
  # A run by the tests shows only what it found itself.
  [ "$ci" = 1 ] && rm -rf "$findings"
  mkdir -p "$findings" "$corpus"
  # The target's dictionary, else its family's (fuzz_task for fuzz_task_cup).
  local dict=() name="$target"
  while [ -n "$name" ] && [ ! -f "fuzz/dict/$name.dict" ]; do
    case "$name" in *_*) name="${name%_*}" ;; *) name="" ;; esac
  done
  [ -n "$name" ] && dict=("-dict=fuzz/dict/$name.dict")
  # Text inputs of at most 1 KiB, a reader's faults show in its first lines
  # and a short input runs quickly; binary files as long as their seeds (4 KiB).
  # An input that takes 10 s in a campaign is a hang, and 2 GB is more than
  # any reader may take. The tests' run shares a loaded machine with the
  # sanitized builds: there an input must take 60 s to count as a hang (a
  # slow unit is reported, and fails the run, only then too).
  local length=1024 timeout=10
  [ "$ci" = 1 ] && timeout=60
  case "$target" in fuzz_shapefile|fuzz_topology|fuzz_terrain|fuzz_png|fuzz_zip|fuzz_igc_*) length=4096 ;; esac
  "$out/fuzz/$target" -max_total_time="$seconds" -max_len="$length" -timeout="$timeout" -report_slow_units="$timeout" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "$out/seeds/$target" \
    >"$log" 2>&1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
names=()
for target in "${targets[@]}"; do
  # A bounded number at a time: wait for the oldest when all are running.
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || true
    pids=("${pids[@]:1}")
  fi
  if [ "$ci" = 1 ]; then
    corpus="$work/corpus-$target"
  else
    corpus="$out/corpus/$target"
  fi
  run_one "$target" "$corpus" "$work/$target.log" &
  pids+=($!)
  names+=("$target")
done
wait || true

failed=0
for target in "${names[@]}"; do
  log="$work/$target.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate=$(( ${runs:-0} / seconds ))
  if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |broken contract|ALARM: working on the last Unit|==[0-9]+== ERROR: libFuzzer)' "$log" ||
     grep -q "Test unit written to" "$log"; then
    failed=1
    echo "==== $target FAILED ($rate runs/s):"
    # The fault and the program's own frames, not libFuzzer's or the C library's.
    grep -E 'ERROR|SUMMARY|broken contract|Test unit written to|#[0-9]+ 0x[0-9a-f]+ in ' "$log" |
      grep -vE ' in (fuzzer::|__sanitizer|__interceptor|__libc|__pthread|_start|main |raise|abort |__asan|__ubsan)' |
      head -16
  else
    echo "==== $target: ${runs:-0} runs, $rate runs/s"
  fi
  cp "$log" "$out/findings/$target/last.log"
done

if [ "$ci" = 0 ]; then
  # What a campaign leaves: the smallest corpus that covers as much, and each
  # crash cut to the smallest input that still crashes the same way.
  for target in "${names[@]}"; do
    corpus="$out/corpus/$target"
    merged="$work/merged-$target"
    mkdir -p "$merged"
    if "$out/fuzz/$target" -merge=1 "$merged" "$corpus" >/dev/null 2>&1; then
      rm -rf "$corpus" && mv "$merged" "$corpus"
    fi
    for crash in "$out/findings/$target"/crash-* "$out/findings/$target"/leak-* "$out/findings/$target"/timeout-*; do
      [ -f "$crash" ] || continue
      case "$crash" in *.min) continue ;; esac
      "$out/fuzz/$target" -minimize_crash=1 -max_total_time=60 -exact_artifact_path="$crash.min" "$crash" \
        >/dev/null 2>&1 || true
      [ -f "$crash.min" ] && echo "minimised: $crash.min ($(stat -c %s "$crash.min") bytes)"
    done
  done
fi

if [ "$failed" = 1 ]; then
  echo "==== fuzzing FAILED: the inputs are in $out/findings/<target>/ (run build/fuzz/fuzz/<target> <input>)"
  exit 1
fi
echo "==== fuzzing passed (${#names[@]} targets, $seconds s each)"
