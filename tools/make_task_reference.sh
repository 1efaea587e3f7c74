#!/usr/bin/env bash
# Writes the reference tables of the task engine tests from GeographicLib's
# GeodSolve (Debian package geographiclib-tools):
#   task_zone_points.txt  positions at a bearing and distance from the three
#                         waypoints of the zone tests (GeodSolve -d)
#   task_replay_times.txt the fix times at which two recorded flights start,
#                         turn and finish their declared tasks for the zone
#                         sizes below, found from each fix's distances and
#                         bearings to the task's waypoints (GeodSolve -i)
# Usage: tools/make_task_reference.sh [output folder] [shared data folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=${1:-"$here/../tests/data/calc"}
shared=${2:-"$here/../../shared/data"}
mkdir -p "$out"
command -v GeodSolve >/dev/null || { echo "GeodSolve not found (apt-get install geographiclib-tools)"; exit 1; }

# The zone tests' waypoints: A the start, B the turnpoint 0.4 degrees north,
# C the finish 0.6 degrees east of B.
point() {
  case $1 in
    A) echo "46.0 8.0" ;;
    B) echo "46.4 8.0" ;;
    C) echo "46.4 8.6" ;;
  esac
}
{
  echo "# point:azimuth:distance(m) lat lon; from the point along the azimuth, WGS84, GeodSolve -d -p 9"
  echo "# leg:from:to distance(m) azimuth at from, azimuth at to; GeodSolve -i -p 9"
  cat <<'ZONES' |
A 90 2000
A 90 3500
A 180 1000
A 0 1000
A 0 3000
A 180 3500
A 260 2000
A 280 2000
A 180 2000
A 220 2000
A 230 2000
A 0 2000
B 123 900
B 123 1100
B 315 4000
B 355 4000
B 5 4000
B 315 5500
B 135 1000
B 135 400
B 135 600
B 315 5000
B 350 5000
B 10 5000
B 315 11000
B 180 2000
B 45 2000
B 90 2000
B 250 2000
B 10 1900
B 10 2100
B 300 4000
B 30 4000
B 90 4000
B 300 5200
B 200 1900
B 200 2100
B 200 50
B 77 2900
B 77 3100
C 200 900
C 200 1100
C 270 500
C 90 500
C 270 1500
C 0 2500
C 90 1500
C 270 1000
C 80 1000
C 10 1000
ZONES
  while read -r name azi s; do
    read -r lat lon < <(point "$name")
    read -r lat2 lon2 _ < <(echo "$lat $lon $azi $s" | GeodSolve -p 9)
    echo "$name:$azi:$s $lat2 $lon2"
  done
  # The legs between the waypoints: distance and the bearings at both ends.
  for leg in "A B" "B C" "A C"; do
    read -r from to <<<"$leg"
    read -r lat1 lon1 < <(point "$from")
    read -r lat2 lon2 < <(point "$to")
    read -r azi1 azi2 s < <(echo "$lat1 $lon1 $lat2 $lon2" | GeodSolve -i -p 9)
    echo "leg:$from:$to $s $azi1 $azi2"
  done
} > "$out/task_zone_points.txt"

