#!/usr/bin/env bash
# Writes the UTM reference table the math tests read, from GeographicLib's
# GeoConvert (Debian package geographiclib-tools). Each point is converted in
# the zone of plain 6-degree strips (no Norway or Svalbard exceptions).
# Usage: tools/make_utm_reference.sh [output folder]
set -euo pipefail
out=${1:-"$(dirname "$0")/../tests/data/math"}
mkdir -p "$out"
command -v GeoConvert >/dev/null || { echo "GeoConvert not found (apt-get install geographiclib-tools)"; exit 1; }
{
  echo "# lat lon zone hemisphere(n/s) easting northing, WGS84, from GeoConvert -u -z zone -p 3"
  awk 'BEGIN { srand(4242);
    print "0.5 9.0"; print "-33.9 18.4"; print "46.2 6.1"; print "83.9 -179.9"; print "-79.9 179.9";
    print "60.1 5.1"; print "0.0001 -0.0001"; print "-0.0001 0.0001";
    for (i = 0; i < 150; i++) printf "%.7f %.7f\n", rand() * 164 - 80, rand() * 359.8 - 179.9 }' |
  while read -r lat lon; do
    zone=$(awk -v l="$lon" 'BEGIN { z = (l <= 0) ? int(l / 6) + 30 : int(l / 6) + 31; if (z < 1) z = 1; if (z > 60) z = 60; print z }')
    read -r zh e n < <(echo "$lat $lon" | GeoConvert -u -z "$zone" -p 3)
    echo "$lat $lon $zone ${zh: -1} $e $n"
  done
} > "$out/utm.txt"
echo "written: $out/utm.txt"
