#!/usr/bin/env bash
# Builds the program and runs it in simulator mode on the emulated screen for
# a bounded time (ZEVARO_RUN_SECONDS, default 120) or until Ctrl-C. User data
# goes to ./run/data (the demo region of data/demo is copied in where missing),
# the screen's PNGs to ./run/screen; the system data is
# <build>/share. Commands meant for the e-reader (reboot, power-off) are only
# logged. Extra arguments go to zevaro ("-help" prints the help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zevaro

run=${ZEVARO_RUN_DIR:-$PWD/run}
mkdir -p "$run/data" "$run/screen"
# The demo region (data/demo): only the files the user data lacks, so a
# user's own files and settings are never replaced.
(cd data/demo && find . -type f) | while read -r f; do
  [ -e "$run/data/$f" ] || install -D -m 644 "data/demo/$f" "$run/data/$f"
done
rm -f "$run"/screen/update-*.png
touch_fifo="$run/touch"
[ -p "$touch_fifo" ] || { rm -f "$touch_fifo"; mkfifo "$touch_fifo"; }
# Keep the FIFO open for writing, so the program never reads its end.
exec 3<>"$touch_fifo"

# A new install shows its info pages once, after the start screen.
info_pages=1
cmp -s -n 4 "$run/data/_Configuration/LASTINFO.TXT" "$build/share/_System/CREDITS.TXT" && info_pages=0

export ZEVARO_DATA="$run/data" ZEVARO_SHARE="$PWD/$build/share"
export ZEVARO_SCREEN=emulated ZEVARO_SCREEN_DIR="$run/screen"
export ZEVARO_KEY_DEVICE= ZEVARO_TOUCH_DEVICE="$touch_fifo"
export ZEVARO_SIM_SPEED=${ZEVARO_SIM_SPEED:-30} ZEVARO_SIM_TURN=${ZEVARO_SIM_TURN:-2} ZEVARO_SIM_ALTITUDE=${ZEVARO_SIM_ALTITUDE:-1200}

"$build/zevaro" "$@" 3>&- &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' INT TERM
if [ "$#" -eq 0 ]; then
  sleep 2
  # Simulator: the right button of the start screen's bottom row (600x800).
  python3 tools/zevaro_tap.py "$touch_fifo" 450 775 || true
  if [ "$info_pages" -eq 1 ]; then
    sleep 2
    python3 tools/zevaro_tap.py "$touch_fifo" 494 92 || true  # Close
  fi
  echo "zevaro runs (pid $pid); screen PNGs in $run/screen; Ctrl-C ends it"
  for _ in $(seq "${ZEVARO_RUN_SECONDS:-120}"); do
    kill -0 $pid 2>/dev/null || break
    sleep 1
  done
  kill -TERM $pid 2>/dev/null || true
fi
status=0
wait $pid || status=$?
# 111 is the program's normal exit status.
[ "$status" -eq 111 ] || exit "$status"