# One flight against its task: the start line (the line through the start
# across the first leg, half length start_r), circles of tp_r at the
# turnpoints, a finish circle of finish_r; restarts within an hour while
# flying to the first turnpoint; a fix counts only when its time advances.
# Arguments: IGC file, tag, start_r, tp_r, finish_r, then the waypoints
# "lat lon" of start, turnpoints, finish.
replay() {
  local igc=$1 tag=$2 start_r=$3 tp_r=$4 finish_r=$5
  shift 5
  local pts=("$@") n=$#
  local fixes dists
  fixes=$(mktemp)
  dists=$(mktemp)
  grep '^B' "$igc" | awk '{
      t = substr($0, 2, 6);
      lat = substr($0, 8, 2) + substr($0, 10, 5) / 60000; if (substr($0, 15, 1) == "S") lat = -lat;
      lon = substr($0, 16, 3) + substr($0, 19, 5) / 60000; if (substr($0, 24, 1) == "W") lon = -lon;
      printf "%s %.7f %.7f\n", t, lat, lon }' > "$fixes"
  # The start's outbound bearing: from the first turnpoint back to the
  # start, turned round (as the task refresh derives it).
  local ob
  ob=$(echo "${pts[1]} ${pts[0]}" | GeodSolve -i -p 9 | awk '{ a = $1 + 180; if (a >= 360) a -= 360; print a }')
  local cols=()
  for ((i = 0; i < n; i++)); do
    awk -v p="${pts[$i]}" '{ print $2, $3, p }' "$fixes" | GeodSolve -i -p 3 | awk '{ print $3, $1 }' > "$dists.$i"
    cols+=("$dists.$i")
  done
  paste -d' ' "$fixes" "${cols[@]}" | awk -v ob="$ob" -v sr="$start_r" -v tr="$tp_r" -v fr="$finish_r" \
      -v n="$n" -v tag="$tag" '
    function secs(h) { return substr(h, 1, 2) * 3600 + substr(h, 3, 2) * 60 + substr(h, 5, 2) }
    function fold(a) { while (a > 180) a -= 360; while (a < -180) a += 360; return a }
    function near(d, r) { if (d - r < 1 && r - d < 1) edges = edges " " $1 }
    BEGIN { active = 0; last = 0; start = -1; prev = -1; edges = "" }
    {
      t = secs($1); if (t <= prev) next; prev = t
      d0 = $4; b0 = $5
      if (active == 0 || (active == 1 && t - start < 3600)) {
        inrange = d0 < sr; near(d0, sr)
        if (!inrange) last = 0
        a = fold(b0 - ob)
        inside = inrange && a >= -90 && a <= 90
        crossed = last && !inside
        last = inside
        if (crossed) { start = t; starttime = $1; if (active == 0) { active = 1; next } }
        if (active == 0) next
      }
      if (active >= 1 && active <= n - 2) {
        d = $(4 + 2 * active); near(d, tr)
        if (d < tr) { hit[active] = $1; active++ }
      } else if (active == n - 1) {
        d = $(4 + 2 * (n - 1)); near(d, fr)
        if (d < fr) { hit[active] = $1; active++ }
      }
    }
    END {
      print tag, "start", (start < 0 ? "none" : starttime)
      for (k = 1; k < n; k++) print tag, (k == n - 1 ? "finish" : "tp" k), (k in hit ? hit[k] : "none")
      if (edges != "") print "# " tag ": fixes within 1 m of a zone edge:" edges
    }'
  # The task distance: the sum of the legs between the waypoints.
  local total=0
  for ((i = 1; i < n; i++)); do
    total=$(echo "${pts[$((i - 1))]} ${pts[$i]}" | GeodSolve -i -p 3 | awk -v s="$total" '{ printf "%.3f", s + $3 }')
  done
  echo "$tag distance $total"
  rm -f "$fixes" "$dists" "$dists".*
}

{
  echo "# tag event fix time (HHMMSS UTC) or distance (m); zones: start line half length, turnpoint"
  echo "# circle, finish circle radius (m) as the arguments of replay() in tools/make_task_reference.sh"
  echo "# 654G6NG1: 5000 500 1000; 27GLQKF3: 5000 500 1000"
  replay "$shared/igc/igcparser__654G6NG1.IGC" 654G6NG1 5000 500 1000 \
    "50.8230500 6.1863833" "49.0522167 7.9563833" "50.6302833 10.1586167" "50.8230500 6.1863833"
  replay "$shared/igc/gpsbabel__27GLQKF3.igc" 27GLQKF3 5000 500 1000 \
    "43.8350000 -80.4366500" "43.1636000 -81.4105500" "44.1569500 -81.0630333" "43.8747000 -80.2866667" \
    "43.8350000 -80.4366500"
} > "$out/task_replay_times.txt"
echo "written: $out/task_zone_points.txt $out/task_replay_times.txt"
