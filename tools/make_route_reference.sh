#!/usr/bin/env bash
# Writes the reference tables and fixtures of the route optimiser and the
# task file tests:
#   tm_grid.txt  grid positions of points round a task area's middle from
#                GeographicLib's TransverseMercatorProj (geographiclib-tools):
#                exact on WGS84, the series on the 6371 km sphere; northings
#                from the origin's parallel, k0 = 1
#   gpx/*.gpx    routes of 2, 50 and 51 points in GPX 1.0 and 1.1, made by
#                gpsbabel from a CSV of waypoints (-x transform,rte=wpt),
#                and the closed 709 km triangle of the shared SeeYou file
# Usage: tools/make_route_reference.sh [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=${1:-"$here/../tests/data/calc"}
mkdir -p "$out/gpx"
command -v TransverseMercatorProj >/dev/null || { echo "TransverseMercatorProj not found (apt-get install geographiclib-tools)"; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel not found (apt-get install gpsbabel)"; exit 1; }

# The origin: the middle of a task area in the Alps.
lat0=46.2
lon0=8.3
points() {
  for dlat in -0.4 -0.2 0 0.15 0.4; do
    for dlon in -0.6 -0.25 0 0.3 0.6; do
      awk -v a="$lat0" -v b="$lon0" -v x="$dlat" -v y="$dlon" 'BEGIN { printf "%.6f %.6f\n", a + x, b + y }'
    done
  done
}
grid() {  # model flags...
  local model=$1; shift
  local y0
  y0=$(echo "$lat0 $lon0" | TransverseMercatorProj "$@" -l "$lon0" -k 1 -p 6 | awk '{ print $2 }')
  points | while read -r lat lon; do
    echo "$lat $lon" | TransverseMercatorProj "$@" -l "$lon0" -k 1 -p 6 |
      awk -v m="$model" -v la="$lat" -v lo="$lon" -v y0="$y0" '{ printf "%s %s %s %.6f %.6f\n", m, la, lo, $1, $2 - y0 }'
  done
}
{
  echo "# origin $lat0 $lon0"
  echo "# model lat lon easting northing (m), TransverseMercatorProj -l $lon0 -k 1; northing less the origin's"
  grid wgs84
  grid sphere -s -e 6371000 0
} > "$out/tm_grid.txt"

# Routes: n waypoints 0.05 degrees apart eastwards, named P01, P02, ...
route() {  # n version
  local n=$1 version=$2 csv
  csv=$(mktemp)
  for i in $(seq 1 "$n"); do
    awk -v i="$i" 'BEGIN { printf "%.5f,%.5f,P%02d,Point %d,%d\n", 46.0 + (i % 2) * 0.02, 7.0 + i * 0.05, i, i, 500 + i }'
  done > "$csv"
  gpsbabel -i unicsv,fields=lat+lon+name+desc+alt -f "$csv" -x transform,rte=wpt,del \
    -o gpx,gpxver="$version" -F "$out/gpx/route_${n}_v${version/./}.gpx"
  rm -f "$csv"
}
for n in 2 50 51; do
  route "$n" 1.0
  route "$n" 1.1
done

# The closed 709 km triangle of the shared SeeYou file as a GPX route, its
# start repeated as the finish, positions from the file's minutes.
triangle() {
  local csv
  csv=$(mktemp)
  printf '%s\n' \
    "50 46.725 6 14.618 Aachen Stolberg TV 287" \
    "49 10.471 6 45.292 Wendepunkt 280" \
    "49 46.595 9 43.634 Helmstadter Berg 347" \
    "50 59.067 6 16.562 Linnich Station 61" \
    "50 46.725 6 14.618 Aachen Stolberg TV 287" |
    awk '{ name = $5; for (i = 6; i < NF; ++i) name = name " " $i
           printf "%.7f,%.7f,%s,%d\n", $1 + $2 / 60, $3 + $4 / 60, name, $NF }' > "$csv"
  gpsbabel -i unicsv,fields=lat+lon+name+alt -f "$csv" -x transform,rte=wpt,del \
    -o gpx,gpxver=1.1 -F "$out/gpx/triangle_709km.gpx"
  rm -f "$csv"
}
triangle
