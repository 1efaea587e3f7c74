// Airspace type and limit texts, the altitude filter and the side-view scan.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/MsgToken.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "navdb/UiHooks.h"
#include "navdb/airspace/AirspaceManager.h"

// Only some of the texts go through MsgToken; the rest are the same in every language. An unknown
// type gives an empty text, not null.
const char* CAirspaceManager::GetAirspaceTypeText(int type) {
  switch (type) {
    case OTHER: return MsgToken(765);
    case RESTRICT: return MsgToken(565);
    case PROHIBITED: return MsgToken(537);
    case DANGER: return MsgToken(213);
    case CLASSA: return "Class A";
    case CLASSB: return "Class B";
    case CLASSC: return "Class C";
    case CLASSD: return "Class D";
    case NOGLIDER: return MsgToken(464);
    case CTR: return "CTR";
    case WAVE: return MsgToken(794);
    case AATASP: return "AAT";
    case CLASSE: return "Class E";
    case CLASSF: return "Class F";
    case CLASSG: return "Class G";
    case CLASSTMZ: return "TMZ";
    case CLASSRMZ: return "RMZ";
    case GLIDERSECT: return "GldSect";
    default: return "";
  }
}

// The table is indexed by the type's value, so its order must follow the class constants. A class
// added without a text here would leave a null pointer in the last place.
const char* CAirspaceManager::GetAirspaceTypeShortText(int type) {
  static const char* const texts[AIRSPACECLASSCOUNT] = {"?",   "Res", "Prb", "Dgr", "A", "B", "C",   "D",   "NoGld",
                                                        "CTR", "Wav", "?",   "E",   "F", "G", "TMZ", "RMZ", "GldSec"};
  if (type < 0 || type >= AIRSPACECLASSCOUNT) return "?";
  return texts[type];
}

namespace {

// A limit as whole metres, a negative one as 0 (on every machine alike).
int UnsignedMetres(double metres) { return metres > 0 ? static_cast<int>(std::min(metres, 2e9)) : 0; }

bool UserUnitIsMetres() { return Units::GetUserAltitudeUnit() == unMeter; }

// An altitude in metres in the pilot's unit (A) or in the other one (B).
void FormatAlt(char* out, size_t size, double metres, bool inUserUnit) {
  if (inUserUnit)
    Units::FormatUserAltitude(metres, out, size);
  else
    Units::FormatAlternateUserAltitude(metres, out, size);
}

}  // namespace

// The value in the pilot's unit, in metres also the other unit, and a suffix.
static void BothUnitsText(char* text, size_t size, double metres, const char* suffix) {
  char a[32], b[32];
  FormatAlt(a, sizeof a, metres, true);
  FormatAlt(b, sizeof b, metres, false);
  if (UserUnitIsMetres())
    snprintf(text, size, "%s %s%s", a, b, suffix);
  else
    snprintf(text, size, "%s%s", a, suffix);
}

void CAirspaceManager::GetAirspaceAltText(char* buffer, int bufferlen, const AIRSPACE_ALT* alt) {
  if (!buffer || bufferlen <= 0) return;
  // Emptied first, so a null limit leaves a valid empty text.
  buffer[0] = '\0';
  if (!alt) return;
  char text[128];
  const bool metres = UserUnitIsMetres();
  switch (alt->Base) {
    case abUndef:
      BothUnitsText(text, sizeof text, alt->Altitude, "");
      break;
    case abMSL:
      BothUnitsText(text, sizeof text, alt->Altitude, " MSL");
      break;
    case abAGL:
      // A base at or below the ground has no height worth showing and reads as surface.
      if (alt->AGL <= 0)
        snprintf(text, sizeof text, "SFC");
      else
        BothUnitsText(text, sizeof text, alt->AGL, " AGL");
      break;
    case abFL:
      // The level is shown with the altitude stored beside it in metres; the feet are computed
      // from that, not from the level.
      if (metres)
        snprintf(text, sizeof text, "FL%.0f %.0fm %.0fft", alt->FL, alt->Altitude, alt->Altitude * AIRSPACE_FT_PER_M);
      else
        snprintf(text, sizeof text, "FL%.0f %.0fft", alt->FL, alt->Altitude * AIRSPACE_FT_PER_M);
      break;
  }
  CopyTruncateString(buffer, bufferlen, text);
}

