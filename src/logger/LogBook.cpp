/*
 * Turns one flight into an entry in three log books: a readable text, a CSV table and a short
 * list. Live flight records and a recovered flight log are both reduced to the same Flight first,
 * so the three writers need not know the source. A writer finds its book, gathers its lines in
 * memory and appends them in one go, and a book that fails does not keep the next from being
 * tried. The CSV table also serves as memory: a recovered flight is looked up there before it is
 * entered, so the column order matters to the reading code too.
 */
#include "logger/LogBook.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/contest/ContestMgr.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "lib/FileReplace.h"
#include "lib/FileSystem.h"
#include "lib/GpsDate.h"
#include "lib/UTF8.h"
#include "lib/Utf8File.h"
#include "lib/math/Geodesy.h"

namespace {

// First line of a new text or list book. The CSV table goes without it, since its first line holds
// the column titles.
const char kHead[] = "### AUTO-GENERATED LOGBOOK (ENCODED IN UTF-8)";

// What one entry tells of a flight, read from the shared records or from a
// recovered flight log.
struct Flight {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;  // the entry's date and UTC time
  double takeOffTime = 0, flightTime = 0, freeFlightStartTime = 0;
  double freeFlightStartQNH = 0, freeFlightStartQFE = 0;
  double maxAltitude = 0, maxHeightGain = 0, odometer = 0;
  // Together with welandedforsure this decides in MakeEntry whether the landing time is shown or
  // left unknown.
  bool flying = false;
  std::string pilot, rego, type, takeoffPlace, landingPlace;
  // These stay false for a recovered flight, whose log is not run through the contest optimiser;
  // the writers then leave the result out or put a placeholder.
  bool classicValid = false, faiValid = false;
  double classic = 0, fai = 0;  // m
  // Empty for a flight taken from the live records; only the text book prints it.
  std::string recovered;        // the recovered log's name
};

// A contest result of the flight, when the optimiser found one.
bool ContestDistance(CContestMgr::TType type, double* distance) {
  const CContestMgr::CResult r = CContestMgr::Instance().Result(type);
  if (r._type == CContestMgr::TYPE_INVALID) return false;
  *distance = r._distance;
  return true;
}

// Pilot, aircraft and place names come from the global settings as they stand at the call, not
// from the two records, so copies taken earlier do not freeze them.
Flight FromRecords(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  Flight f;
  f.year = Basic.Year;
  f.month = Basic.Month;
  f.day = Basic.Day;
  // A receiver past a week roll-over must not date the flight 19.6 years back.
  CorrectGpsWeekRollover(f.year, f.month, f.day);
  f.hour = Basic.Hour;
  f.minute = Basic.Minute;
  f.takeOffTime = Calculated.TakeOffTime;
  f.flightTime = Calculated.FlightTime;
  f.freeFlightStartTime = Calculated.FreeFlightStartTime;
  f.freeFlightStartQNH = Calculated.FreeFlightStartQNH;
  f.freeFlightStartQFE = Calculated.FreeFlightStartQFE;
  f.maxAltitude = Calculated.MaxAltitude;
  f.maxHeightGain = Calculated.MaxHeightGain;
  f.odometer = Calculated.Odometer;
  f.flying = Calculated.Flying;
  f.pilot = PilotName_Config;
  f.rego = AircraftRego_Config;
  f.type = AircraftType_Config;
  f.takeoffPlace = TAKEOFFWP_Name;
  f.landingPlace = LANDINGWP_Name;
  f.classicValid = ContestDistance(CContestMgr::TYPE_OLC_CLASSIC, &f.classic);
  f.faiValid = ContestDistance(CContestMgr::TYPE_OLC_FAI, &f.fai);
  return f;
}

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

// Times are seconds of the UTC day, and the landing is derived rather than recorded: a take-off at
// 36000 with a flight time of 5400 gives 41400, which is 11:30:00 UTC.
Entry MakeEntry(const Flight& f, bool welandedforsure) {
  // Zeroing the struct leaves the free-flight texts as empty strings when the branch below is
  // skipped.
  Entry e{};
  snprintf(e.date, sizeof(e.date), "%04d-%02d-%02d", f.year, f.month, f.day);
  const int takeoff = static_cast<int>(f.takeOffTime);
  const int landing = static_cast<int>(f.takeOffTime + f.flightTime);
  Units::TimeToTextS(e.takeoffLocal, TimeLocal(takeoff));
  Units::TimeToText(e.takeoffUTC, takeoff);
  Units::TimeToTextS(e.takeoffUTCS, takeoff);
  Units::TimeToTextS(e.landingLocal, TimeLocal(landing));
  Units::TimeToText(e.landingUTC, landing);
  Units::TimeToTextS(e.landingUTCS, landing);
  Units::TimeToTextS(e.flightTime, static_cast<int>(f.flightTime));
  // Unknown only when the flight still counts as flying and the caller is not sure of the landing;
  // welandedforsure overrides a flying flag that has not dropped yet.
  e.landed = !(f.flying && !welandedforsure);
  e.freeFlight = AircraftCategory == umGlider && f.freeFlightStartTime > 0;
  if (e.freeFlight) {
    Units::TimeToTextS(e.freeFlightLocal, TimeLocal(static_cast<int>(f.freeFlightStartTime)));
    // Towing lasts from take-off to release: a free-flight start at 36600 after a take-off at
    // 36000 gives 600 seconds.
    Units::TimeToTextS(e.towingTime, static_cast<int>(f.freeFlightStartTime - f.takeOffTime));
  }
  return e;
}

// True for an empty file or one whose last byte is a line feed.
bool EndsWithLineEnd(const char* path) {
  // Binary mode, so the last byte is seen as it is stored.
  FILE* f = fopen(path, "rb");
  // A file that cannot be read counts as properly ended, so no stray line end is queued for it.
  if (f == nullptr) return true;
  int last = '\n';
  // Seeking back one byte fails in an empty file, and last keeps its initial line feed.
  if (fseek(f, -1, SEEK_END) == 0) last = fgetc(f);
  fclose(f);
  return last == '\n' || last == EOF;
}

// One entry gathered in memory, then appended whole: a full card leaves the
// book as it was, never an empty book or half an entry.
struct Book {
  char path[MAX_PATH] = {};
  const char* kind = "";
  bool created = false;
  std::string text;
  // A null line adds just the line end.
  void WriteLn(const char* line) {
    text += line != nullptr ? line : "";
    text += '\n';
  }
  void WriteLn(const std::string& line) { WriteLn(line.c_str()); }
};

// Finds the book (as named, or in another case of its name); created tells
// the caller to write its head lines first.
bool OpenLogBook(Book& book, const char* name, const char* kind) {
  // Only the path and the need for head lines are settled here; nothing is written until
  // CloseLogBook. A false return means no path could be built, and the writer must give up.
  book.kind = kind;
  if (!LocalPath(book.path, "_Logger", name)) {
    StartupStore(".... ERROR updating LogBook%s, file open failure!", kind);
    return false;
  }
  Utf8File existing;
  book.created = !existing.Open(book.path, Utf8File::io_read);
  if (!book.created) {
    // The append has to go to the name that was found. With the asked-for name, a book stored in
    // another case could get a second file beside it.
    CopyTruncateString(book.path, existing.path);
    existing.Close();
    // A book edited by hand may have lost its last line end: the entry
    // must not be glued onto that line.
    if (!EndsWithLineEnd(book.path)) book.WriteLn("");
  }
  return true;
}

// The single point where a book reaches the card. The error code goes to the runtime log, and the
// false return lets WriteLogBooks name the book to the pilot.
bool CloseLogBook(const Book& book) {
  int error = 0;
  if (AppendWhole(book.path, book.text.data(), book.text.size(), &error)) return true;
  StartupStore(".... ERROR updating LogBook%s <%s>: %s", book.kind, book.path, strerror(error));
  return false;
}

// The arguments must match the format exactly, as with printf. A line is cut at 511 bytes;
// WriteCSV builds its record in a string instead, because a cut there would lose columns.
void Line(Book& file, const char* format, auto... args) {
  char line[512];
  snprintf(line, sizeof(line), format, args...);
  file.WriteLn(line);
}

// Shared by the text book and the table, so that both start from the same figure. The subtraction
// comes before the unit conversion: 1250 less 430 gives 820, then scaled.
double TowingAltitude(const Flight& f) { return (f.freeFlightStartQNH - f.freeFlightStartQFE) * ALTITUDEMODIFY; }

// The odometer in the user's unit, rounded alike in every book.
long OdometerShown(const Flight& f) { return std::lround(f.odometer * DISTANCEMODIFY); }

bool WriteTXT(const Flight& f, bool welandedforsure) {
  Book file;
  if (!OpenLogBook(file, "LOGBOOK.TXT", "TXT")) return false;
  const Entry e = MakeEntry(f, welandedforsure);
  if (file.created) {
    file.WriteLn(kHead);
    file.WriteLn("###");
  }
  // The bracket holds the moment of the entry, not the take-off; for a recovered flight it is the
  // time of the last fix.
  Line(file, "[%s  @%02d:%02d]", e.date, f.hour, f.minute);
  file.WriteLn(f.pilot);
  // Paragliders and hang-gliders carry no registration.
  if (!f.rego.empty()) {
    Line(file, "%s (%s)", f.rego.c_str(), f.type.c_str());
  } else {
    file.WriteLn(f.type);
  }
  file.WriteLn("");
  Line(file, "%s:  %s  (UTC %s)", MsgToken(680), e.takeoffLocal, e.takeoffUTC);
  Line(file, "%s:  %s", MsgToken(930), f.takeoffPlace.c_str());
  if (e.landed) {
    Line(file, "%s:  %s  (UTC %s)", MsgToken(386), e.landingLocal, e.landingUTC);
    Line(file, "%s:  %s", MsgToken(931), f.landingPlace.c_str());
  } else {
    // With the landing unknown, the place line is left out as well as the time.
    Line(file, "%s: ??:??:??", MsgToken(386));
  }
  Line(file, "%s: %s", MsgToken(306), e.flightTime);
  if (!f.recovered.empty()) Line(file, "%s: %s", MsgToken(1587), f.recovered.c_str());
  file.WriteLn("");
  if (e.freeFlight) {
    Line(file, "%s: %s  @%.0f%s QNH", MsgToken(1754), e.freeFlightLocal, f.freeFlightStartQNH * ALTITUDEMODIFY,
         Units::GetAltitudeName());
    Line(file, "%s: %s  @%.0f%s QFE", MsgToken(1755), e.towingTime, TowingAltitude(f), Units::GetAltitudeName());
    file.WriteLn("");
  }
  // Contest distances and height gain are printed for these two categories only; a missing contest
  // result drops its line instead of showing zero.
  if (AircraftCategory == umGlider || AircraftCategory == umParaglider) {
    char value[32];
    if (f.classicValid) {
      // Padded to five characters, so 123.4 becomes two spaces and 123, and short distances line
      // up.
      snprintf(value, sizeof(value), "%5.0f", f.classic * DISTANCEMODIFY);
      Line(file, "%s: %s %s", MsgToken(1455), value, Units::GetDistanceName());
    }
    if (f.faiValid) {
      snprintf(value, sizeof(value), "%5.0f", f.fai * DISTANCEMODIFY);
      Line(file, "%s: %s %s", MsgToken(1457), value, Units::GetDistanceName());
    }
    Line(file, "%s: %.0f %s", MsgToken(1769), f.maxHeightGain * ALTITUDEMODIFY, Units::GetAltitudeName());
  }
  Line(file, "%s: %.0f %s", MsgToken(1767), f.maxAltitude * ALTITUDEMODIFY, Units::GetAltitudeName());
  // Outside car mode the odometer leaves out circling: its label says so, so
  // that no pilot reads it against the contest distance.
  Line(file, "%s: %ld %s", MsgToken(AircraftCategory == umCar ? 1167 : 1951), OdometerShown(f),
       Units::GetDistanceName());
  file.WriteLn("");
  return CloseLogBook(file);
}

// One record of 19 fields in the order of the title line. AlreadyEntered reads the date from the
// first three columns and the take-off UTC, with seconds, from the eighth; moving or reformatting
// these breaks its search for duplicates.
bool WriteCSV(const Flight& f, bool welandedforsure) {
  Book file;
  if (!OpenLogBook(file, "LOGBOOK.CSV", "CSV")) return false;
  const Entry e = MakeEntry(f, welandedforsure);
  if (file.created)
    file.WriteLn(
        "Year,Month,Day,Pilot,AircraftRego,AircraftType,TakeoffTime,TakeoffUTC,TakeOffLocation,LandingTime,"
        "LandingUTC,LandingLocation,TowingTime,TowingAltitude,AltUnits,TotalFlyTime,Odometer,OLCdist,DistUnits");
  // Without a free-flight start the altitude column holds 0 and the towing time is empty, so the
  // column count stays the same.
  const int towingAltitude = e.freeFlight ? static_cast<int>(TowingAltitude(f)) : 0;
  // Dashes tell a flight without a contest result from one with a distance of 0.
  char olc[32] = "---";
  if (f.classicValid) snprintf(olc, sizeof(olc), "%.0f", f.classic * DISTANCEMODIFY);
  char buf[32];
  snprintf(buf, sizeof(buf), "%04d,%02d,%02d", f.year, f.month, f.day);
  // The date opens the record; the loop puts a comma before each further field, so none trails at
  // the end.
  std::string line = buf;
  // Names, places and unit texts pass through CsvField because they may hold commas or quotes; the
  // times and numbers are joined as they are.
  for (const std::string& field :
       {CsvField(f.pilot.c_str()), CsvField(f.rego.c_str()), CsvField(f.type.c_str()), std::string(e.takeoffLocal),
        std::string(e.takeoffUTCS), CsvField(f.takeoffPlace.c_str()), std::string(e.landed ? e.landingLocal : "???"),
        std::string(e.landed ? e.landingUTCS : "???"), CsvField(f.landingPlace.c_str()),
        std::string(e.freeFlight ? e.towingTime : ""), std::to_string(towingAltitude),
        CsvField(Units::GetAltitudeName()), std::string(e.flightTime),
        std::to_string(OdometerShown(f)), std::string(olc),
        CsvField(Units::GetDistanceName())}) {
    line += ',';
    line += field;
  }
  file.WriteLn(line);
  return CloseLogBook(file);
}

bool WriteLST(const Flight& f, bool welandedforsure) {
  Book file;
  if (!OpenLogBook(file, "LOGBOOK.LST", "LST")) return false;
  const Entry e = MakeEntry(f, welandedforsure);
  if (file.created) {
    file.WriteLn(kHead);
    file.WriteLn("###");
    Line(file, "[%s]", MsgToken(1753));
  } else {
    // Separates this entry from the one before. A new book needs none, as its head lines come
    // first.
    file.WriteLn("________________________________________");
  }
  // Room for 20 characters of up to four UTF-8 bytes and the terminator: 84 bytes. Cutting by
  // character keeps a multi-byte letter from being split.
  char pilot[21 * 4];
  CopyTruncateStringUTF8(pilot, sizeof(pilot), f.pilot.c_str(), 20);
  char utc[48];
  Line(file, "%04d/%02d/%02d   %s  %s %s", f.year, f.month, f.day, e.flightTime, f.rego.c_str(), pilot);
  snprintf(utc, sizeof(utc), "(UTC %s)", e.takeoffUTC);
  Line(file, "  %s  %s  %s", e.takeoffLocal, utc, f.takeoffPlace.c_str());
  if (e.landed) {
    snprintf(utc, sizeof(utc), "(UTC %s)", e.landingUTC);
    Line(file, "  %s  %s  %s", e.landingLocal, utc, f.landingPlace.c_str());
  } else {
    // The time is unknown but the place is still printed, unlike in the text book.
    Line(file, "  %s  %s  %s", "???", "", f.landingPlace.c_str());
  }
  return CloseLogBook(file);
}

// All three books; the pilot is told, by name, of every book not written.
void WriteLogBooks(const Flight& f, bool welandedforsure) {
  char folder[MAX_PATH];
  // The folder must exist before the first append. A failure here needs no message of its own,
  // since the books that cannot be written are reported below.
  if (LocalPath(folder, "_Logger", "")) zv::filesystem::createDirectory(folder);
  std::string failed;
  if (!WriteTXT(f, welandedforsure)) failed += " LOGBOOK.TXT";
  if (!WriteCSV(f, welandedforsure)) failed += " LOGBOOK.CSV";
  if (!WriteLST(f, welandedforsure)) failed += " LOGBOOK.LST";
  // Each name was added with a leading space; the + 1 skips the first, so two failures read
  // "LOGBOOK.TXT LOGBOOK.CSV" in a single message.
  if (!failed.empty()) DoStatusMessage(MsgToken(1585), failed.c_str() + 1);
}

}  // namespace

