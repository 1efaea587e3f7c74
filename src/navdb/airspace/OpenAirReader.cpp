// The OpenAir airspace text format.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "lib/ExtractFrequency.h"
#include "lib/StringUtil.h"
#include "lib/TextFile.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "core/MessageBox.h"

namespace {

constexpr double kNauticalMile = 1851.96;
// No circle on the globe has a radius beyond half its circumference: a larger
// one is a damaged number (and its distances would not fit in metres).
constexpr double kLargestRadius = 20037508.0;

bool PlausibleRadius(double metres) { return std::fabs(metres) <= kLargestRadius; }
constexpr int kUnlimitedFeet = 50000;

const char* const k_strAreaStart[] = {"R", "Q", "P", "A", "B", "C", "D", "W", "E", "F", "G", "GP", "CTR", "TMZ", "RMZ", "GSEC"};
const int k_nAreaType[] = {RESTRICT, DANGER, PROHIBITED, CLASSA, CLASSB, CLASSC, CLASSD, WAVE,
                           CLASSE,   CLASSF, CLASSG,     NOGLIDER, CTR, CLASSTMZ, CLASSRMZ, GLIDERSECT};
constexpr int kAreaCodes = sizeof(k_nAreaType) / sizeof(k_nAreaType[0]);

int AreaType(const char* cls) {
  for (int i = kAreaCodes - 1; i >= 0; i--)
    if (CAirspaceManager::StartsWith(cls, k_strAreaStart[i])) return k_nAreaType[i];
  return OTHER;
}

// The upper case of the C locale, the only one the program runs in: ASCII
// letters only, without a library call a character.
void ToUpperAscii(char* s) {
  for (; *s != '\0'; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// A line's text before its comment star, in upper case and without trailing
// blanks, in one pass rather than one for each (every pass a character costs
// under the e-reader's emulation). Its length; star where the star was, or
// null.
size_t PrepareLine(char* p, char** star) {
  size_t kept = 0;
  char* q = p;
  for (; *q != '\0' && *q != '*'; ++q) {
    const unsigned char u = static_cast<unsigned char>(*q);
    if (u >= 'a' && u <= 'z')
      *q = static_cast<char>(u - 'a' + 'A');
    else if (u >= 1 && u <= 32)
      continue;
    kept = static_cast<size_t>(q - p) + 1;
  }
  *star = *q == '*' ? q : nullptr;
  p[kept] = '\0';
  return kept;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '+') p++;
  return p;
}

// "UNL" and the words real files use for it.
bool IsUnlimited(const char* token) {
  return strcmp(token, "UNL") == 0 || strcmp(token, "UNLIM") == 0 || strcmp(token, "UNLTD") == 0 ||
         strcmp(token, "UNLIMITED") == 0;
}

// Reads the degrees, one skipped character, minutes and optional ":" seconds
// of one coordinate; p moves past them. False when the text ends early.
bool ReadAngle(const char*& p, double& value) {
  p = SkipBlanks(p);
  const char* stop = nullptr;
  const double deg = StrToDouble(p, &stop);
  if (stop == p || *stop == '\0') return false;
  p = stop + 1;
  const double min = StrToDouble(p, &stop);
  p = stop;
  if (*p == '\0') return false;
  double sec = 0;
  if (*p == ':') {
    p++;
    if (*p == '\0') return false;
    sec = StrToDouble(p, &stop);
    p = stop;
  }
  value = deg + min / 60 + sec / 3600;
  return true;
}

}  // namespace

bool CAirspaceManager::StartsWith(const char* Text, const char* LookFor) {
  while (*LookFor) {
    if (*Text != *LookFor) return false;
    Text++;
    LookFor++;
  }
  return true;
}

bool CAirspaceManager::ReadCoords(const char* Text, double* X, double* Y) {
  const char* p = Text;
  double lat, lon;
  if (!ReadAngle(p, lat)) return false;
  while (*p == ' ') p++;
  if (*p == '\0') return false;
  if (*p == 'S' || *p == 's') lat = -lat;
  p++;
  if (*p == '\0') return false;
  if (!ReadAngle(p, lon)) return false;
  while (*p == ' ') p++;
  if (*p == '\0') return false;
  if (*p == 'W' || *p == 'w') lon = -lon;
  if (lon < -180) lon += 360;
  if (lon > 180) lon -= 360;
  // A point off the globe is a broken line, not a place.
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return false;
  *X = lon;
  *Y = lat;
  return true;
}

void CAirspaceManager::ReadAltitude(const char* Text, AIRSPACE_ALT* Alt) {
  char buf[128];
  CopyString(buf, Text ? Text : "", sizeof buf);
  ToUpperAscii(buf);
  Alt->Altitude = 0;
  Alt->FL = 0;
  Alt->AGL = 0;
  Alt->Base = abUndef;
  bool fHasUnit = false;

  char* lasts = nullptr;
  char* token = strtok_r(buf, " ", &lasts);
  while (token) {
    char* pToken = token;
    while (*pToken) {
      if (isdigit(static_cast<unsigned char>(*pToken))) {
        char* stop = nullptr;
        const double d = StrToDouble(pToken, &stop);
        if (Alt->Base == abFL) {
          Alt->FL = d;
          Alt->Altitude = AirspaceFlightLevelAltitude(d);
        } else if (Alt->Base == abAGL) {
          Alt->AGL = d;
        } else {
          Alt->Altitude = d;
        }
        if (stop == pToken) break;
        pToken = stop;  // 1500FT: the unit follows inside the token
        continue;
      }
      if (strcmp(pToken, "GND") == 0 || strcmp(pToken, "SFC") == 0 || strcmp(pToken, "ASFC") == 0) {
        Alt->Base = abAGL;
        if (Alt->Altitude > 0) {
          Alt->AGL = Alt->Altitude;
          Alt->Altitude = 0;
        } else {
          Alt->AGL = -1;
          Alt->FL = 0;
          Alt->Altitude = 0;
          fHasUnit = true;
        }
      } else if (StartsWith(pToken, "FL")) {
        Alt->Base = abFL;
        fHasUnit = true;
        pToken += 2;  // FL95: the number follows inside the token
        continue;
      } else if (strcmp(pToken, "FT") == 0 || strcmp(pToken, "F") == 0) {
        Alt->Altitude = Alt->Altitude / AIRSPACE_FT_PER_M;
        fHasUnit = true;
      } else if (strcmp(pToken, "MSL") == 0 || strcmp(pToken, "AMSL") == 0) {
        Alt->Base = abMSL;
      } else if (strcmp(pToken, "M") == 0) {
        fHasUnit = true;
      } else if (strcmp(pToken, "AGL") == 0) {
        Alt->Base = abAGL;
        Alt->AGL = Alt->Altitude;
        Alt->Altitude = 0;
      } else if (strcmp(pToken, "STD") == 0) {
        Alt->Base = abFL;
        Alt->FL = Alt->Altitude * AIRSPACE_FT_PER_M / 100;
        Alt->Altitude = AirspaceFlightLevelAltitude(Alt->FL);
      } else if (IsUnlimited(pToken)) {
        Alt->Base = abMSL;
        Alt->Altitude = kUnlimitedFeet;
        Alt->AGL = -1;
      }
      break;
    }
    token = strtok_r(nullptr, " \t", &lasts);
    if (token && Alt->Base != abUndef && fHasUnit && (Alt->Altitude != 0 || Alt->FL != 0 || Alt->AGL != 0)) break;
  }

  if (!fHasUnit && Alt->Base != abFL) {
    Alt->Altitude = Alt->Altitude / AIRSPACE_FT_PER_M;
    Alt->AGL = Alt->AGL / AIRSPACE_FT_PER_M;
  }
  if (Alt->Base == abUndef) Alt->Base = abMSL;
}

bool CAirspaceManager::CalculateArc(const char* Text, CPoint2DArray* points, double CenterX, double CenterY,
                                    int Rotation) {
  double StartLat, StartLon, EndLat, EndLon;
  const char* comma = strchr(Text, ',');
  if (!comma) return false;
  if (!ReadCoords(Text, &StartLon, &StartLat) || !ReadCoords(comma + 1, &EndLon, &EndLat)) return false;
  double Radius, StartBearing, EndBearing;
  DistanceBearing(CenterY, CenterX, StartLat, StartLon, &Radius, &StartBearing);
  DistanceBearing(CenterY, CenterX, EndLat, EndLon, nullptr, &EndBearing);
  points->emplace_back(StartLat, StartLon);
  double arc = Rotation == 1 ? EndBearing - StartBearing : StartBearing - EndBearing;
  if (arc > 360) arc -= 360;
  if (arc < 0) arc += 360;
  double bearing = StartBearing;
  while (arc > 7.5) {
    bearing += 5 * Rotation;
    if (bearing > 360) bearing -= 360;
    if (bearing < 0) bearing += 360;
    arc -= 5;
    double lat, lon;
    FindLatitudeLongitude(CenterY, CenterX, bearing, Radius, &lat, &lon);
    points->emplace_back(lat, lon);
  }
  points->emplace_back(EndLat, EndLon);
  return true;
}

bool CAirspaceManager::CalculateSector(const char* Text, CPoint2DArray* points, double CenterX, double CenterY,
                                       int Rotation) {
  const char* p = SkipBlanks(Text);
  if (*p == '\0') return false;
  const char* stop = nullptr;
  const double Radius = StrToDouble(p, &stop) * kNauticalMile;
  double StartBearing = 0, EndBearing = 0;
  if (*stop) {
    StartBearing = StrToDouble(stop + 1, &stop);
    if (*stop) EndBearing = StrToDouble(stop + 1, &stop);
  }
  // Bearings out of 0..360 (or too large to count down in 5 degree steps)
  // would make the arc below endless; 360 itself stays, for a full turn.
  if (!PlausibleRadius(Radius)) return false;
  if (!(StartBearing >= 0 && StartBearing <= 360)) StartBearing = AngleLimit360(StartBearing);
  if (!(EndBearing >= 0 && EndBearing <= 360)) EndBearing = AngleLimit360(EndBearing);
  double arc = Rotation == 1 ? EndBearing - StartBearing : StartBearing - EndBearing;
  if (arc > 360) arc -= 360;
  if (arc < 0) arc += 360;
  double bearing = StartBearing;
  double lat, lon;
  while (arc > 7.5) {
    if (bearing >= 360) bearing -= 360;
    if (bearing < 0) bearing += 360;
    FindLatitudeLongitude(CenterY, CenterX, bearing, Radius, &lat, &lon);
    points->emplace_back(lat, lon);
    arc -= 5;
    bearing += 5 * Rotation;
  }
  FindLatitudeLongitude(CenterY, CenterX, EndBearing, Radius, &lat, &lon);
  points->emplace_back(lat, lon);
  return true;
}

void CAirspaceManager::UnnamedAirspaceName(char* name, size_t size, const char* cls, double lat, double lon) {
  // Thousandths of a minute, the hemisphere letter after each.
  auto split = [](double v, int* deg, double* min) {
    const long milli = std::lround(std::fabs(v) * 60000.0);
    *deg = static_cast<int>(milli / 60000);
    *min = static_cast<double>(milli % 60000) / 1000.0;
  };
  int latDeg, lonDeg;
  double latMin, lonMin;
  split(lat, &latDeg, &latMin);
  split(lon, &lonDeg, &lonMin);
  char text[64];
  snprintf(text, sizeof text, "%.8s %02d%06.3f%c %03d%06.3f%c", cls && *cls ? cls : "?", latDeg, latMin,
           lat < 0 ? 'S' : 'N', lonDeg, lonMin, lon < 0 ? 'W' : 'E');
  CopyTruncateString(name, size, text, 30);
}

void CAirspaceManager::CorrectGeoPoints(CPoint2DArray& points) {
  if (points.empty()) return;
  const CPoint2D first = points.front();
  if (points.back().Latitude() != first.Latitude() || points.back().Longitude() != first.Longitude())
    points.push_back(first);
  // In place: a copy of every point would cost a second array per airspace.
  size_t kept = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const CPoint2D& p = points[i];
    if (kept > 0 && points[kept - 1].Latitude() == p.Latitude() && points[kept - 1].Longitude() == p.Longitude())
      continue;
    if (kept != i) points[kept] = p;
    ++kept;
  }
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(kept), points.end());
}