// The short form: one unit only, no MSL suffix, and a flight level given as its altitude instead
// of its number.
void CAirspaceManager::GetSimpleAirspaceAltText(char* buffer, int bufferlen, const AIRSPACE_ALT* alt) {
  if (!buffer || bufferlen <= 0) return;
  buffer[0] = '\0';
  if (!alt) return;
  char a[32], text[64];
  switch (alt->Base) {
    case abAGL:
      if (alt->AGL <= 0) {
        snprintf(text, sizeof text, "SFC");
      } else {
        FormatAlt(a, sizeof a, alt->AGL, true);
        snprintf(text, sizeof text, "%s AGL", a);
      }
      break;
    case abFL:
      if (UserUnitIsMetres())
        snprintf(text, sizeof text, "%.0fm", alt->Altitude);
      else
        snprintf(text, sizeof text, "%.0fft", alt->Altitude * AIRSPACE_FT_PER_M);
      break;
    default:
      FormatAlt(a, sizeof a, alt->Altitude, true);
      snprintf(text, sizeof text, "%s", a);
      break;
  }
  CopyTruncateString(buffer, bufferlen, text);
}

// ---- the altitude filter

namespace {

using FilterInput = AirspaceFilterInput;

FilterInput ReadFilterInput() {
  ScopeLock guard(CritSec_FlightData);
  FilterInput in;
  // The barometric altitude counts only when there is one and the pilot has chosen to navigate by
  // it; otherwise the GPS altitude is used.
  in.alt = (GPS_INFO.BaroAltitudeAvailable && EnableNavBaroAltitude) ? GPS_INFO.BaroAltitude : GPS_INFO.Altitude;
  in.terrain = CALCULATED_INFO.TerrainAlt;
  return in;
}

bool FilterAltitude(const AIRSPACE_ALT& Base, const AIRSPACE_ALT& Top, const FilterInput& in) {
  // A mode given by the caller overrides the pilot's setting; a negative one falls back to it.
  const int altMode = in.mode >= 0 ? in.mode : AltitudeMode;
  if (altMode == 0) return true;
  if (altMode == 5) return false;
  // A mode outside the known range hides nothing.
  if (altMode < 1 || altMode > 4) return true;
  bool base_is_sfc = false;
  double basealt, topalt;
  if (Base.Base == abAGL) {
    base_is_sfc = Base.AGL <= 0;
    // The terrain is the single height from the flight data, not that under the airspace. With
    // terrain 500, a base of 300 AGL is compared as 800.
    basealt = Base.AGL + in.terrain;
  } else {
    basealt = Base.Altitude;
  }
  topalt = Top.Base == abAGL ? Top.AGL + in.terrain : Top.Altitude;
  // The settings are divided by ten before they meet altitudes: a margin setting of 1000 counts as
  // 100 here, so in mode 3 a base at 1500 shows from just above 1400.
  const int clip = ClipAltitude / 10, margin = AltWarningMargin / 10;
  const double alt = in.alt;
  // Mode 1 looks at the base alone, 2 at both limits widened by the margin, 3 at the base with the
  // margin, 4 at both limits exactly. The surface flag keeps ground airspaces in when the altitude
  // reads below the terrain: terrain 500 and altitude 495 would otherwise fail mode 4.
  switch (altMode) {
    case 1: return basealt < clip || base_is_sfc;
    case 2: return (basealt - margin < alt || base_is_sfc) && alt < topalt + margin;
    case 3: return basealt - margin < alt || base_is_sfc;
    default: return (basealt <= alt || base_is_sfc) && alt < topalt;
  }
}

}  // namespace

bool CAirspaceManager::CheckAirspaceAltitude(const AIRSPACE_ALT& Base, const AIRSPACE_ALT& Top) {
  // These two modes need no flight values, so they are answered without taking the flight lock.
  if (AltitudeMode == 0) return true;
  if (AltitudeMode == 5) return false;
  return FilterAltitude(Base, Top, ReadFilterInput());
}

AirspaceFilterInput CAirspaceManager::ReadAltitudeFilterInput() { return ReadFilterInput(); }

bool CAirspaceManager::CheckAirspaceAltitude(const AIRSPACE_ALT& Base, const AIRSPACE_ALT& Top,
                                             const AirspaceFilterInput& in) {
  return FilterAltitude(Base, Top, in);
}

// ---- the side view

