// The OpenAIP airspace format (XML, data format 1.1).
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/RuntimeLog.h"
#include "lib/StringUtil.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"
#include "lib/math/Atmosphere.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

// The type of a CATEGORY, -1 for an unknown one, -2 for one skipped silently.
int CategoryType(const char* cat) {
  // Needs a text that is not empty, since the second character is read at once; the caller skips
  // an empty CATEGORY before this.
  if (cat[1] == '\0') {
    switch (cat[0]) {
      case 'A': return CLASSA;
      case 'B': return CLASSB;
      case 'C': return CLASSC;
      case 'D': return CLASSD;
      case 'E': return CLASSE;
      case 'F': return CLASSF;
      case 'G': return CLASSG;
      default: return -1;
    }
  }
  // Unlike the names below, this one must match in case throughout. There "Danger" is accepted,
  // but "danger" is unknown because of its first letter.
  if (strcmp(cat, "TMZ") == 0) return CLASSTMZ;
  struct Named {
    const char* name;
    int type;
  } static const named[] = {{"CTR", CTR},          {"DANGER", DANGER},     {"GP", NOGLIDER},
                            {"GSEC", GLIDERSECT},  {"GLIDING", GLIDERSECT}, {"PROHIBITED", PROHIBITED},
                            {"RESTRICTED", RESTRICT}, {"RMZ", CLASSRMZ},   {"WAVE", WAVE},
                            {"UIR", -2}};
  for (const Named& n : named) {
    // The first letter exactly, the rest without regard to case.
    if (cat[0] == n.name[0] && strcasecmp(cat + 1, n.name + 1) == 0) return n.type;
  }
  return -1;
}

// Reads "lon lat, lon lat, ...". One bad point rejects the whole polygon, and so does a trailing
// comma, as the empty piece after it has no number. Points read before a failure stay in the
// array, so the caller must drop it.
bool ParsePolygon(const char* text, CPoint2DArray& points) {
  if (!text || !*text) return false;
  std::string s(text);
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    const std::string point = s.substr(start, comma - start);
    const char* p = point.c_str();
    char* end = nullptr;
    const double lon = strtod(p, &end);
    // No number was converted. The blanks before a number need no care, as strtod skips them.
    if (end == p) return false;
    p = end;
    const double lat = strtod(p, &end);
    if (end == p) return false;
    // Written as negated range tests so that NaN, which strtod can return, is refused as well.
    if (!(lon >= -180 && lon <= 180) || !(lat >= -90 && lat <= 90)) return false;
    // The file gives longitude first, the point takes latitude first.
    points.emplace_back(lat, lon);
    start = comma + 1;
  }
  return !points.empty();
}

}  // namespace

// Turns one limit into metres and its reference. On false the limit is unusable and the caller
// skips the airspace; the fields are reset first, so nothing from an earlier limit remains.
bool CAirspaceManager::ReadAltitudeOpenAIP(const XMLNode& node, AIRSPACE_ALT* Alt) {
  Alt->Altitude = 0;
  Alt->FL = 0;
  Alt->AGL = 0;
  Alt->Base = abUndef;
  if (node.isEmpty() || node.nElement() == 0) return false;
  XMLNode alt = node.getChildNode("ALT");
  if (alt.isEmpty()) return false;
  const char* unit = alt.getAttribute("UNIT");
  if (!unit) return false;
  double factor;
  // The factor is units per metre, so value / factor is metres for both units: 6500 F and 65 FL
  // give the same height of about 1981 m.
  if (strcmp(unit, "F") == 0)
    factor = AIRSPACE_FT_PER_M;
  else if (strcmp(unit, "FL") == 0)
    factor = AIRSPACE_FT_PER_M / 100;
  else
    return false;
  const char* text = alt.getText();
  if (!text) return false;
  const double value = StrToDouble(text);
  const char* ref = node.getAttribute("REFERENCE");
  if (!ref) return false;
  if (strcmp(ref, "STD") == 0) {
    Alt->Base = abFL;
    // FL is kept in hundreds of feet: 95 FL stays 95, and 9500 F becomes 95.
    Alt->FL = strcmp(unit, "FL") == 0 ? value : value / 100;
    // A standard pressure height has to be converted to be comparable with altitudes above sea
    // level.
    Alt->Altitude = QNEAltitudeToQNHAltitude(value / factor);
  } else if (strcmp(ref, "GND") == 0) {
    Alt->Base = abAGL;
    // Zero or less means the ground itself, marked with -1, the same mark the OpenAir reader uses
    // for GND and SFC.
    Alt->AGL = value > 0 ? value / factor : -1;
  } else if (strcmp(ref, "MSL") == 0) {
    Alt->Base = abMSL;
    Alt->Altitude = value / factor;
  }
  // A REFERENCE other than the three above has left the base undefined.
  return Alt->Base != abUndef;
}