// Null gives an empty field. The text a"b,c comes out as "a""b,c", which CsvFields turns back into
// the original.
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

// This function and its CSV and LST counterparts write one book directly: the simulator,
// flight-time and landing checks of UpdateLogBook, and the creation of the folder, are left to the
// caller.
bool UpdateLogBookTXT(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  return WriteTXT(FromRecords(Basic, Calculated), welandedforsure);
}

bool UpdateLogBookCSV(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  return WriteCSV(FromRecords(Basic, Calculated), welandedforsure);
}

bool UpdateLogBookLST(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  return WriteLST(FromRecords(Basic, Calculated), welandedforsure);
}

void UpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure) {
  if (RUN_MODE == RUN_SIM) return;
  if (Calculated.FlightTime <= 0) return;
  if (!welandedforsure && !Calculated.Flying) return;
  // The Flight is built once, so the three books show the same values.
  WriteLogBooks(FromRecords(Basic, Calculated), welandedforsure);
}

void UpdateLogBook(bool welandedforsure) {
  // Large records: copied to the heap.
  auto basic = std::make_unique<NMEA_INFO>();
  auto calculated = std::make_unique<DERIVED_INFO>();
  {
    // The lock covers the copying only. Card writes are slow, and LogNMEA needs the same lock for
    // received lines, so the books are written after its release.
    CScopeLock guard(LockFlightData, UnlockFlightData);
    *basic = GPS_INFO;
    *calculated = CALCULATED_INFO;
  }
  UpdateLogBook(*basic, *calculated, welandedforsure);
}

