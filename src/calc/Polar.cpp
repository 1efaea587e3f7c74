/*
 * Turns a polar file into the sink curve, weights, wing area and flap table held in globals.
 * CalculateNewPolarCoef settles the category's polar first, then loads the file, and puts the
 * built-in polar in place when that fails. The loader takes the first data line that parses and
 * fits a curve, and reads the next data line as the flap table. ReadPolarFileInfo uses the same
 * parser and fit but writes only to its caller's record, so a file can be inspected without
 * touching the polar in use.
 */
#include "calc/Polar.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include <strings.h>

#include "calc/CategoryPolar.h"
#include "calc/GlidePolar.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "lib/StringUtil.h"
#include "lib/TextFile.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"

namespace {

struct WinPilotPolarInternal {
  char name[50];
  double ww0, ww1;  // kg, litres
  double v0, w0, v1, w1, v2, w2;  // km/h, m/s
  double wing_area;  // m^2
};

const WinPilotPolarInternal WinPilotPolars[] = {
    {"ERROR", 670, 100, 100, -1.29, 120, -1.61, 150, -2.45, 15.3},
};

constexpr int LINE_SIZE = 500;   // 499 characters and the terminator
constexpr int FIELD_SIZE = 80;   // 79 characters
const char DEFAULT_POLAR_FILE[] = "Default.plr";

// Anything shorter than 10 characters is skipped like a comment, so a stray short line cannot pass
// for a polar or flap line.
bool IsDataLine(const char* line) { return std::strlen(line) >= 10 && line[0] != '*'; }

// Field n of the line, empty when the line has fewer fields.
const char* Field(const char* line, int n, char (&buf)[FIELD_SIZE]) {
  buf[0] = '\0';
  PExtractParameter(line, buf, sizeof(buf), n);
  return buf;
}

void ClearFlaps() {
  for (int i = 0; i < FLAPS_MAX; ++i) {
    GlidePolar::FlapsPos[i] = 0;
    CopyTruncateString(GlidePolar::FlapsName[i], FLAPS_NAME_SIZE, "???");
  }
  GlidePolar::FlapsMass = 0;
  GlidePolar::FlapsPosCount = 0;
}

// Field 0 is the mass, field 1 the number of pairs, and pair k has its speed in field 2k and its
// name in 2k + 1. Two pairs fill entries 1 and 2; entry 0 stays at speed 0 with the first name,
// entry 3 closes the table, and FlapsPosCount becomes 4.
void ReadFlapsLine(const char* line) {
  char buf[FIELD_SIZE];
  GlidePolar::FlapsMass = StrToDouble(Field(line, 0, buf));
  const double count = StrToDouble(Field(line, 1, buf));
  // A count beyond the table is read up to its last pair; entry 0 and the
  // closing entry take the other two places.
  const int n = std::isfinite(count) ? static_cast<int>(std::fmin(std::fmax(count, 0), FLAPS_MAX)) : 0;
  int k = 1;
  char lastName[FLAPS_NAME_SIZE];
  CopyTruncateString(lastName, FLAPS_NAME_SIZE, Field(line, 1, buf));
  for (; k <= n && k <= FLAPS_MAX - 1; ++k) {
    const double speed = StrToDouble(Field(line, 2 * k, buf));
    GlidePolar::FlapsPos[k] = speed > 0 ? speed / 3.6 : speed;
    Field(line, 2 * k + 1, buf);
    const size_t len = std::strlen(buf);
    if (len > 0 && (buf[len - 1] == '\r' || buf[len - 1] == '\n')) buf[len - 1] = '\0';
    CopyTruncateString(GlidePolar::FlapsName[k], FLAPS_NAME_SIZE, buf);
    CopyTruncateString(lastName, FLAPS_NAME_SIZE, GlidePolar::FlapsName[k]);
  }
  const int last = k <= FLAPS_MAX - 1 ? k : FLAPS_MAX - 1;
  CopyTruncateString(GlidePolar::FlapsName[0], FLAPS_NAME_SIZE, GlidePolar::FlapsName[1]);
  // In m/s like the other entries. Flaps looks for a speed between two neighbours, so the last
  // real setting needs an upper bound.
  GlidePolar::FlapsPos[last] = 100;
  CopyTruncateString(GlidePolar::FlapsName[last], FLAPS_NAME_SIZE, lastName);
  GlidePolar::FlapsPosCount = last + 1;
}

struct PolarLine {
  double ww[2] = {};  // kg, litres
  double v[3] = {};   // km/h
  double w[3] = {};   // m/s
  double wingArea = 0;
};

// The fields of a polar line; false when a mass, speed or sink rules it out.
bool ParsePolarLine(const char* line, PolarLine& p) {
  char buf[FIELD_SIZE];
  p.ww[0] = StrToDouble(Field(line, 0, buf));
  p.ww[1] = StrToDouble(Field(line, 1, buf));
  for (int i = 0; i < 3; ++i) {
    p.v[i] = StrToDouble(Field(line, 2 + 2 * i, buf));
    p.w[i] = StrToDouble(Field(line, 3 + 2 * i, buf));
  }
  p.wingArea = StrToDouble(Field(line, 8, buf));
  // The litres and the wing area are not tested, so a line without them still gives a polar.
  return p.ww[0] > 0 && p.v[0] != 0 && p.v[1] != 0 && p.v[2] != 0 && p.w[0] != 0 && p.w[1] != 0 && p.w[2] != 0;
}

// The text after "* <key>:" of a comment line, blanks trimmed; null when
// the line is not that key's.
const char* TagValue(const char* line, const char* key, char (&buf)[FIELD_SIZE]) {
  if (line[0] != '*') return nullptr;
  const char* p = line + 1;
  while (*p == ' ') ++p;
  const size_t n = std::strlen(key);
  // The colon must follow at once, so a longer key that merely begins with this one does not
  // match.
  if (strncasecmp(p, key, n) != 0 || p[n] != ':') return nullptr;
  p += n + 1;
  while (*p == ' ' || *p == '\t') ++p;
  CopyString(buf, p, sizeof(buf));
  TrimRight(buf);
  return buf;
}

// Name with every blank and bracket replaced by '_'; false when it had none.
bool UnderscoredName(const char* name, char* out, size_t size) {
  CopyString(out, name, size);
  bool changed = false;
  for (char* p = out; *p; ++p) {
    if (*p == ' ' || *p == '(' || *p == ')') {
      *p = '_';
      changed = true;
    }
  }
  return changed;
}

// Tries the name as it stands, then the local _Polars folder, then the system one. A name with
// blanks or brackets is also tried locally with underscores, and in the system folder only in that
// form. On success path holds the file that was opened.
ZZIP_FILE* OpenPolarFile(const char* name, char (&path)[MAX_PATH]) {
  CopyString(path, name, MAX_PATH);
  if (ZZIP_FILE* f = openzip(path, "rt")) return f;
  if (SafeLocalPath(path, "_Polars", name))
    if (ZZIP_FILE* f = openzip(path, "rt")) return f;
  char alt[MAX_PATH];
  if (UnderscoredName(name, alt, sizeof(alt))) {
    if (SafeLocalPath(path, "_Polars", alt))
      if (ZZIP_FILE* f = openzip(path, "rt")) return f;
    if (SafeSystemPath(path, "_Polars", alt)) return openzip(path, "rt");
  } else if (SafeSystemPath(path, "_Polars", name)) {
    return openzip(path, "rt");
  }
  return nullptr;
}

}  // namespace