int CAirspaceManager::ScanAirspaceLineList(const double lats[AIRSPACE_SCANSIZE_X],
                                           const double lons[AIRSPACE_SCANSIZE_X],
                                           const double terrain_heights[AIRSPACE_SCANSIZE_X],
                                           AirSpaceSideViewSTRUCT airspacetype[], int iMaxNoAs,
                                           int altitudeMode) {
  // The flight values first: the flight lock ranks below the manager's.
  FilterInput in = ReadFilterInput();
  in.mode = altitudeMode;
  ScopeLock guard(_csairspaces);
  if (iMaxNoAs <= 0) return 0;
  // Marks the list empty before anything is found, so a caller walking to the null mark stops at
  // once.
  airspacetype[0].psAS = nullptr;
  const int last = iMaxNoAs - 1;  // the record index never goes beyond it
  // Keeps one place free for the point that closes the polygon. An airspace over all 160 samples
  // needs 161 base points, 161 top points and the closing one, 323 of the 324 places.
  const int maxPts = GC_MAX_POLYGON_PTS - 1;
  int count = 0;
  for (CAirspace* as : _airspaces_near) {
    // No further airspace is begun once only the last record is left; with iMaxNoAs 1 none is
    // scanned at all.
    if (count >= iMaxNoAs - 1) break;
    if (!FilterAltitude(*as->Base(), *as->Top(), in)) continue;
    const int type = as->Type();
    // The range is tested first, so the mode is looked up only for a real class.
    if (type < 0 || type >= AIRSPACECLASSCOUNT || !(NavdbAirspaceMode(type) & 1)) continue;
    AirSpaceSideViewSTRUCT* rec = nullptr;
    bool prevInside = false;
    for (int i = 0; i < AIRSPACE_SCANSIZE_X; i++) {
      const bool inside = as->IsHorizontalInside(lons[i], lats[i]);
      if (!inside) {
        prevInside = false;
        continue;
      }
      // Each unbroken run of inside samples starts a record of its own, so an airspace the line
      // leaves and enters again appears twice with the same psAS.
      if (!prevInside || !rec) {
        const int idx = count < last ? count : last;
        rec = &airspacetype[idx];
        // The end mark moves one ahead before this record is filled.
        if (idx + 1 <= last) airspacetype[idx + 1].psAS = nullptr;
        rec->psAS = as;
        rec->iType = type;
        CopyTruncateString(rec->szAS_Name, 30, as->Name());
        rec->iIdx = idx;
        rec->bEnabled = as->Enabled();
        // A limit above ground follows the terrain, so a rectangle cannot show it and the polygon
        // below is built instead.
        rec->bRectAllowed = as->Base()->Base != abAGL && as->Top()->Base != abAGL;
        rec->rc.left = i;
        rec->rc.right = i + 1;
        rec->rc.top = UnsignedMetres(as->Top()->Altitude);
        rec->rc.bottom = UnsignedMetres(as->Base()->Altitude);
        rec->iNoPolyPts = 0;
        if (count < last) count++;
      }
      prevInside = true;
      const bool atEnd = i == AIRSPACE_SCANSIZE_X - 1;
      // Grows with the run: samples 10 to 14 give left 10 and right 15.
      rec->rc.right = atEnd ? AIRSPACE_SCANSIZE_X + 2 : i + 1;
      if (!rec->bRectAllowed) {
        auto baseAt = [&](int k) {
          return as->Base()->Base == abAGL ? as->Base()->AGL + terrain_heights[k] : as->Base()->Altitude;
        };
        auto topAt = [&](int k) {
          return as->Top()->Base == abAGL ? as->Top()->AGL + terrain_heights[k] : as->Top()->Altitude;
        };
        // The base line comes first, from left to right, one point for each sample.
        if (rec->iNoPolyPts < maxPts) rec->apPolygon[rec->iNoPolyPts++] = {i, static_cast<int>(baseAt(i))};
        // The end is tested first, so the look-ahead never reads past the last sample.
        const bool closes = atEnd || !as->IsHorizontalInside(lons[i + 1], lats[i + 1]);
        if (closes) {
          const int x = atEnd ? AIRSPACE_SCANSIZE_X + 2 : i + 1;
          if (rec->iNoPolyPts < maxPts) rec->apPolygon[rec->iNoPolyPts++] = {x, static_cast<int>(baseAt(i))};
          const int n = rec->iNoPolyPts;
          // Goes back over the base points from right to left, adding a top point at the same x
          // for each. The count n is taken beforehand because the loop itself adds points.
          for (int k = n - 1; k >= 0 && rec->iNoPolyPts < maxPts; k--) {
            const int px = rec->apPolygon[k].x;
            // The right edge of a run that reaches the end is x 162, which has no sample; it takes
            // the terrain of sample 159.
            const int sample = px < AIRSPACE_SCANSIZE_X ? px : AIRSPACE_SCANSIZE_X - 1;
            const int h = static_cast<int>(topAt(sample));
            rec->apPolygon[rec->iNoPolyPts++] = {px, h};
            // The rectangle is widened to hold the polygon, whose heights over terrain may lie
            // outside the stored altitudes.
            rec->rc.top = std::max(rec->rc.top, h);
            rec->rc.bottom = std::min(rec->rc.bottom, rec->apPolygon[k].y);
          }
          rec->apPolygon[rec->iNoPolyPts++] = rec->apPolygon[0];
        }
      }
      // Worked out again at every sample, so the value for the whole run stands: left 10, right 15
      // and heights 1500 to 2000 give 2500.
      rec->iAreaSize = abs(rec->rc.right - rec->rc.left) * abs(rec->rc.top - rec->rc.bottom);
    }
  }
  return count;
}
