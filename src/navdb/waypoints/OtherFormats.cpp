/*
 * Turns single lines of the DAT, COMPE and OZI waypoint formats into WAYPOINT records, and writes
 * flags and coordinates in the notation that the DAT reader takes. The parsers copy the line
 * first, so the caller's buffer stays as it was, then check and convert the fields in order. On
 * false the record may be partly filled and must not be used, but no comment text has been
 * attached by then: that step comes after the last check that can refuse a line.
 */
#include "navdb/waypoints/OtherFormats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/Units.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// Fields split at every comma, empty ones kept; starts are their offsets.
void SplitCommas(const std::string& line, std::vector<std::string>* fields, std::vector<size_t>* starts) {
  // The line "a,,b" gives the fields "a", "" and "b" with starts 0, 2 and 3. There is one field
  // more than there are commas, so an empty line still gives one empty field. Quotes have no
  // meaning here, unlike in SplitCupLine.
  fields->clear();
  starts->clear();
  size_t pos = 0;
  while (true) {
    const size_t comma = line.find(',', pos);
    starts->push_back(pos);
    if (comma == std::string::npos) {
      fields->push_back(line.substr(pos));
      break;
    }
    fields->push_back(line.substr(pos, comma - pos));
    pos = comma + 1;
  }
}

std::string LineCopy(const char* String) {
  // At most 499 bytes are looked at, and the text ends at the first CR or LF, so that the last
  // field does not carry the line ending.
  std::string line(String, strnlen(String, 499));
  const size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return line;
}

// A name longer than 30 bytes is cut to 29; trailing blanks go, the first two
// characters always stay.
void SetName(WAYPOINT* Temp, const std::string& name) {
  if (name.size() > 30) {
    CopyTruncateString(Temp->Name, 30, name.c_str());
  } else {
    CopyTruncateString(Temp->Name, name.c_str());
  }
  for (int i = static_cast<int>(std::strlen(Temp->Name)) - 1; i > 1 && Temp->Name[i] == ' '; --i) {
    Temp->Name[i] = '\0';
  }
}

}  // namespace

// Reads degrees:minutes or degrees:minutes:seconds followed directly by a hemisphere letter.
// "45:30:36N" and "45:30.6N" both give 45.51, and "12:15W" gives -12.25. Failure is -9999, which
// lies outside both coordinate ranges, so a caller's range check catches it without a separate
// test.
double CalculateAngle(const char* temp) {
  const char* colon = temp ? std::strchr(temp, ':') : nullptr;
  if (colon == nullptr) {
    return -9999;
  }
  // Degrees and minutes both hold a digit: ":N" is a damaged field, not 0.
  const char* lead = temp;
  while (*lead == ' ') ++lead;
  if (!std::isdigit(static_cast<unsigned char>(*lead)) || !std::isdigit(static_cast<unsigned char>(colon[1]))) {
    return -9999;
  }
  const double degrees = std::atoi(temp);
  const char* stop = nullptr;
  const double minutes = StrToDouble(colon + 1, &stop);
  double value;
  // A second colon decides the form: seconds follow as a whole number, and stop moves behind them
  // so that the switch below finds the letter in either form.
  if (*stop == ':') {
    char* end = nullptr;
    const long seconds = std::strtol(stop + 1, &end, 10);
    stop = end;
    value = degrees + (minutes + seconds / 60.0) / 60.0;
  } else {
    value = degrees + minutes / 60.0;
  }
  switch (*stop) {
    case 'N':
    case 'E':
      return value;
    case 'S':
    case 'W':
      return -value;
    default:
      return -9999;
  }
}

// The fields are number, latitude, longitude, altitude, flags, name and an optional comment, so
// six are the least a line can have. The number comes from the file, not from the position in the
// list as in the other two parsers.
bool ParseDAT(char* String, WAYPOINT* Temp) {
  Temp->Visible = true;
  Temp->FarVisible = true;
  Temp->FileNum = globalFileNum;
  Temp->Format = LKW_DAT;

  const std::string line = LineCopy(String);
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  // Empty fields are kept, so that every later field stays in its place.
  SplitCommas(line, &fields, &starts);
  if (fields.size() < 6) {
    return false;
  }
  Temp->Number = std::atoi(fields[0].c_str());
  Temp->Latitude = CalculateAngle(fields[1].c_str());
  if (Temp->Latitude < -90 || Temp->Latitude > 90) return false;
  Temp->Longitude = CalculateAngle(fields[2].c_str());
  if (Temp->Longitude < -180 || Temp->Longitude > 180) return false;
  Temp->Altitude = ReadAltitude(fields[3].c_str());
  if (Temp->Altitude == -9999) return false;

  Temp->Flags = 0;
  // A letter's place in this string is its bit: "AT" sets bits 0 and 1, which makes 3. The order
  // must stay the same as in WaypointFlagsToString. Characters that are not in the string are
  // ignored.
  static const char kLetters[] = "ATLHSFRW";
  for (const char c : fields[4]) {
    const char* at = std::strchr(kLetters, c);
    // strchr also matches the terminator of kLetters, so a null character has to be ruled out or
    // it would set bit 8.
    if (c != '\0' && at != nullptr) {
      Temp->Flags |= 1 << (at - kLetters);
    }
  }
  SetName(Temp, fields[5]);

  if (fields.size() > 6) {
    char text[MAX_COMMENT + 1];
    // Takes the rest of the line from the seventh field on, not the field alone, so that a comment
    // keeps its own commas.
    CopyTruncateString(text, sizeof(text), line.c_str() + starts[6]);
    SetWaypointText(Temp->Comment, text);
  } else {
    SetWaypointText(Temp->Comment, nullptr);
  }
  FinishParsedWaypoint(Temp);
  return true;
}