// Fits sink = a * v * v + b * v + c, with v in m/s, through three points given in km/h and m/s.
// abc is filled in even when the curve is refused.
bool FitPolar(const double* dPOLARV, const double* dPOLARW, double* abc) {
  const double V1 = dPOLARV[0] / 3.6, V2 = dPOLARV[1] / 3.6, V3 = dPOLARV[2] / 3.6;
  const double W1 = dPOLARW[0], W2 = dPOLARW[1], W3 = dPOLARW[2];
  const double d = V2 * V2 * (V3 - V1) + V1 * V1 * (V2 - V3) + (V1 - V2) * V3 * V3;
  const double a = d == 0 ? 0 : ((W2 - W3) * (V3 - V1) + (W1 - W3) * (V2 - V3)) / d;
  const double b = V2 == V3 ? 0 : (W2 - W3 - (V2 * V2 - V3 * V3) * a) / (V2 - V3);
  const double c = W3 - a * V3 * V3 - b * V3;
  abc[0] = a;
  abc[1] = b;
  abc[2] = c;
  // Two equal speeds (d is then 0) or three points on a line give no curve
  // and no minimum-sink speed.
  if (d == 0 || !(a < 0)) return false;
  // The speed of least sink must not be negative, nor may the curve climb there. The
  // WinPilotPolars row gives a = -0.00311, b = 0.1325 and c = -2.57, hence 21.3 m/s with a sink of
  // about 1.16 m/s, and is accepted.
  const double Vm = -b / (2 * a);
  if (Vm < 0) return false;
  return !(a * Vm * Vm + b * Vm + c > 0);
}