// A fault in the file as a whole returns false; a fault in one ASP skips that airspace and reading
// goes on.
bool CAirspaceManager::FillAirspacesFromOpenAIP(ZZIP_FILE* fp) {
  StartupStore(". Reading OpenAIP airspace file");
  if (!fp) return false;
  // The size is found by seeking to the end, so the position must be set back before reading.
  const int64_t size = ZipSeek(fp, 0, SEEK_END);
  if (size < 0) {
    StartupStore(". ERROR, FillAirSpaceFromOpenAIP ftell failure");
    return false;
  }
  ZipSeek(fp, 0, SEEK_SET);
  std::string text;
  try {
    text.assign(static_cast<size_t>(size), '\0');
  } catch (const std::bad_alloc&) {
    StartupStore(".. Failed to allocate buffer to read airspace file.");
    return false;
  }
  int64_t got = 0;
  // A read may deliver less than was asked for, hence the loop. An end before the full size leaves
  // got short and is refused below.
  while (got < size) {
    const int64_t n = ZipRead(fp, text.data() + got, static_cast<size_t>(size - got));
    if (n < 0) {
      StartupStore(". ERROR, FillAirSpaceFromOpenAIP fread failure");
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  if (got < size) {
    StartupStore(".. Not able to buffer all airspace file.");
    return false;
  }
  // The text is UTF-8 already; a NUL inside would end it early, nothing more.
  XMLNode root = XMLNode::parseString(text.c_str(), "OPENAIP");
  // The parsed tree no longer needs the text. Clearing alone would keep the memory, which the
  // airspaces built below can use while the tree is still held.
  text.clear();
  text.shrink_to_fit();
  if (root.isEmpty()) {
    StartupStore(".. OPENAIP tag not found.");
    return false;
  }
  const char* format = root.getAttribute("DATAFORMAT");
  if (!format || StrToDouble(format) != 1.1) {
    StartupStore(".. DATAFORMAT attribute missing or not at the expected version: 1.1.");
    return false;
  }
  XMLNode airspaces = root.getChildNode("AIRSPACES");
  if (airspaces.isEmpty()) {
    StartupStore(".. AIRSPACES tag not found.");
    return false;
  }
  const int count = airspaces.nChildNode("ASP");
  if (count < 1) {
    StartupStore(".. Expected to find at least one ASP tag inside AIRSPACES tag.");
    return false;
  }
  // With nothing but ASP children, the loop below can fetch them by plain index.
  if (count != airspaces.nChildNode()) {
    StartupStore(".. Expected to find only ASP tags inside AIRSPACES tag.");
    return false;
  }
  StartupStore(".. OpenAIP airspace file contains: %u airspaces.", static_cast<unsigned>(count));

  int named = 0;
  for (int i = 0; i < count; i++) {
    XMLNode asp = airspaces.getChildNode(i);
    if (asp.nElement() == 0) {
      StartupStore(".. Skipping empty ASP tag.");
      continue;
    }
    const char* cat = asp.getAttribute("CATEGORY");
    if (!cat) {
      StartupStore(".. Skipping ASP with no CATEGORY attribute.");
      continue;
    }
    if (!*cat) {
      StartupStore(".. Skipping ASP with CATEGORY attribute empty.");
      continue;
    }
    const int type = CategoryType(cat);
    // Known but not wanted, so it is left out without a log line.
    if (type == -2) continue;
    if (type < 0) {
      StartupStore(".. Skipping ASP with unknown CATEGORY attribute: %s.", cat);
      continue;
    }
    const char* nameText = asp.getChildNode("NAME").getText();
    // Stays empty when NAME is missing or blank, which the check after the polygon relies on.
    char name[31] = "";
    char converted[200];
    if (nameText != nullptr && *nameText != '\0') {
      // A file that is not the UTF-8 it declares: its names taken as Latin-1.
      if (!ValidateUTF8(nameText)) {
        const char* utf8 = Latin1ToUTF8(nameText, converted, sizeof converted);
        nameText = utf8 ? utf8 : "?";
      }
      CopyTruncateString(name, sizeof name, nameText, 30);
    }
    AIRSPACE_ALT top, base;
    if (!ReadAltitudeOpenAIP(asp.getChildNode("ALTLIMIT_TOP"), &top)) {
      StartupStore(".. Skipping ASP with unparsable or missing ALTLIMIT_TOP.");
      continue;
    }
    if (!ReadAltitudeOpenAIP(asp.getChildNode("ALTLIMIT_BOTTOM"), &base)) {
      StartupStore(".. Skipping ASP with unparsable or missing ALTLIMIT_BOTTOM.");
      continue;
    }
    XMLNode geometry = asp.getChildNode("GEOMETRY");
    if (geometry.isEmpty()) {
      StartupStore(".. Skipping ASP without GEOMETRY.");
      continue;
    }
    XMLNode polygon = geometry.getChildNode("POLYGON");
    if (polygon.isEmpty()) {
      StartupStore(".. Skipping ASP without POLYGON inside GEOMETRY.");
      continue;
    }
    CPoint2DArray points;
    if (!ParsePolygon(polygon.getText(), points)) {
      StartupStore(".. Skipping ASP because failed to parse POLYGON points list.");
      continue;
    }
    // An airspace without a name is a real airspace all the same.
    if (name[0] == '\0' && !points.empty()) {
      UnnamedAirspaceName(name, sizeof name, cat, points.front().Latitude(), points.front().Longitude());
      StartupStore(".. ASP without NAME kept as <%s>.", name);
      ++named;
    }
    // Closes the polygon and drops repeated neighbours, so a triangle has 4 points. A, B, C
    // becomes A, B, C, A and is kept; A, B, B becomes A, B, A and is skipped.
    CorrectGeoPoints(points);
    if (points.size() < 4) {
      StartupStore(".. Skipping ASP with POLYGON with less than 3 points.");
      continue;
    }
    // The points are moved out here and must not be used afterwards. Only the object's own
    // allocation reports failure as null.
    CAirspace_Area* area = new (std::nothrow) CAirspace_Area(std::move(points));
    if (!area) {
      StartupStore(".. Failed to allocate new airspace.");
      // Airspaces pushed before this stay in the list.
      return false;
    }
    // The format says nothing of fly zones: like OpenAir, an airspace is one
    // to stay out of (the settings file can change each one).
    area->Init(name, type, base, top, false);
    PushAirspace(area);
  }
  if (named > 0) StartupStore(". %d airspaces without a name kept under their category and first point", named);
  // Taken only for the count: the loop above pushes its airspaces without holding this lock.
  ScopeLock guard(_csairspaces);
  StartupStore(". Now we have %u airspaces", static_cast<unsigned>(_airspaces.size()));
  return true;
}
