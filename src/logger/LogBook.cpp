#include "logger/LogBook.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/contest/ContestMgr.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"
#include "lib/Utf8File.h"

namespace {

const char kHead[] = "### AUTO-GENERATED LOGBOOK (ENCODED IN UTF-8)";

// The values every log book entry shows, formatted once.
struct Entry {
  char date[16];
  char takeoffLocal[32], takeoffUTC[32], takeoffUTCS[32];
  char landingLocal[32], landingUTC[32], landingUTCS[32];
  char flightTime[32];
  bool landed;
  bool freeFlight;  // a glider with a known free-flight start
  char freeFlightLocal[32], towingTime[32];
};

Entry MakeEntry(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  Entry e{};
  snprintf(e.date, sizeof(e.date), "%04d-%02d-%02d", Basic.Year, Basic.Month, Basic.Day);
  const int takeoff = static_cast<int>(Calculated.TakeOffTime);
  const int landing = static_cast<int>(Calculated.TakeOffTime + Calculated.FlightTime);
  Units::TimeToTextS(e.takeoffLocal, TimeLocal(takeoff));
  Units::TimeToText(e.takeoffUTC, takeoff);
  Units::TimeToTextS(e.takeoffUTCS, takeoff);
  Units::TimeToTextS(e.landingLocal, TimeLocal(landing));
  Units::TimeToText(e.landingUTC, landing);
  Units::TimeToTextS(e.landingUTCS, landing);
  Units::TimeToTextS(e.flightTime, static_cast<int>(Calculated.FlightTime));
  e.landed = !(Calculated.Flying && !welandedforsure);
  e.freeFlight = AircraftCategory == umGlider && Calculated.FreeFlightStartTime > 0;
  if (e.freeFlight) {
    Units::TimeToTextS(e.freeFlightLocal, TimeLocal(static_cast<int>(Calculated.FreeFlightStartTime)));
    Units::TimeToTextS(e.towingTime, static_cast<int>(Calculated.FreeFlightStartTime - Calculated.TakeOffTime));
  }
  return e;
}

// True for an empty file or one whose last byte is a line feed.
bool EndsWithLineEnd(const char* path) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return true;
  int last = '\n';
  if (fseek(f, -1, SEEK_END) == 0) last = fgetc(f);
  fclose(f);
  return last == '\n' || last == EOF;
}

// Opens a log book for appending (created tells the caller to write its head
// lines first); a failure is logged with the book's kind.
bool OpenLogBook(Utf8File& file, const char* name, const char* kind, bool& created) {
  char path[MAX_PATH];
  created = false;
  if (LocalPath(path, "_Logger", name)) {
    created = !Utf8File::Exists(path);
    if (file.Open(path, Utf8File::io_append)) {
      // A book edited by hand may have lost its last line end: the entry
      // must not be glued onto that line.
      if (!created && !EndsWithLineEnd(file.path)) file.WriteLn("");
      return true;
    }
  }
  StartupStore(".... ERROR updating LogBook%s, file open failure!", kind);
  return false;
}

void Line(Utf8File& file, const char* format, auto... args) {
  char line[512];
  snprintf(line, sizeof(line), format, args...);
  file.WriteLn(line);
}

// A contest result of the flight, when the optimiser found one.
bool ContestDistance(CContestMgr::TType type, double* distance) {
  const CContestMgr::CResult r = CContestMgr::Instance().Result(type);
  if (r._type == CContestMgr::TYPE_INVALID) return false;
  *distance = r._distance * DISTANCEMODIFY;
  return true;
}

double TowingAltitude(const DERIVED_INFO& Calculated) {
  return (Calculated.FreeFlightStartQNH - Calculated.FreeFlightStartQFE) * ALTITUDEMODIFY;
}

// The odometer in the user's unit, rounded alike in every book.
long OdometerShown(const DERIVED_INFO& Calculated) { return std::lround(Calculated.Odometer * DISTANCEMODIFY); }

}  // namespace