namespace {

// A decimal number of degrees up to the degree sign (0xBA, alone as in
// Latin-1 files or as UTF-8 C2 BA), then the hemisphere letter and a blank.
// Returns the position after the blank, or null.
const char* CompeAngle(const char* p, char pos, char neg, double* value) {
  // Only the first 20 bytes are searched, so a sign further along cannot be taken for this
  // angle's.
  const char* sign = nullptr;
  for (int i = 0; i < 20 && p[i] != '\0'; ++i) {
    if (static_cast<unsigned char>(p[i]) == 0xBA) {
      sign = p + i;
      break;
    }
  }
  if (sign == nullptr) return nullptr;
  const char* numberEnd = sign;
  // In UTF-8 the sign is two bytes, and the C2 before it must not end up in the number, where the
  // test for a full parse would refuse it.
  if (numberEnd > p && static_cast<unsigned char>(numberEnd[-1]) == 0xC2) --numberEnd;
  if (numberEnd - p > 15 || numberEnd == p) return nullptr;
  const std::string number(p, numberEnd);
  const char* stop = nullptr;
  const double v = StrToDouble(number.c_str(), &stop);
  if (*stop != '\0') return nullptr;
  const char hemi = sign[1];
  // The order matters at the end of the line: if the sign is the last byte, hemi is the terminator
  // and fails the first test, so sign[2] is not read. "12.25", sign, "W" and a blank give -12.25.
  if ((hemi != pos && hemi != neg) || sign[2] != ' ') return nullptr;
  *value = hemi == neg ? -v : v;
  return sign + 3;
}

}  // namespace

// Walks the line with one pointer: W, name, A, latitude, longitude, date, time, altitude,
// description, each ended by a blank. A blank too many or too few refuses the line, except that W
// may be followed by one or two.
bool ParseCOMPEWayPointString(char* String, WAYPOINT* Temp) {
  const std::string line(String, strnlen(String, 500));
  if (line.size() <= 64) return false;
  const char* p = line.c_str();
  if (p[0] != 'W' || p[1] != ' ') return false;
  p += 2;
  if (*p == ' ') {
    ++p;
    if (*p == ' ') return false;
  }
  Temp->FileNum = globalFileNum;
  Temp->Visible = true;
  Temp->FarVisible = true;
  Temp->Format = LKW_COMPE;
  Temp->Number = static_cast<int>(WayPointList.size());

  // 1 to 16 characters up to the next blank. Characters, not bytes: a Latin-1
  // file reaches here in UTF-8, with two bytes for each accented letter.
  const char* blank = nullptr;
  unsigned characters = 0;
  for (const char* q = p; *q != '\0'; ++q) {
    if (*q == ' ') {
      blank = q;
      break;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "Zürich" has 7
    // bytes but counts 6. The seventeenth character ends the loop with blank still null, which
    // refuses the line.
    if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80 && ++characters > 16) break;
  }
  if (blank == nullptr || blank == p) return false;
  const std::string name(p, blank);
  p = blank + 1;
  if (p[0] != 'A' || p[1] != ' ') return false;
  p += 2;

  double lat = 0, lon = 0;
  p = CompeAngle(p, 'N', 'S', &lat);
  if (p == nullptr) return false;
  p = CompeAngle(p, 'E', 'W', &lon);
  if (p == nullptr) return false;

  // Date and time, each up to the next blank.
  if (*p == '\0' || *p == ' ') return false;
  p = std::strchr(p, ' ');
  if (p == nullptr) return false;
  ++p;
  p = std::strchr(p, ' ');
  if (p == nullptr) return false;
  ++p;
  // What is left must hold at least 8 bytes and begin with the altitude at once.
  if (std::strlen(p) < 8 || *p == ' ') return false;
  const char* altEnd = std::strchr(p, ' ');
  if (altEnd == nullptr || altEnd - p > 15) return false;
  const std::string alt(p, altEnd);
  const char* desc = altEnd + 1;

  CopyTruncateString(Temp->Name, name.c_str());
  if (lat < -90 || lat > 90 || lon < -180 || lon > 180) return false;
  Temp->Latitude = lat;
  Temp->Longitude = lon;
  Temp->Altitude = ReadAltitude(alt.c_str());
  if (Temp->Altitude == -9999) return false;
  Temp->Flags = TURNPOINT;

  const size_t len = std::strlen(desc);
  if (len > 250) {
    char text[250];
    CopyTruncateString(text, sizeof(text), desc);
    SetWaypointText(Temp->Comment, text);
  } else {
    SetWaypointText(Temp->Comment, desc);
  }
  return true;
}

