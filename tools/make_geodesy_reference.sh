#!/usr/bin/env bash
# Writes the geodesic reference tables the math tests read, from
# GeographicLib's own command-line tools (Debian package geographiclib-tools).
# Usage: tools/make_geodesy_reference.sh [output folder]
set -euo pipefail
out=${1:-"$(dirname "$0")/../tests/data/math"}
mkdir -p "$out"
command -v GeodSolve >/dev/null || { echo "GeodSolve not found (apt-get install geographiclib-tools)"; exit 1; }

# Fixed pairs that stress the solver (poles, equator, date line, antipodes),
# then random ones from a fixed seed so the table is reproducible.
pairs() {
  cat <<'FIXED'
0 0 0 0
0 0 0 1
0 0 0 179.5
0 0 0.5 179.7
0 0 0 180
90 0 -90 0
89.9 10 89.9 -170
-45 -179.9 -45 179.9
46.5 7.5 46.5001 7.5001
51.4779 -0.0015 40.6398 -73.7789
-33.9 151.2 37.6 -122.4
30 0 -30 179.99
FIXED
  awk 'BEGIN { srand(20261221);
    for (i = 0; i < 300; i++) {
      lat1 = (rand() * 180) - 90; lon1 = (rand() * 360) - 180;
      # a third of the pairs are glider-sized hops, the rest span the globe
      if (i % 3 == 0) { lat2 = lat1 + (rand() - 0.5) * 4; lon2 = lon1 + (rand() - 0.5) * 4;
        if (lat2 > 90) lat2 = 90; if (lat2 < -90) lat2 = -90;
        if (lon2 > 180) lon2 -= 360; if (lon2 < -180) lon2 += 360; }
      else { lat2 = (rand() * 180) - 90; lon2 = (rand() * 360) - 180; }
      printf "%.9f %.9f %.9f %.9f\n", lat1, lon1, lat2, lon2 } }'
}

{
  echo "# lat1 lon1 lat2 lon2 s12(m) azi1(deg), WGS84, from GeodSolve -i -p 6"
  pairs | while read -r lat1 lon1 lat2 lon2; do
    read -r azi1 _azi2 s12 < <(echo "$lat1 $lon1 $lat2 $lon2" | GeodSolve -i -p 6)
    echo "$lat1 $lon1 $lat2 $lon2 $s12 $azi1"
  done
} > "$out/geodesic_inverse.txt"

{
  echo "# lat1 lon1 azi1 s12(m) lat2 lon2, WGS84, from GeodSolve -p 6"
  awk 'BEGIN { srand(777);
    for (i = 0; i < 200; i++) {
      lat1 = (rand() * 178) - 89; lon1 = (rand() * 360) - 180; azi = rand() * 360;
      s = (i % 2 == 0) ? rand() * 500000 : rand() * 19000000;
      printf "%.9f %.9f %.9f %.4f\n", lat1, lon1, azi, s } }' |
  while read -r lat1 lon1 azi s12; do
    read -r lat2 lon2 _azi2 < <(echo "$lat1 $lon1 $azi $s12" | GeodSolve -p 6)
    echo "$lat1 $lon1 $azi $s12 $lat2 $lon2"
  done
} > "$out/geodesic_direct.txt"
echo "written: $out/geodesic_inverse.txt $out/geodesic_direct.txt"