std::string CsvField(const char* text) {
  const std::string s = text ? text : "";
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string quoted = "\"";
  for (char c : s) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

bool UpdateLogBookTXT(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  Utf8File file;
  bool created = false;
  if (!OpenLogBook(file, "LOGBOOK.TXT", "TXT", created)) return false;
  const Entry e = MakeEntry(Basic, Calculated, welandedforsure);
  if (created) {
    file.WriteLn(kHead);
    file.WriteLn("###");
  }
  Line(file, "[%s  @%02d:%02d]", e.date, Basic.Hour, Basic.Minute);
  file.WriteLn(PilotName_Config);
  Line(file, "%s (%s)", AircraftRego_Config, AircraftType_Config);
  file.WriteLn("");
  Line(file, "%s:  %s  (UTC %s)", MsgToken(680), e.takeoffLocal, e.takeoffUTC);
  Line(file, "%s:  %s", MsgToken(930), TAKEOFFWP_Name);
  if (e.landed) {
    Line(file, "%s:  %s  (UTC %s)", MsgToken(386), e.landingLocal, e.landingUTC);
    Line(file, "%s:  %s", MsgToken(931), LANDINGWP_Name);
  } else {
    Line(file, "%s: ??:??:??", MsgToken(386));
  }
  Line(file, "%s: %s", MsgToken(306), e.flightTime);
  file.WriteLn("");
  if (e.freeFlight) {
    Line(file, "%s: %s  @%.0f%s QNH", MsgToken(1754), e.freeFlightLocal,
         Calculated.FreeFlightStartQNH * ALTITUDEMODIFY, Units::GetAltitudeName());
    Line(file, "%s: %s  @%.0f%s QFE", MsgToken(1755), e.towingTime, TowingAltitude(Calculated),
         Units::GetAltitudeName());
    file.WriteLn("");
  }
  if (AircraftCategory == umGlider || AircraftCategory == umParaglider) {
    double distance;
    char value[32];
    if (ContestDistance(CContestMgr::TYPE_OLC_CLASSIC, &distance)) {
      snprintf(value, sizeof(value), "%5.0f", distance);
      Line(file, "%s: %s %s", MsgToken(1455), value, Units::GetDistanceName());
    }
    if (ContestDistance(CContestMgr::TYPE_OLC_FAI, &distance)) {
      snprintf(value, sizeof(value), "%5.0f", distance);
      Line(file, "%s: %s %s", MsgToken(1457), value, Units::GetDistanceName());
    }
    Line(file, "%s: %.0f %s", MsgToken(1769), Calculated.MaxHeightGain * ALTITUDEMODIFY, Units::GetAltitudeName());
  }
  Line(file, "%s: %.0f %s", MsgToken(1767), Calculated.MaxAltitude * ALTITUDEMODIFY, Units::GetAltitudeName());
  // Outside car mode the odometer leaves out circling: its label says so, so
  // that no pilot reads it against the contest distance.
  Line(file, "%s: %ld %s", MsgToken(AircraftCategory == umCar ? 1167 : 1951), OdometerShown(Calculated),
       Units::GetDistanceName());
  file.WriteLn("");
  return true;
}

bool UpdateLogBookCSV(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  Utf8File file;
  bool created = false;
  if (!OpenLogBook(file, "LOGBOOK.CSV", "CSV", created)) return false;
  const Entry e = MakeEntry(Basic, Calculated, welandedforsure);
  if (created)
    file.WriteLn(
        "Year,Month,Day,Pilot,AircraftRego,AircraftType,TakeoffTime,TakeoffUTC,TakeOffLocation,LandingTime,"
        "LandingUTC,LandingLocation,TowingTime,TowingAltitude,AltUnits,TotalFlyTime,Odometer,OLCdist,DistUnits");
  const int towingAltitude = e.freeFlight ? static_cast<int>(TowingAltitude(Calculated)) : 0;
  char olc[32] = "---";
  double classic;
  if (ContestDistance(CContestMgr::TYPE_OLC_CLASSIC, &classic)) snprintf(olc, sizeof(olc), "%.0f", classic);
  char buf[32];
  snprintf(buf, sizeof(buf), "%04d,%02d,%02d", Basic.Year, Basic.Month, Basic.Day);
  std::string line = buf;
  for (const std::string& field :
       {CsvField(PilotName_Config), CsvField(AircraftRego_Config), CsvField(AircraftType_Config),
        std::string(e.takeoffLocal), std::string(e.takeoffUTCS), CsvField(TAKEOFFWP_Name),
        std::string(e.landed ? e.landingLocal : "???"), std::string(e.landed ? e.landingUTCS : "???"),
        CsvField(LANDINGWP_Name), std::string(e.freeFlight ? e.towingTime : ""), std::to_string(towingAltitude),
        CsvField(Units::GetAltitudeName()), std::string(e.flightTime),
        std::to_string(OdometerShown(Calculated)), std::string(olc),
        CsvField(Units::GetDistanceName())}) {
    line += ',';
    line += field;
  }
  file.WriteLn(line.c_str());
  return true;
}

bool UpdateLogBookLST(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  Utf8File file;
  bool created = false;
  if (!OpenLogBook(file, "LOGBOOK.LST", "LST", created)) return false;
  const Entry e = MakeEntry(Basic, Calculated, welandedforsure);
  if (created) {
    file.WriteLn(kHead);
    file.WriteLn("###");
    Line(file, "[%s]", MsgToken(1753));
  } else {
    file.WriteLn("________________________________________");
  }
  char pilot[21 * 4];
  CopyTruncateStringUTF8(pilot, sizeof(pilot), PilotName_Config, 20);
  char utc[48];
  Line(file, "%04d/%02d/%02d   %s  %s %s", Basic.Year, Basic.Month, Basic.Day, e.flightTime, AircraftRego_Config,
       pilot);
  snprintf(utc, sizeof(utc), "(UTC %s)", e.takeoffUTC);
  Line(file, "  %s  %s  %s", e.takeoffLocal, utc, TAKEOFFWP_Name);
  if (e.landed) {
    snprintf(utc, sizeof(utc), "(UTC %s)", e.landingUTC);
    Line(file, "  %s  %s  %s", e.landingLocal, utc, LANDINGWP_Name);
  } else {
    Line(file, "  %s  %s  %s", "???", "", LANDINGWP_Name);
  }
  return true;
}

void UpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  if (RUN_MODE == RUN_SIM) return;
  if (Calculated.FlightTime <= 0) return;
  if (!welandedforsure && !Calculated.Flying) return;
  char folder[MAX_PATH];
  if (LocalPath(folder, "_Logger", "")) zv::filesystem::createDirectory(folder);
  UpdateLogBookTXT(Basic, Calculated, welandedforsure);
  UpdateLogBookCSV(Basic, Calculated, welandedforsure);
  UpdateLogBookLST(Basic, Calculated, welandedforsure);
}

void UpdateLogBook(bool welandedforsure) {
  // Large records: copied to the heap.
  auto basic = std::make_unique<NMEA_INFO>();
  auto calculated = std::make_unique<DERIVED_INFO>();
  {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    *basic = GPS_INFO;
    *calculated = CALCULATED_INFO;
  }
  UpdateLogBook(*basic, *calculated, welandedforsure);
}

void ResetLogBook() {
  char path[MAX_PATH];
  if (LocalPath(path, "_Logger", "LOGBOOK.TXT")) zv::filesystem::deleteFile(path);
  if (LocalPath(path, "_Logger", "LOGBOOK.LST")) zv::filesystem::deleteFile(path);
}
