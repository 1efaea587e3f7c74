#!/usr/bin/env bash
# Writes the team-code table the flight computer tests read: the glider's own
# code from a reference waypoint, and the partner's bearing, range and
# position from the partner's code, with GeographicLib's GeodSolve (Debian
# package geographiclib-tools) for the geodesics and awk for the codes.
# Usage: tools/make_teamcode_reference.sh [output folder]
set -euo pipefail
out=${1:-"$(dirname "$0")/../tests/data/calc"}
mkdir -p "$out"
command -v GeodSolve >/dev/null || { echo "GeodSolve not found (apt-get install geographiclib-tools)"; exit 1; }

# reference lat lon, glider lat lon, partner code
cases() {
  cat <<'CASES'
46.376 8.032 46.512 8.231 B81F
46.376 8.032 45.100 8.032 I04J
-33.900 151.200 -34.700 150.100 Q52C
65.500 -18.200 66.100 -16.900 1A07
0.010 -0.020 -0.030 0.040 ZZ1
-16.500 179.950 -16.400 -179.900 9I100
51.000 10.000 51.0004 10.0006 A0
44.800 6.500 45.300 7.900 ZZZZZ
CASES
}

{
  echo "# ref lat lon, glider lat lon, partner code, own code (5), own distance (m), own bearing, partner bearing, partner range (m), partner lat lon; WGS84, GeodSolve -p 9"
  cases | while read -r rlat rlon glat glon code; do
    read -r azi _ s < <(echo "$rlat $rlon $glat $glon" | GeodSolve -i -p 9)
    read -r own mbear mdist < <(awk -v azi="$azi" -v s="$s" -v code="$code" '
      function b36(n, min,   out, d) {
        out = ""
        do { d = n % 36; out = substr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", d + 1, 1) out; n = int(n / 36) } while (n > 0)
        while (length(out) < min) out = "0" out
        return out
      }
      function val(t, n,   v, i, c, k) {
        v = 0
        for (i = 1; i <= n && i <= length(t); i++) {
          c = substr(t, i, 1); k = index("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", c)
          v = v * 36 + (k > 0 ? k - 1 : 0)
        }
        return v
      }
      BEGIN {
        pi = atan2(0, -1); r = pi / 180
        if (azi < 0) azi += 360
        own = substr(b36(int(azi * 1296 / 360), 2) b36(int(s / 100), 0), 1, 5)
        mb = val(code, 2) * 360 / 1296
        md = val(substr(code, 3), 3) * 100
        n = s * cos(azi * r) - md * cos(mb * r)
        e = s * sin(azi * r) - md * sin(mb * r)
        d = sqrt(n * n + e * e)
        b = atan2(e, n) / r; if (b < 0) b += 360
        b = b > 180 ? b - 180 : b + 180
        printf "%s %.9f %.6f\n", own, b, d
      }')
    read -r mlat mlon _ < <(echo "$glat $glon $mbear $mdist" | GeodSolve -p 9)
    echo "$rlat $rlon $glat $glon $code $own $s $azi $mbear $mdist $mlat $mlon"
  done
} > "$out/teamcode_positions.txt"