bool PolarWinPilot2Orvane(const double* dPOLARV, const double* dPOLARW, const double* ww) {
  double abc[3];
  const bool accepted = FitPolar(dPOLARV, dPOLARW, abc);
  // A refused fit also overwrites POLAR, so a caller that gets false has to set another polar, as
  // CalculateNewPolarCoef does.
  POLAR[0] = abc[0];
  POLAR[1] = abc[1];
  POLAR[2] = abc[2];
  if (!accepted) return false;
  WEIGHTS[0] = 70;
  WEIGHTS[1] = ww[0] - 70;
  WEIGHTS[2] = ww[1];
  // Speed and sink both grow with the square root of the mass, so a is stored times that root and
  // c divided by it, while b does not depend on mass. At 670 kg the root is 25.9, and a = -0.00311
  // becomes -0.0805.
  POLAR[0] = abc[0] * std::sqrt(ww[0]);
  POLAR[2] = abc[2] / std::sqrt(WEIGHTS[0] + WEIGHTS[1]);
  return true;
}

bool ReadWinPilotPolar() {
  // The table of a glider never outlives its polar, whatever this load finds.
  ClearFlaps();
  const char* name = szPolarFile;
  if (*name == '\0') {
    StartupStore("... Empty polar file, using Default\r\n");
    name = DEFAULT_POLAR_FILE;
  }
  char path[MAX_PATH];
  ZZIP_FILE* f = OpenPolarFile(name, path);
  StartupStore(". Loading polar file <%s>%s", path, "\r\n");
  bool found = false;
  if (f == nullptr) {
    StartupStore("... Polar file <%s> not found!%s", path, "\r\n");
  } else {
    charset cs = charset::unknown;
    char line[LINE_SIZE];
    bool haveLine = false;
    while (ReadString(f, LINE_SIZE, line, cs)) {
      if (!IsDataLine(line)) continue;
      PolarLine p;
      const bool usable = ParsePolarLine(line, p);
      GlidePolar::WingArea = p.wingArea;
      if (!usable) continue;
      if (GlidePolar::WingArea == 0) StartupStore("... WARNING Polar file has NO wing area%s", "\r\n");
      if (PolarWinPilot2Orvane(p.v, p.w, p.ww)) {
        found = true;
        haveLine = ReadString(f, LINE_SIZE, line, cs);
        break;
      }
    }
    if (found) {
      while (haveLine && !IsDataLine(line)) haveLine = ReadString(f, LINE_SIZE, line, cs);
      if (haveLine) ReadFlapsLine(line);
    }
    ZipClose(f);
  }
  if (!found) {
    // The pilot's choice of file stays in the settings: only this run uses
    // the built-in polar.
    StartupStore("... INVALID POLAR FILE! POLAR RESET TO DEFAULT: Std.Cirrus\n");
  }
  return found;
}