// Uses the name, latitude, longitude, description and altitude at indexes 1, 2, 3, 10 and 14,
// hence the minimum of 15 fields. Coordinates are signed decimal degrees.
bool ParseOZIWayPointString(char* String, WAYPOINT* Temp) {
  Temp->FileNum = globalFileNum;
  Temp->Format = LKW_OZI;
  Temp->Flags = TURNPOINT;
  Temp->Visible = true;
  Temp->FarVisible = true;
  Temp->Number = static_cast<int>(WayPointList.size());
  Temp->Name[0] = '\0';

  const std::string line = LineCopy(String);
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  SplitCommas(line, &fields, &starts);
  if (fields.size() < 15) return false;

  SetName(Temp, fields[1]);
  const char* stop = nullptr;
  Temp->Latitude = StrToDouble(fields[2].c_str(), &stop);
  if (Temp->Latitude < -90 || Temp->Latitude > 90) return false;
  Temp->Longitude = StrToDouble(fields[3].c_str(), &stop);
  if (Temp->Longitude < -180 || Temp->Longitude > 180) return false;

  std::string desc = fields[10];
  if (!desc.empty()) {
    while (desc.size() > 2 && desc.back() == ' ') desc.pop_back();
    char text[MAX_COMMENT + 1];
    CopyTruncateString(text, sizeof(text), desc.c_str());
    SetWaypointText(Temp->Comment, text);
  } else {
    SetWaypointText(Temp->Comment, nullptr);
  }
  // The file has feet and the record metres: 1000 becomes about 304.8.
  Temp->Altitude = StrToDouble(fields[14].c_str(), &stop) / 3.281;
  // A number too long for a double stands for no altitude, as -777 does.
  if (!std::isfinite(Temp->Altitude)) Temp->Altitude = 0;
  // Zero and negative values count as unknown and are replaced by the terrain height; -777 feet
  // arrives here as about -237.
  if (Temp->Altitude <= 0) {
    WaypointAltitudeFromTerrain(Temp);
  }
  return true;
}

// Appends to what Flags already holds, so the buffer must be a terminated string with room for
// eight letters and a null. 3 adds "AT"; with none of the low eight bits set it adds "T", so a
// record without flags comes back from ParseDAT as a turnpoint.
void WaypointFlagsToString(int FlagsNum, char* Flags) {
  static const char kLetters[] = "ATLHSFRW";
  char* out = Flags + std::strlen(Flags);
  bool any = false;
  for (int bit = 0; bit < 8; ++bit) {
    if (FlagsNum & (1 << bit)) {
      *out++ = kLetters[bit];
      any = true;
    }
  }
  if (!any) *out++ = 'T';
  *out = '\0';
}

// Buffer must hold 16 bytes. The remainders bound the width of the figures so that the text fits.
// 46 degrees, 30 minutes, 36 seconds north becomes "46:30:36N", which CalculateAngle reads as
// 46.51.
void WaypointLatitudeToString(double Latitude, char* Buffer) {
  int d, m, sec;
  bool north;
  Units::LatitudeToDMS(Latitude, &d, &m, &sec, &north);
  std::snprintf(Buffer, 16, "%02d:%02d:%02d%c", d % 100, m % 100, sec % 100, north ? 'N' : 'S');
}

// As for latitude, but with degrees padded to three digits: 7 degrees, 5 minutes, 9 seconds east
// is "007:05:09E".
void WaypointLongitudeToString(double Longitude, char* Buffer) {
  int d, m, sec;
  bool east;
  Units::LongitudeToDMS(Longitude, &d, &m, &sec, &east);
  std::snprintf(Buffer, 16, "%03d:%02d:%02d%c", d % 1000, m % 100, sec % 100, east ? 'E' : 'W');
}