namespace {

// The state of one OpenAir reading.
struct OpenAirRecord {
  char Name[31] = "";
  char Class[9] = "";  // the AC argument, for a record without a name
  int line = 0;        // the AC line
  int Type = OTHER;
  AIRSPACE_ALT Base{0, 0, 0, abUndef};
  AIRSPACE_ALT Top{0, 0, 0, abUndef};
  bool hasBase = false;
  bool hasTop = false;
  CPoint2DArray points;
  double Radius = 0;
  double Latitude = 0, Longitude = 0;
  double CenterX = 0, CenterY = 0;
  int Rotation = 1;
  bool flyzone = false;
};

// A record without a limit line gets the safe default rather than the last
// record's value: the surface below, no limit above.
void DefaultMissingLimits(OpenAirRecord& r) {
  if (!r.hasBase) r.Base = {0, 0, -1, abAGL};
  if (!r.hasTop) r.Top = {kUnlimitedFeet / AIRSPACE_FT_PER_M, 0, -1, abMSL};
}

void AppendToName(char* Name, const char* text) {
  char joined[600];
  snprintf(joined, sizeof joined, "%s %s", Name, text);
  CopyTruncateString(Name, 31, joined, 30);
}

}  // namespace

void CAirspaceManager::FillAirspacesFromOpenAir(ZZIP_FILE* fp) {
  StartupStore(". Reading OpenAir airspace file");
  char Text[501];
  int linecount = 0;
  int parsing_state = 0;
  int airwayLines = 0;
  int named = 0;
  charset cs = charset::unknown;
  OpenAirRecord r;
  // The lines skipped: every one is logged, the pilot is told once.
  int skippedLines = 0;
  int firstSkippedLine = 0;
  std::string firstSkipped;
  std::string skippedAt;
  constexpr int kLinesListed = 10;

  auto complete = [&]() {
    DefaultMissingLimits(r);
    CAirspace* as = nullptr;
    double lat = r.Latitude, lon = r.Longitude;
    if (r.Radius > 0) {
      as = new (std::nothrow) CAirspace_Circle(r.Latitude, r.Longitude, r.Radius);
    } else {
      if (!r.points.empty()) {
        lat = r.points.front().Latitude();
        lon = r.points.front().Longitude();
      }
      CorrectGeoPoints(r.points);
      if (r.points.size() >= 4) {
        // A copy of its exact size: the record's array keeps its room for
        // the next record rather than growing again from nothing each time.
        as = new (std::nothrow) CAirspace_Area(CPoint2DArray(r.points.begin(), r.points.end()));
      } else {
        StartupStore("... OpenAir airspace at line %d <%s> has fewer than 3 points, not kept", r.line, r.Name);
      }
    }
    if (!as) return;
    // A record without a name is a real airspace all the same.
    if (r.Name[0] == '\0') {
      UnnamedAirspaceName(r.Name, sizeof r.Name, r.Class, lat, lon);
      StartupStore("... OpenAir airspace at line %d has no name, kept as <%s>", r.line, r.Name);
      ++named;
    }
    as->Init(r.Name, r.Type, r.Base, r.Top, r.flyzone);
    PushAirspace(as);
  };
  auto skipped = [&](const char* what) {
    StartupStore("... OpenAir line %d skipped: <%s>", linecount, what);
    if (skippedLines == 0) {
      firstSkipped = what;
      firstSkippedLine = linecount;
    }
    if (skippedLines < kLinesListed) {
      if (!skippedAt.empty()) skippedAt += ", ";
      skippedAt += std::to_string(linecount);
    } else if (skippedLines == kLinesListed) {
      skippedAt += ", ...";
    }
    ++skippedLines;
  };

  while (ReadString(fp, 500, Text, cs)) {
    linecount++;
    char* p = Text;
    while (*p == ' ' || *p == '\t') p++;
    if (*p == '\0' || *p == '*') continue;
    // Line ends and trailing blanks carry nothing.
    char* star = nullptr;
    const size_t length = PrepareLine(p, &star);
    if (star != nullptr && star - p < 3) continue;
    if (length == 0) continue;
    const char* arg = length > 3 ? p + 3 : "";

    switch (p[0]) {
      case 'A':
        switch (p[1]) {
          case 'C':
            if (parsing_state == 10) {
              complete();
              // The centre point carries over to the next record.
              const double cx = r.CenterX, cy = r.CenterY;
              CPoint2DArray room = std::move(r.points);
              room.clear();
              r = OpenAirRecord();
              r.CenterX = cx;
              r.CenterY = cy;
              r.points = std::move(room);
            }
            // Lines before the first AC belong to the first record.
            r.Type = AreaType(arg);
            CopyTruncateString(r.Class, sizeof r.Class, arg);
            r.line = linecount;
            r.Rotation = 1;
            parsing_state = 10;
            break;
          case 'N':
            if (parsing_state == 10) CopyTruncateString(r.Name, 31, arg, 30);
            break;
          case 'L':
            if (parsing_state == 10) {
              ReadAltitude(arg, &r.Base);
              r.hasBase = true;
            }
            break;
          case 'H':
            if (parsing_state == 10) {
              ReadAltitude(arg, &r.Top);
              // "FL" without its number names no limit: a top at flight
              // level 0 would hide the airspace.
              r.hasTop = !(r.Top.Base == abFL && r.Top.FL == 0);
            }
            break;
          case 'F': {
            const double freq = ExtractFrequency(p + 1);
            if (parsing_state == 10 && freq > 100) {
              if (lround(freq * 1000) != lround(ExtractFrequency(r.Name) * 1000)) AppendToName(r.Name, p + 1);
            } else {
              r.flyzone = true;
            }
            break;
          }
          case 'G':
            if (parsing_state == 10) AppendToName(r.Name, p + 1);
            break;
          // Label positions and types, activation times and transponder
          // codes are not kept: an airspace with activation times is shown
          // as always active.
          case 'T':
          case 'Y':
          case 'A':
          case 'X':
            break;
          default:
            skipped(p + 1);
            break;
        }
        break;
      case 'D':
        switch (p[1]) {
          case 'P': {
            double lon, lat;
            if (ReadCoords(arg, &lon, &lat))
              r.points.emplace_back(lat, lon);
            else
              skipped(arg);
            break;
          }
          case 'A':
            if (!CalculateSector(arg, &r.points, r.CenterX, r.CenterY, r.Rotation)) skipped(arg);
            break;
          case 'B':
            if (!CalculateArc(arg, &r.points, r.CenterX, r.CenterY, r.Rotation)) skipped(arg);
            break;
          case 'C': {
            const double radius = StrToDouble(arg) * kNauticalMile;
            if (!PlausibleRadius(radius)) {
              skipped(arg);
              break;
            }
            r.Radius = radius;
            r.Latitude = r.CenterY;
            r.Longitude = r.CenterX;
            break;
          }
          case 'Y':
            // Airway segments (with the width of V W=) are not drawn.
            airwayLines++;
            break;
          default:
            skipped(p + 1);
            break;
        }
        break;
      case 'V': {
        const char* v = p + 1;
        if (*v == ' ') v++;
        if (StartsWith(v, "X=")) {
          if (!ReadCoords(v + 2, &r.CenterX, &r.CenterY)) skipped(p + 1);
        } else if (StartsWith(v, "D=-")) {
          r.Rotation = -1;
        } else if (StartsWith(v, "D=+")) {
          r.Rotation = 1;
        } else if (*v == 'Z' || *v == 'W' || *v == 'T') {
        } else {
          skipped(p + 1);
        }
        break;
      }
      case 'S':
        if (p[1] != 'B' && p[1] != 'P') skipped(p + 1);
        break;
      default:
        skipped(p);
        break;
    }
  }
  if (parsing_state == 10) complete();
  if (airwayLines > 0) StartupStore(". %d airway segment lines not read", airwayLines);
  if (named > 0) StartupStore(". %d airspaces without a name kept under their class and first point", named);
  if (skippedLines > 0) {
    // One message for the file, however many lines it has that cannot be read.
    StartupStore(". %d OpenAir lines skipped", skippedLines);
    char msg[900];
    if (skippedLines == 1) {
      snprintf(msg, sizeof msg, "Parse error at line %d\r\n\"%.300s\"\r\nLine skipped.", firstSkippedLine,
               firstSkipped.c_str());
    } else {
      snprintf(msg, sizeof msg, "Parse error at line %d\r\n\"%.300s\"\r\n%d lines skipped, at lines %s.",
               firstSkippedLine, firstSkipped.c_str(), skippedLines, skippedAt.c_str());
    }
    MessageBoxX(msg, MsgToken(68), mbOk);
  }
  ScopeLock guard(_csairspaces);
  StartupStore(". Now we have %u airspaces", static_cast<unsigned>(_airspaces.size()));
}