bool ReadPolarFileInfo(const char* name, PolarFileInfo* info) {
  *info = PolarFileInfo{};
  char path[MAX_PATH];
  ZZIP_FILE* f = OpenPolarFile(*name != '\0' ? name : DEFAULT_POLAR_FILE, path);
  if (f == nullptr) return false;
  charset cs = charset::unknown;
  char line[LINE_SIZE];
  char buf[FIELD_SIZE];
  bool found = false;
  bool tagged = false;
  // Reading ends at the first line that gives a polar, so tags count only above it. Tags already
  // found stay in info even when the result is false.
  while (!found && ReadString(f, LINE_SIZE, line, cs)) {
    if (const char* t = TagValue(line, "Category", buf)) {
      tagged = true;
      info->category = strcasecmp(t, "paraglider") == 0 ? umParaglider : umGlider;
    } else if (const char* t = TagValue(line, "Safety speed [km/h]", buf)) {
      info->safetySpeed = StrToDouble(t) / 3.6;
    } else if (const char* t = TagValue(line, "Aircraft type", buf)) {
      CopyTruncateString(info->aircraftType, sizeof(info->aircraftType), t);
    } else if (IsDataLine(line)) {
      PolarLine p;
      double abc[3];
      // Best glide lies at sqrt(c / a); an accepted fit has a below 0 and c not above 0, so the
      // root is real. With c = -2.57 and a = -0.00311 it is 28.7 m/s or 103 km/h, a glider.
      found = ParsePolarLine(line, p) && FitPolar(p.v, p.w, abc);
      // Untagged: paragliders and hang-gliders glide best far slower than
      // any sailplane.
      if (found && !tagged) info->category = std::sqrt(abc[2] / abc[0]) * 3.6 < 60 ? umParaglider : umGlider;
    }
  }
  ZipClose(f);
  return found;
}

void SetBuiltInPolar() {
  // Already in the mass-scaled form that PolarWinPilot2Orvane stores, so these must not be scaled
  // again.
  POLAR[0] = -0.05387705002257825;
  POLAR[1] = 0.1323114348;
  POLAR[2] = -0.1273364037098239;
  WEIGHTS[0] = 70;
  WEIGHTS[1] = 190;
  WEIGHTS[2] = 1;
  GlidePolar::WingArea = 12.4;
}

void CalculateNewPolarCoef() {
  // Settings kept from before a category had a polar of its own may name
  // another category's factory polar: a paraglider on a sailplane's glide.
  if (ApplyCategoryPolar(AircraftCategory, false)) DoStatusMessage(MsgToken(2390), szPolarFile, false);
  GlidePolar::WeightOffset = 0;
  if (ReadWinPilotPolar()) return;
  SetBuiltInPolar();
  PolarFallbackMessage();
}

// Finds the extra mass that brings the glider to wload in kg per square metre. With the built-in
// polar, no ballast and wload 30 it is 12.4 * 30 - 260 = 112 kg. The lower limit keeps the mass
// without ballast at 1 kg per square metre or more.
void WeightOffset(double wload) {
  if (GlidePolar::WingArea < 1) {
    GlidePolar::WeightOffset = 0;
    return;
  }
  const double area = GlidePolar::WingArea;
  double offset = area * wload - WEIGHTS[2] * BALLAST - WEIGHTS[0] - WEIGHTS[1];
  const double lowest = area - WEIGHTS[0] - WEIGHTS[1];
  if (offset < lowest) offset = lowest;
  GlidePolar::WeightOffset = offset;
  GlidePolar::SetBallast();
}

// Null past the end lets a caller count up from 0 until the table is finished.
const char* GetWinPilotPolarInternalName(unsigned i) {
  return i < std::size(WinPilotPolars) ? WinPilotPolars[i].name : nullptr;
}

bool ReadWinPilotPolarInternal(unsigned i) {
  if (i >= std::size(WinPilotPolars)) return false;
  const WinPilotPolarInternal& p = WinPilotPolars[i];
  const double ww[2] = {p.ww0, p.ww1};
  const double v[3] = {p.v0, p.v1, p.v2};
  const double w[3] = {p.w0, p.w1, p.w2};
  GlidePolar::WingArea = p.wing_area;
  return PolarWinPilot2Orvane(v, w, ww);
}