// Keeping the table also keeps the duplicate check for recovered flights working. The two deleted
// books get their head lines again with the next entry.
void ResetLogBook() {
  char path[MAX_PATH];
  if (LocalPath(path, "_Logger", "LOGBOOK.TXT")) zv::filesystem::deleteFile(path);
  if (LocalPath(path, "_Logger", "LOGBOOK.LST")) zv::filesystem::deleteFile(path);
}

namespace {

// The text after the first ':' of a header line, without its line end.
std::string HeaderValue(const std::string& line) {
  // Only the first colon separates, so later ones stay in the value; a line without a colon gives
  // an empty text.
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

bool Digits(const std::string& s, size_t at, size_t n) {
  // The length is checked first, so a short line is refused before a character past its end is
  // looked at.
  if (s.size() < at + n) return false;
  for (size_t i = at; i < at + n; i++)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// std::stoi throws when it finds no number, so callers test the same range with Digits first.
int Number(const std::string& s, size_t at, size_t n) { return std::stoi(s.substr(at, n)); }

// A B record's coordinate: degrees, minutes x 1000, hemisphere.
double Coordinate(const std::string& s, size_t at, size_t degreeDigits) {
  // Five digits of thousandths of a minute, divided by 60 x 1000: "4730500N" is 47 + 30500 / 60000
  // = 47.5083 degrees. Longitudes differ only in having three degree digits.
  const double value = Number(s, at, degreeDigits) + Number(s, at + degreeDigits, 5) / 60000.0;
  const char h = s[at + degreeDigits + 5];
  return h == 'S' || h == 'W' ? -value : value;
}

// The fields of one table line, quoted ones unquoted.
std::vector<std::string> CsvFields(const std::string& line) {
  // Starts with one empty field, so even an empty line yields a field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); i++) {
    const char c = line[i];
    // Inside quotes a doubled quote stands for one; the extra step skips its second half, which
    // would otherwise end the quoted part.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      i++;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// True when the table holds a flight of that date that took off within the
// span: a power cut after the landing's entry leaves the log of a flight
// already entered.
bool AlreadyEntered(const Flight& f, int first, double span) {
  char path[MAX_PATH];
  // With no table to read, the flight counts as new and gets its entry.
  if (!LocalPath(path, "_Logger", "LOGBOOK.CSV")) return false;
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return false;
  char buf[1024];
  bool found = false;
  while (!found && fgets(buf, sizeof(buf), in) != nullptr) {
    const std::vector<std::string> v = CsvFields(buf);
    int h, m, sec;
    // The title line drops out here too: its eighth column is no time, so sscanf does not find
    // three numbers.
    if (v.size() < 8 || std::atoi(v[0].c_str()) != f.year || std::atoi(v[1].c_str()) != f.month ||
        std::atoi(v[2].c_str()) != f.day || sscanf(v[7].c_str(), "%d:%d:%d", &h, &m, &sec) != 3)
      continue;
    const int takeoff = h * 3600 + m * 60 + sec;
    // A span is used because the log's first fix need not be the booked take-off. With a first fix
    // at 36000 and a span of 5400, a take-off at 10:05:00 (36300) matches and one at 11:30:01 does
    // not.
    found = takeoff >= first && takeoff <= first + span;
  }
  fclose(in);
  return found;
}

}  // namespace

// Reads the log once from top to bottom, summing up time, distance and greatest altitude from its
// fixes. True means the flight was handled, whether entered now or found already entered; a book
// that could not be written is reported to the pilot, not through the result.
bool AddRecoveredFlightToLogBook(const char* igcPath) {
  if (RUN_MODE == RUN_SIM) return false;
  FILE* in = fopen(igcPath, "rb");
  if (in == nullptr) return false;
  Flight f;
  const char* slash = strrchr(igcPath, '/');
  f.recovered = slash != nullptr ? slash + 1 : igcPath;
  f.flying = true;  // its landing is not known
  int first = -1, last = -1;
  // Elapsed time is summed from fix to fix rather than taken as last minus first, so it survives
  // midnight: from 86390 to 20 the step is 30 seconds.
  double elapsed = 0, lat0 = 0, lon0 = 0;
  char buf[256];
  while (fgets(buf, sizeof(buf), in) != nullptr) {
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HFDTE", 0) == 0) {
      // The date header comes in two forms, "HFDTE170524" with digits from position 5 and
      // "HFDTEDATE:170524" from position 10; both give day 17, month 5, year 2024.
      const size_t at = line.rfind("HFDTEDATE:", 0) == 0 ? 10 : 5;
      if (Digits(line, at, 6)) {
        f.day = Number(line, at, 2);
        f.month = Number(line, at + 2, 2);
        f.year = 2000 + Number(line, at + 4, 2);
        CorrectGpsWeekRollover(f.year, f.month, f.day);
      }
    } else if (line.rfind("HFPLT", 0) == 0) {
      f.pilot = HeaderValue(line);
    } else if (line.rfind("HFGTY", 0) == 0) {
      f.type = HeaderValue(line);
    } else if (line.rfind("HFGID", 0) == 0) {
      f.rego = HeaderValue(line);
    } else if (line[0] == 'B' && line.size() >= 35 && Digits(line, 1, 6) && Digits(line, 7, 7) &&
               Digits(line, 15, 8) && Digits(line, 30, 5)) {
      // Fixed columns: time at 1, latitude at 7, longitude at 15, pressure altitude at 25 and GPS
      // altitude at 30, hence the minimum of 35 characters. "101530" becomes 36930 seconds.
      const int tod = Number(line, 1, 2) * 3600 + Number(line, 3, 2) * 60 + Number(line, 5, 2);
      const double lat = Coordinate(line, 7, 2), lon = Coordinate(line, 15, 3);
      // The pressure altitude may carry a minus sign, so it is not tested with Digits and is read
      // with atoi, which does not throw.
      const int baro = std::atoi(line.substr(25, 5).c_str());
      const int gps = Number(line, 30, 5);
      // A GPS altitude of 0 is taken as missing and the pressure altitude stands in; LogPoint
      // passes 0 whenever a GPS altitude offset is set.
      f.maxAltitude = std::max(f.maxAltitude, static_cast<double>(gps != 0 ? gps : baro));
      if (first < 0) {
        first = tod;
      } else {
        // Past midnight UTC the time of day starts again.
        elapsed += ((tod - last) % 86400 + 86400) % 86400;
        double d, bearing;
        DistanceBearing(lat0, lon0, lat, lon, &d, &bearing);
        f.odometer += d;
      }
      // The previous fix is replaced only after the time step and distance from it have been
      // added.
      last = tod;
      lat0 = lat;
      lon0 = lon;
    }
  }
  fclose(in);
  // A log with headers but no usable fix has no take-off time to enter.
  if (first < 0) return false;
  // The log records no take-off as such, so its first fix stands for it.
  f.takeOffTime = first;
  f.flightTime = elapsed;
  // The entry is timed by the last fix: 45296 gives 12:34.
  f.hour = last / 3600;
  f.minute = last / 60 % 60;
  if (AlreadyEntered(f, first, elapsed)) {
    StartupStore(". LogBook: the recovered flight log <%s> is a flight already entered", igcPath);
    return true;
  }
  StartupStore(". LogBook: entry for the recovered flight log <%s>", igcPath);
  // With flying set above, passing false makes MakeEntry treat the landing as unknown.
  WriteLogBooks(f, false);
  return true;
}
