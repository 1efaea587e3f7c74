/*
 * Turns the comma-separated lines of a CUP waypoint file into WAYPOINT records, and positions back
 * into CUP text. The header line is read first and yields a CupColumns, which tells the waypoint
 * parser the field each value is in. Splitting a line also records where each field starts,
 * because the unquoted fields no longer show whether quotes were there or which commas were text.
 * Unreadable angles, altitudes and lengths travel as -9999: a bad position refuses the line, a bad
 * altitude becomes 0 and a bad runway length -1.
 */
#include "navdb/waypoints/CupFormat.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/RuntimeLog.h"
#include "lib/StringUtil.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"

// Gives at least one field, even for an empty line, and "a," gives two, the second empty. Quotes
// around a field are dropped and doubled ones become one, so "x ""y""",z yields x "y" and z.
// starts holds the offset of each field in line, at its opening quote if it has one.
void SplitCupLine(const char* line, std::vector<std::string>* fields, std::vector<size_t>* starts) {
  starts->clear();
  // The strings of an earlier line are written over: their buffers stay.
  size_t used = 0;
  const char* p = line;
  while (true) {
    starts->push_back(static_cast<size_t>(p - line));
    if (used == fields->size()) {
      fields->emplace_back();
    }
    std::string& field = (*fields)[used++];
    field.clear();
    // A quote is special only as the very first character of a field; after a blank it is plain
    // text. A quoted part that is never closed takes the rest of the line, commas included.
    if (*p == '"') {
      ++p;
      while (*p != '\0') {
        const char* q = p;
        while (*q != '\0' && *q != '"') ++q;
        field.append(p, static_cast<size_t>(q - p));
        p = q;
        if (*p == '"') {
          if (p[1] == '"') {
            field += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
      }
    }
    // Text after a closing quote, or an unquoted field, runs to the comma.
    const char* q = p;
    while (*q != '\0' && *q != ',') ++q;
    field.append(p, static_cast<size_t>(q - p));
    p = q;
    if (*p != ',') {
      break;
    }
    ++p;
  }
  // Drops the strings left over from an earlier line with more fields, so that fields and starts
  // have the same size.
  fields->resize(used);
}

// The text as it stands in the line, quotes included. starts must come from this same line. In
// a,bc,d the starts are 0, 2 and 5, so column 1 has 5 - 1 - 2 = 2 characters, the 1 being the
// comma.
std::string CupRawField(const std::string& line, const std::vector<size_t>& starts, int column, bool toEnd) {
  if (column < 0 || static_cast<size_t>(column) >= starts.size()) {
    return std::string();
  }
  const size_t begin = starts[column];
  if (toEnd || static_cast<size_t>(column) + 1 == starts.size()) {
    return line.substr(begin);
  }
  return line.substr(begin, starts[column + 1] - 1 - begin);
}

namespace {

// The pointer to member lets several spellings of a key fill the same column.
struct CupKey {
  const char* name;
  int CupColumns::*member;
};

const CupKey kCupKeys[] = {
    {"name", &CupColumns::name},       {"title", &CupColumns::name},    {"code", &CupColumns::code},
    {"country", &CupColumns::country}, {"lat", &CupColumns::lat},       {"latitude", &CupColumns::lat},
    {"lon", &CupColumns::lon},         {"longitude", &CupColumns::lon}, {"elev", &CupColumns::elev},
    {"elevation", &CupColumns::elev},  {"style", &CupColumns::style},   {"rwdir", &CupColumns::rwdir},
    {"rwlen", &CupColumns::rwlen},     {"freq", &CupColumns::freq},     {"desc", &CupColumns::desc},
    {"description", &CupColumns::desc},
};

}  // namespace

// A quick test of the first key only: it must be followed by a comma or a blank. A waypoint with
// an unquoted name such as "Lat 1" passes as well, so ParseCupHeader has the last word.
bool MayBeCupHeader(const char* line) {
  // Every key begins with one of these letters: a waypoint line (a quote
  // first) is passed at once.
  if (line[0] == '\0' || std::strchr("nNtTcClLeEsSrRfFdD", line[0]) == nullptr) {
    return false;
  }
  for (const CupKey& k : kCupKeys) {
    const size_t n = std::strlen(k.name);
    if (strncasecmp(line, k.name, n) == 0 && (line[n] == ',' || line[n] == ' ')) {
      return true;
    }
  }
  return false;
}

// Works on a copy, so *columns is untouched when the name, latitude or longitude column is
// missing. Keys may come in any order and case. Of two keys for one member the first wins: with
// "name,title" the name is column 0.
bool ParseCupHeader(const char* line, CupColumns* columns) {
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  SplitCupLine(line, &fields, &starts);
  CupColumns c;
  c.name = c.code = c.country = c.lat = c.lon = c.elev = c.style = c.rwdir = c.rwlen = c.freq = c.desc = -1;
  c.count = static_cast<int>(fields.size());
  for (int i = 0; i < c.count; ++i) {
    std::string key = fields[i];
    trim_inplace(key);
    for (const CupKey& k : kCupKeys) {
      if (strcasecmp(key.c_str(), k.name) == 0 && c.*(k.member) == -1) {
        c.*(k.member) = i;
      }
    }
    // keepLines makes ParseCUPWayPointString store the text of each line in FileLine.
    if (!c.Holds(i)) {
      c.keepLines = true;
    }
  }
  if (c.name < 0 || c.lat < 0 || c.lon < 0) {
    return false;
  }
  c.header = line;
  while (!c.header.empty() && (c.header.back() == '\r' || c.header.back() == '\n')) {
    c.header.pop_back();
  }
  *columns = std::move(c);
  return true;
}

namespace {

// Trailing blanks go, but the first two characters always stay.
void TrimTrailingBlanksKeepTwo(char* s) {
  // The index is an int because an empty text starts it at -1. "A" with four blanks keeps one of
  // them.
  for (int i = static_cast<int>(std::strlen(s)) - 1; i > 1; --i) {
    if (s[i] != ' ') {
      break;
    }
    s[i] = '\0';
  }
}

void RemoveChars(char* s, const char* chars) {
  char* out = s;
  for (const char* in = s; *in != '\0'; ++in) {
    if (std::strchr(chars, *in) == nullptr) {
      *out++ = *in;
    }
  }
  *out = '\0';
}

// A text longer than max bytes is cut to max - 1 bytes, on a character boundary.
void CutLonger(char* dest, size_t dest_size, const std::string& src, size_t max) {
  if (src.size() > max) {
    CopyTruncateString(dest, std::min(dest_size, max), src.c_str());
  } else {
    CopyTruncateString(dest, dest_size, src.c_str());
  }
}

// Returns a reference, so a missing column needs a static empty string. The result is valid only
// until fields is split into again.
const std::string& Field(const std::vector<std::string>& fields, int column) {
  static const std::string empty;
  return column >= 0 && column < static_cast<int>(fields.size()) ? fields[column] : empty;
}

// Digits only, 1 to n of them.
bool AllDigits(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Reads degrees, two digits of minutes, a point, one to three decimals and the hemisphere letter.
// With two degree digits "5107.830N" is 51 + 7.830 / 60 = 51.1305. Any other shape gives -9999,
// which lies outside the range the caller checks.
double CUPToAngle(const char* temp, size_t degDigits, char pos, char neg) {
  const size_t len = std::strlen(temp);
  if (len < degDigits + 5 || len > degDigits + 7) {
    return -9999;
  }
  const char* dot = std::strchr(temp, '.');
  if (dot == nullptr || static_cast<size_t>(dot - temp) != degDigits + 2 || !AllDigits(temp, degDigits + 2)) {
    return -9999;
  }
  const size_t tail = std::strlen(dot + 1);
  if (tail < 2 || tail > 4) {
    return -9999;
  }
  const size_t fracDigits = tail - 1;
  const char hemi = dot[1 + fracDigits];
  if ((hemi != pos && hemi != neg) || !AllDigits(dot + 1, fracDigits)) {
    return -9999;
  }
  int degrees = 0, minutes = 0, thousandths = 0;
  for (size_t i = 0; i < degDigits; ++i) degrees = degrees * 10 + (temp[i] - '0');
  minutes = (temp[degDigits] - '0') * 10 + (temp[degDigits + 1] - '0');
  for (size_t i = 0; i < fracDigits; ++i) thousandths = thousandths * 10 + (dot[1 + i] - '0');
  // Brings the decimals to thousandths: the 8 of "5107.8N" is one digit and becomes 800. Index 0
  // is not reached, since there is at least one decimal.
  static const int scale[] = {0, 100, 10, 1};
  thousandths *= scale[fracDigits];
  double value = degrees + (minutes + thousandths / 1000.0) / 60.0;
  return hemi == neg ? -value : value;
}

// The number at the start and where its unit begins (leading blanks skipped,
// blanks before the unit too); false when there is no number.
bool NumberAndUnit(const char* temp, double* value, std::string* unit) {
  if (temp == nullptr) {
    return false;
  }
  const char* p = temp;
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  // Asks for a digit before converting, so that a text without a number is not taken for 0. ".5"
  // passes, "-." does not.
  if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9'))) {
    return false;
  }
  const char* stop = nullptr;
  *value = StrToDouble(p, &stop);
  const char* u = stop;
  while (*u == ' ') ++u;
  unit->assign(u);
  while (!unit->empty() && (unit->back() == ' ' || unit->back() == '\t' || unit->back() == '\r' || unit->back() == '\n')) {
    unit->pop_back();
  }
  return true;
}

// The integer at the start of a field as atoi reads it, fallback when it
// does not fit between lo and hi.
long FieldInteger(const std::string& text, long fallback, long lo, long hi) {
  // strtol sets errno on overflow but does not reset it, so an old ERANGE would spoil a good
  // number. Text without digits reads as 0, not as fallback.
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return errno == ERANGE || value < lo || value > hi ? fallback : value;
}

}  // namespace

double CUPToLat(const char* temp) { return temp ? CUPToAngle(temp, 2, 'N', 'S') : -9999; }
double CUPToLon(const char* temp) { return temp ? CUPToAngle(temp, 3, 'E', 'W') : -9999; }

// Metres, from a number with no unit, metres or feet: "1000ft" is 1000 / 3.281, about 304.8. An
// unknown unit gives -9999 rather than a guess.
double ReadAltitude(const char* temp) {
  double value;
  std::string unit;
  if (!NumberAndUnit(temp, &value, &unit) || !std::isfinite(value)) {
    return -9999;
  }
  if (unit.empty() || unit == "m" || unit == "M") {
    return value;
  }
  if (strcasecmp(unit.c_str(), "f") == 0 || strcasecmp(unit.c_str(), "ft") == 0) {
    return value / 3.281;
  }
  return -9999;
}

// Metres too, but with miles as well: "1ml" gives about 1609 and "1nm" about 1852.
double ReadLength(const char* temp) {
  double value;
  std::string unit;
  if (!NumberAndUnit(temp, &value, &unit) || !std::isfinite(value)) {
    return -9999;
  }
  if (unit.empty()) {
    return value;
  }
  if (unit[0] == 'm') {
    return (unit.size() > 1 && unit[1] == 'l') ? value / 0.00062137 : value;
  }
  if (unit[0] == 'n') {
    return value / 0.00053996;
  }
  if (strcasecmp(unit.c_str(), "f") == 0 || strcasecmp(unit.c_str(), "ft") == 0) {
    return value / 3.281;
  }
  return -9999;
}

void CleanCupCode(char* TpCode) {
  RemoveChars(TpCode, "\"");
  TrimTrailingBlanksKeepTwo(TpCode);
}

std::string CupDescriptionText(const std::string& desc, bool quoted) {
  char text[MAX_COMMENT];
  CopyTruncateString(text, sizeof(text), desc.c_str());
  size_t len = std::strlen(text);
  while (len > 2 && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == ' ')) {
    text[--len] = '\0';
  }
  // A quoted field's quotes are its text; stray ones in an unquoted field go.
  if (!quoted) RemoveChars(text, "\"");
  return text;
}

// Looks at the raw line, since the split field has already lost its quotes. line must be the text
// that starts was made from.
bool CupFieldQuoted(const std::string& line, const std::vector<size_t>& starts, int column) {
  return column >= 0 && static_cast<size_t>(column) < starts.size() && starts[column] < line.size() &&
         line[starts[column]] == '"';
}

std::string CupLastFieldText(const std::string& raw) {
  if (raw.empty() || raw[0] != '"') return raw;
  // The quoted text, two quotes standing for one; what follows the closing
  // quote runs to the line's end, commas and all.
  std::string out;
  size_t i = 1;
  for (; i < raw.size(); ++i) {
    if (raw[i] == '"') {
      if (i + 1 < raw.size() && raw[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      ++i;
      break;
    }
    out += raw[i];
  }
  // After an unclosed quote i equals the size, and nothing is added.
  out.append(raw, std::min(i, raw.size()), std::string::npos);
  return out;
}

std::string CupDescription(const std::string& line, const std::vector<size_t>& starts,
                           const std::vector<std::string>& fields, int column, bool last) {
  if (column < 0 || static_cast<size_t>(column) >= fields.size()) return std::string();
  const bool quoted = CupFieldQuoted(line, starts, column);
  // The description is the rest of the line when it is the last column, so
  // that commas of an unquoted description stay; otherwise its field.
  const std::string desc = last ? CupLastFieldText(line.substr(starts[column])) : fields[column];
  return CupDescriptionText(desc, quoted);
}

void CleanCupName(char* name, bool quoted) {
  // The quotes go first: a blank before them ends the name once they are gone.
  if (!quoted) RemoveChars(name, "\"");
  TrimTrailingBlanksKeepTwo(name);
}

bool ParseCUPWayPointString(char* String, WAYPOINT* Temp) {
  return ParseCUPWayPointString(String, Temp, CupColumns{});
}

// False means that Temp is only partly filled and must not be used. Number is the index the
// waypoint takes if it is the next one appended to WayPointList.
bool ParseCUPWayPointString(const char* String, WAYPOINT* Temp, const CupColumns& columns) {
  Temp->Format = LKW_CUP;
  Temp->FileNum = globalFileNum;
  Temp->Visible = true;
  Temp->FarVisible = true;
  Temp->Number = static_cast<int>(WayPointList.size());

  // One line after another: the buffers of the last one are used again.
  thread_local std::string line;
  thread_local std::string rest;
  thread_local std::vector<std::string> fields;
  thread_local std::vector<size_t> starts;
  line.assign(String);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
    line.pop_back();
  }
  if (line.size() <= 10) {
    return false;
  }
  // A comma at the very start is skipped: the fields shift.
  const size_t skip = line[0] == ',' ? 1 : 0;
  SplitCupLine(line.c_str() + skip, &fields, &starts);
  const int n = static_cast<int>(fields.size());
  // A short line is refused only when it also has fewer fields than the header. Ten fields under a
  // header of 13 pass, and Field reads the missing ones as empty.
  if (n < 10 && n < columns.count) {
    return false;
  }

  // The offsets in starts count from after a skipped comma, so they fit rest and not line.
  rest.assign(line, skip);
  char buf[32];
  CutLonger(buf, sizeof(buf), Field(fields, columns.name), 30);
  CleanCupName(buf, CupFieldQuoted(rest, starts, columns.name));
  CopyTruncateString(Temp->Name, buf);

  CutLonger(Temp->Code, sizeof(Temp->Code), Field(fields, columns.code), 15);
  RemoveChars(Temp->Code, "\"|");
  TrimTrailingBlanksKeepTwo(Temp->Code);
  const bool home = std::strcmp(Temp->Code, "ZVHOME") == 0;
  if (home) {
    StartupStore(". Found ZVHOME inside CUP waypoint <%s>%s", Temp->Name, "\n");
  }

  std::string country = Field(fields, columns.country).substr(0, 10);
  if (country.size() > 3) country.resize(3);
  if (country == "|") country.clear();
  CopyTruncateString(Temp->Country, country.c_str());

  Temp->Latitude = CUPToLat(Field(fields, columns.lat).c_str());
  // This also catches the -9999 of an unreadable latitude.
  if (Temp->Latitude < -90 || Temp->Latitude > 90) {
    return false;
  }
  Temp->Longitude = CUPToLon(Field(fields, columns.lon).c_str());
  if (Temp->Longitude < -180 || Temp->Longitude > 180) {
    return false;
  }
  Temp->Altitude = ReadAltitude(Field(fields, columns.elev).c_str());
  if (Temp->Altitude == -9999) {
    Temp->Altitude = 0;
  }

  // A style that is no short is no known style.
  Temp->Style = static_cast<short>(FieldInteger(Field(fields, columns.style), 0, SHRT_MIN, SHRT_MAX));
  switch (Temp->Style) {
    case 2:
    case 4:
    case 5:
      Temp->Flags = AIRPORT | LANDPOINT;
      break;
    case 3:
      Temp->Flags = LANDPOINT;
      break;
    default:
      Temp->Flags = TURNPOINT;
      break;
  }
  // Must follow the switch, which overwrites Flags.
  if (home) {
    Temp->Flags |= HOME;
  }

  const std::string& rwdir = Field(fields, columns.rwdir);
  if (rwdir.empty() || rwdir == "|") {
    Temp->RunwayDir = -1;
  } else {
    // The fallback lies apart from real directions, so a number too large for an int becomes -1,
    // unknown, and not direction 0.
    const long dir = FieldInteger(rwdir, LONG_MIN, INT_MIN, INT_MAX);
    Temp->RunwayDir = dir == LONG_MIN ? -1 : static_cast<int>(AngleLimit360(static_cast<double>(dir)));
  }
  const std::string& rwlen = Field(fields, columns.rwlen);
  if (rwlen.empty() || rwlen == "|") {
    Temp->RunwayLen = -1;
  } else {
    const double len = ReadLength(rwlen.c_str());
    // A length that cannot be read, or no int could hold, is unknown.
    Temp->RunwayLen = len == -9999 || !(len > INT_MIN && len < INT_MAX) ? -1 : static_cast<int>(len);
  }

  CutLonger(Temp->Freq, sizeof(Temp->Freq), Field(fields, columns.freq), 15);
  TrimRight(Temp->Freq);
  RemoveChars(Temp->Freq, "\"|");

  const bool haveDesc = columns.desc >= 0 && columns.desc < n;
  // Compared with the header's count, not with n: commas in an unquoted description make extra
  // fields. With 11 columns and the description in column 10, "long, flat" splits into two fields,
  // yet the column is still the last one and the whole text is kept.
  const bool descLast = columns.desc == columns.count - 1;
  if (haveDesc) {
    const std::string text = CupDescription(rest, starts, fields, columns.desc, descLast);
    if (!text.empty()) {
      SetWaypointText(Temp->Comment, text.c_str());
    }
  } else {
    SetWaypointText(Temp->Comment, nullptr);
  }
  // What the record cannot hold is written back from the line itself.
  const bool descCut =
      haveDesc && (descLast ? rest.size() - starts[columns.desc] : fields[columns.desc].size()) >=
                      static_cast<size_t>(MAX_COMMENT);
  // FileLine holds the line, less a skipped comma, when the description reaches MAX_COMMENT bytes
  // or the header set keepLines; otherwise it is null.
  SetWaypointText(Temp->FileLine, descCut || columns.keepLines ? line.c_str() + skip : nullptr);

  FinishParsedWaypoint(Temp);
  return true;
}

namespace {

// Whole degrees, whole minutes and rounded thousandths of a minute, with the
// carries.
void SplitCupAngle(double value, int* d, int* m, int* t) {
  // The sign is dropped here; the callers put it into the hemisphere letter. For 47.99999999 the
  // minutes are 59 and the thousandths round to 1000, which carries to 60 minutes and then to 48
  // degrees exactly.
  const double a = std::fabs(value);
  *d = static_cast<int>(a);
  const double x = (a - *d) * 60;
  *m = static_cast<int>(x);
  *t = static_cast<int>(0.5 + (x - *m) * 1000);
  if (*t >= 1000) {
    *t -= 1000;
    *m += 1;
  }
  // Comes after the carry from the thousandths, which can itself raise the minutes to 60.
  if (*m >= 60) {
    *m -= 60;
    *d += 1;
  }
}

}  // namespace

// Buffer must have room for 16 bytes. The remainders hold each number to its width, so the text
// has the nine characters CUPToLat accepts: 51.1305 gives "5107.830N".
void LatitudeToCUPString(double Latitude, char* Buffer) {
  int d, m, t;
  SplitCupAngle(Latitude, &d, &m, &t);
  std::snprintf(Buffer, 16, "%02d%02d.%03d%c", d % 100, m % 100, t % 1000, Latitude < 0 ? 'S' : 'N');
}

// Same, with the three degree digits CUPToLon needs: -2.2583333 gives "00215.500W".
void LongitudeToCUPString(double Longitude, char* Buffer) {
  int d, m, t;
  SplitCupAngle(Longitude, &d, &m, &t);
  std::snprintf(Buffer, 16, "%03d%02d.%03d%c", d % 1000, m % 100, t % 1000, Longitude < 0 ? 'W' : 'E');
}
