#!/usr/bin/env bash
# Writes the distance and bearing table the flight computer tests read (the
# glider against a waypoint, both ways, and the predicted position ahead), from
# GeographicLib's GeodSolve (Debian package geographiclib-tools).
# Usage: tools/make_calc_reference.sh [output folder]
set -euo pipefail
out=${1:-"$(dirname "$0")/../tests/data/calc"}
mkdir -p "$out"
command -v GeodSolve >/dev/null || { echo "GeodSolve not found (apt-get install geographiclib-tools)"; exit 1; }

# glider lat lon, waypoint lat lon: glider-sized legs in every direction, the
# date line, the southern hemisphere, high latitudes, a few metres.
legs() {
  cat <<'LEGS'
46.376 8.032 46.512 8.231
46.376 8.032 46.376 9.500
46.376 8.032 45.100 8.032
-33.900 151.200 -34.700 150.100
65.500 -18.200 66.100 -16.900
78.200 15.600 78.900 11.000
0.010 -0.020 -0.030 0.040
-16.500 179.950 -16.400 -179.900
51.000 10.000 51.0004 10.0006
44.800 6.500 47.300 11.900
LEGS
}

{
  echo "# glider lat lon, waypoint lat lon, distance (m), bearing glider->waypoint, bearing waypoint->glider; WGS84, GeodSolve -i -p 6"
  legs | while read -r glat glon wlat wlon; do
    read -r azi _ s < <(echo "$glat $glon $wlat $wlon" | GeodSolve -i -p 6)
    read -r back _ _ < <(echo "$wlat $wlon $glat $glon" | GeodSolve -i -p 6)
    echo "$glat $glon $wlat $wlon $s $azi $back"
  done
} > "$out/geodesic_legs.txt"

# lat lon track distance: positions predicted ahead on the track.
{
  echo "# lat lon track distance(m) lat2 lon2; WGS84, GeodSolve -p 6"
  cat <<'AHEAD' |
46.376 8.032 0 1200
46.376 8.032 135 1800
-33.900 151.200 270 3000
65.500 -18.200 45 900
-16.500 179.990 90 2500
AHEAD
  while read -r lat lon azi s; do
    read -r lat2 lon2 _ < <(echo "$lat $lon $azi $s" | GeodSolve -p 6)
    echo "$lat $lon $azi $s $lat2 $lon2"
  done
} > "$out/geodesic_ahead.txt"
echo "written: $out/geodesic_legs.txt $out/geodesic_ahead.txt"
