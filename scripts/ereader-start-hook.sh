#!/bin/sh
# ZEVARO's start hook on the e-reader, shipped as /opt/ZEVARO/start-hook.sh.
# The device's start-up script calls it on the line before the one that
# starts the reading software:
#   [ -x /opt/ZEVARO/start-hook.sh ] && /opt/ZEVARO/start-hook.sh && exit 0
# The program hands the device back by leaving the marker kobo/start_nickel
# in its data folder and rebooting. With the marker there, the hook removes
# it (the next start is ZEVARO's again) and answers 1: the start-up goes on
# to the reading software. Otherwise it starts ZEVARO beside it and answers
# 0: the start-up script ends there, the reading software stays off.
# ZEVARO_DATA names the data folder as it does for the program.
data="${ZEVARO_DATA:-/mnt/onboard/ZEVARO}"
data="${data%/}"
marker="$data/kobo/start_nickel"
case "$0" in
  */*) here="${0%/*}" ;;
  *) here=. ;;
esac
PATH="$PATH:/sbin:/usr/sbin:/bin:/usr/bin"

if [ -e "$marker" ]; then
  rm -f "$marker"
  exit 1
fi
[ -x "$here/zevaro" ] || exit 1

# In the background, so that the start-up script ends and the system serves
# the program's reboot or power-off at once; immune to the hang-up its end
# may send.
(
  trap '' HUP
  "$here/zevaro"
  status=$?
  # The program's ends (111, 222) and its power-off program's (0) asked for
  # the reboot or the power-off themselves. Any other end is a crash: back
  # to the reading software rather than a frozen screen.
  case "$status" in
    0 | 111 | 222) exit 0 ;;
  esac
  mkdir -p "$data/kobo" && : >"$marker"
  reboot
) </dev/null >/dev/null 2>&1 &
exit 0
