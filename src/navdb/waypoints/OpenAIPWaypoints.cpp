/*
 * Reads an OpenAIP XML file whole into memory and turns its airports, navigation aids or thermal
 * hot spots into records of the shared waypoint list. ParseOpenAIP checks the root tag and the
 * format version, then hands a section to its parser, which walks the items, fills a zeroed record
 * and passes it to Append. An item that lacks a required field is skipped and the rest go on,
 * while a malformed list or a failed append ends the section with false. The parsers read
 * globalFileNum and AircraftCategory, so both must be set before the call.
 */
#include "navdb/waypoints/OpenAIPWaypoints.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "core/Globals.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// A file that is not the UTF-8 it declares: its texts taken as Latin-1, as
// the waypoints keep only valid UTF-8.
std::string TextOf(const char* text) {
  // Plain ASCII is valid UTF-8 and returns here unchanged. A single invalid byte sends the whole
  // text through the conversion below, including bytes that did form valid sequences.
  if (ValidateUTF8(text)) return text;
  std::string converted;
  for (const char* p = text; *p != '\0'; ++p) {
    char letter[2];
    // Latin-1 codes end at 0xFF and so need at most two bytes in UTF-8: E9 becomes C3 A9. The cast
    // keeps E9 at 233 where plain char is signed.
    converted.append(letter, Latin1ToUTF8(static_cast<unsigned char>(*p), letter));
  }
  return converted;
}

}  // namespace

// Looks at the first child of that name and no further, even when it is empty. On false
// outputString keeps its old text, so a caller that reuses one string must test the result before
// reading it.
bool GetContent(const XMLNode& parentNode, const char* tagName, std::string& outputString) {
  XMLNode node = parentNode.getChildNode(tagName);
  if (node.isEmpty()) return false;
  const char* text = node.getText();
  if (text == nullptr || text[0] == '\0') return false;
  outputString = TextOf(text);
  return true;
}

bool GetAttribute(const XMLNode& node, const char* attributeName, std::string& outputString) {
  const char* value = node.getAttribute(attributeName);
  if (value == nullptr || value[0] == '\0') return false;
  outputString = TextOf(value);
  return true;
}

// Builds on GetContent: false means a missing or empty element, and value then keeps what it held.
bool GetValue(const XMLNode& parentNode, const char* tagName, double& value) {
  std::string text;
  if (!GetContent(parentNode, tagName, text)) return false;
  value = StrToDouble(text.c_str());
  return true;
}

bool GetMeasurement(const XMLNode& parentNode, const char* tagName, char expectedUnit, double& value) {
  XMLNode node = parentNode.getChildNode(tagName);
  if (node.isEmpty()) return false;
  const char* unit = node.getAttribute("UNIT");
  // The unit must match in full. With 'M' expected, "M" passes, while "MM", "F" and an empty
  // attribute are refused, so that no figure in another unit is taken for metres.
  if (unit == nullptr || unit[0] != expectedUnit || unit[1] != '\0') return false;
  const char* text = node.getText();
  if (text == nullptr || text[0] == '\0') return false;
  value = StrToDouble(text);
  return true;
}

bool GetGeolocation(const XMLNode& parentNode, double& lat, double& lon, double& alt) {
  XMLNode geo = parentNode.getChildNode("GEOLOCATION");
  if (geo.isEmpty()) return false;
  // Locals hold the three figures until all of them have passed, so a false return leaves the
  // caller's lat, lon and alt untouched.
  double la, lo, al;
  if (!GetValue(geo, "LAT", la) || la < -90 || la > 90) return false;
  if (!GetValue(geo, "LON", lo) || lo < -180 || lo > 180) return false;
  // Digits beyond any double read as infinite: no elevation.
  if (!GetMeasurement(geo, "ELEV", 'M', al) || !std::isfinite(al)) return false;
  lat = la;
  lon = lo;
  alt = al;
  return true;
}

namespace {

// Numbers in comments: shortest form, at most 6 significant digits.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", v);
  return buf;
}

// Converting a double outside the range of int is undefined in C++, so this test comes before such
// casts. NaN makes both comparisons false and an infinity one of them, so neither gets through.
bool FitsInt(double v) { return v > INT_MIN && v < INT_MAX; }

WAYPOINT NewWaypoint() {
  WAYPOINT wp;
  // Fields that a parser does not fill, such as Code, Freq or RunwayLen, must read as empty or 0
  // later on. This has to come before the assignments below, which it would wipe.
  std::memset(&wp, 0, sizeof(wp));
  // The index the record will get once appended. Skipped items use up no number, as the list has
  // not grown for them.
  wp.Number = static_cast<int>(WayPointList.size());
  wp.FileNum = globalFileNum;
  wp.Format = LKW_OPENAIP;
  wp.Visible = true;
  wp.FarVisible = true;
  return wp;
}

void SetCountry(WAYPOINT& wp, const XMLNode& item) {
  std::string country;
  if (GetContent(item, "COUNTRY", country)) {
    country = country.substr(0, 10);
    if (country.size() > 3) country.resize(3);
    CopyTruncateString(wp.Country, country.c_str());
  }
}

// Appends a finished record; false only when the append failed.
enum class Added { yes, dropped, failed };
// Takes the record through its last steps: comment text, terrain range, list. Dropped means that
// this one record is left out and the parser goes on; failed means that the list did not take it
// and the parser stops. On both ways out after the text is set, the texts are freed here, since no
// list entry refers to them. After a successful append they must stay.
Added Append(WAYPOINT& wp, const std::string& comment) {
  if (!SetWaypointText(wp.Comment, comment.c_str())) {
    return Added::dropped;
  }
  if (!WaypointInTerrainRange(&wp)) {
    FreeWaypointTexts(wp);
    return Added::dropped;
  }
  if (!AddWaypoint(wp)) {
    FreeWaypointTexts(wp);
    return Added::failed;
  }
  return Added::yes;
}

// The list element must hold at least one item and items only.
bool CheckList(const XMLNode& list, const char* item, const char* listName, unsigned* count) {
  const int items = list.nChildNode(item);
  if (items < 1) {
    StartupStore(".. Expected to find at least one %s tag inside %s tag.%s", item, listName, "\n");
    return false;
  }
  // Items and children must be equal in number: three AIRPORT tags beside one foreign tag refuse
  // the whole list. The count is written on success alone, and a parser can then fetch items by
  // name from 0 to count - 1.
  if (items != list.nChildNode()) {
    StartupStore(".. Expected to find only %s tags inside %s tag.%s", item, listName, "\n");
    return false;
  }
  *count = static_cast<unsigned>(items);
  return true;
}

// One row for a known TYPE value, matched without regard to case. The line opens the waypoint's
// comment, the style is a first choice that the runways may still change, and landable set to
// false turns the record into a plain turnpoint.
struct AirportType {
  const char* type;
  const char* line;
  short style;
  bool landable;
};

// Closed and water aerodromes are shown but are no landing places.
const AirportType kAirportTypes[] = {
    {"AF_CIVIL", "Civil Airfield", 5, true},
    {"AF_MIL_CIVIL", "Civil and Military Airport", 5, true},
    {"APT", "Airport resp. Airfield IFR", 5, true},
    {"AD_CLOSED", "CLOSED Airport", 1, false},
    {"AD_MIL", "Military Airport", 5, true},
    {"AF_WATER", "Waterfield", 1, false},
    {"GLIDING", "Glider site", 4, true},
    {"INTL_APT", "International Airport", 5, true},
    {"LIGHT_AIRCRAFT", "Ultralight site", 2, true},
    {"HELI_CIVIL", "Civil Heliport", 5, true},
    {"HELI_MIL", "Military Heliport", 5, true},
};

}  // namespace

// Returns true once the list has been walked to its end, even if items were skipped on the way.
// Name and position are required; code, radios and runways are extras whose absence costs no more
// than the detail.
bool ParseAirports(XMLNode& airportsNode) {
  unsigned count = 0;
  if (!CheckList(airportsNode, "AIRPORT", "WAYPOINTS", &count)) return false;
  StartupStore(".. OpenAIP waypoints file contains: %u airports.%s", count, "\n");
  for (unsigned n = 0; n < count; ++n) {
    XMLNode airport = airportsNode.getChildNode("AIRPORT", static_cast<int>(n));
    std::string type;
    if (!GetAttribute(airport, "TYPE", type)) continue;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    // Helicopter sites are kept for aircraft category 3 alone. The first letter decides, so this
    // also covers H types that the table does not list.
    if (first == 'H' && AircraftCategory != 3) continue;
    // strchr would also find the terminating null, but GetAttribute has already refused an empty
    // type, so first is a real character here.
    if (std::strchr("AGHIL", first) == nullptr) continue;

    WAYPOINT wp = NewWaypoint();
    // Defaults for a type that passes the letter test but is not in the table: it becomes a
    // landable airport with no type line in its comment.
    wp.Style = 5;
    wp.Flags = AIRPORT | LANDPOINT;
    bool landable = true;
    std::string comment;
    for (const AirportType& t : kAirportTypes) {
      if (strcasecmp(type.c_str(), t.type) == 0) {
        comment = std::string(t.line) + "\r\n";
        wp.Style = t.style;
        landable = t.landable;
        break;
      }
    }
    // Replaces both flags at once, so that a closed or water aerodrome carries neither AIRPORT nor
    // LANDPOINT.
    if (!landable) wp.Flags = TURNPOINT;

    SetCountry(wp, airport);
    std::string text;
    // Leaving by continue needs no cleanup anywhere in this loop, as the comment stays in a local
    // string until Append attaches it to the record.
    if (!GetContent(airport, "NAME", text)) continue;
    CopyTruncateString(wp.Name, text.c_str());
    if (GetContent(airport, "ICAO", text)) CopyTruncateString(wp.Code, text.c_str());
    if (!GetGeolocation(airport, wp.Latitude, wp.Longitude, wp.Altitude)) continue;

    const int radios = airport.nChildNode("RADIO");
    bool haveComm = false;
    for (int r = 0; r < radios; ++r) {
      XMLNode radio = airport.getChildNode("RADIO", r);
      std::string category, rtype, freq;
      // A radio needs all three parts to be listed. An incomplete one is passed over but still
      // counts in radios, which matters for the test for a single radio below.
      if (!GetAttribute(radio, "CATEGORY", category) || !GetContent(radio, "TYPE", rtype) ||
          !GetContent(radio, "FREQUENCY", freq)) {
        continue;
      }
      const char* kind = nullptr;
      switch (category[0]) {
        case 'C': kind = "Comm "; break;
        case 'I': kind = "Info "; break;
        case 'N': kind = "Nav "; break;
        case 'O': kind = "Other "; break;
        default: break;
      }
      if (kind == nullptr) continue;
      comment += std::string(kind) + rtype + ": " + freq + " MHz \r\n";
      if ((category[0] == 'C' && !haveComm) || radios == 1) {
        CopyTruncateString(wp.Freq, freq.c_str());
        haveComm = haveComm || category[0] == 'C';
      }
    }

    const int runways = airport.nChildNode("RWY");
    // Starting at 0 with a strict comparison below means that a zero length sets no runway, and
    // that of two equally long runways the first one stays.
    double longest = 0;
    for (int r = 0; r < runways; ++r) {
      XMLNode rwy = airport.getChildNode("RWY", r);
      std::string ops, name, sfc;
      double length = 0;
      // Runways in any other state of operation, or with none given, appear neither in the comment
      // nor in the runway fields.
      if (!GetAttribute(rwy, "OPERATIONS", ops) || strcasecmp(ops.c_str(), "ACTIVE") != 0) continue;
      if (!GetContent(rwy, "NAME", name) || !GetContent(rwy, "SFC", sfc)) continue;
      if (!GetMeasurement(rwy, "LENGTH", 'M', length)) continue;
      XMLNode dir = rwy.getChildNode("DIRECTION");
      const char* tc = dir.isEmpty() ? nullptr : dir.getAttribute("TC");
      if (tc == nullptr || tc[0] == '\0') continue;
      const double course = StrToDouble(tc);
      // Figures that no whole number holds are no runway.
      if (!FitsInt(length) || !FitsInt(course)) continue;
      comment += name + " " + sfc + " " + Number(length) + "m " + Number(course) + MsgToken(2179) + "\r\n";
      if (length > longest) {
        longest = length;
        wp.RunwayLen = static_cast<int>(length);
        wp.RunwayDir = static_cast<int>(course);
        // The surface of the longest runway so far sets the style: 600 m of "GRAS" gives 2, then
        // 1200 m of "ASPH" gives 5. Style 4 is kept for glider sites, and places that are not
        // landable keep the style from the table.
        if (wp.Style != 4 && landable) {
          wp.Style = (sfc[0] == 'A' || sfc[0] == 'C') ? 5 : 2;
        }
      }
    }
    if (Append(wp, comment) == Added::failed) return false;
  }
  return true;
}

// Name, position, a radio with a frequency and a PARAMS element are all required here; the code,
// the channel and the single values inside PARAMS are optional.
bool ParseNavAids(XMLNode& navAidsNode) {
  unsigned count = 0;
  if (!CheckList(navAidsNode, "NAVAID", "NAVAIDS", &count)) return false;
  StartupStore(".. OpenAIP nav aids file contains: %u nav aids.%s", count, "\n");
  static const char* const kVor[] = {"DME", "DVOR", "DVOR-DME", "DVORTAC", "TACAN", "VOR", "VOR-DME", "VORTAC"};
  for (unsigned n = 0; n < count; ++n) {
    XMLNode navaid = navAidsNode.getChildNode("NAVAID", static_cast<int>(n));
    std::string type;
    if (!GetAttribute(navaid, "TYPE", type)) continue;
    WAYPOINT wp = NewWaypoint();
    // 0 marks a type not recognised yet. If neither the list nor the NDB test changes it, the item
    // is skipped.
    wp.Style = 0;
    for (const char* v : kVor) {
      if (strcasecmp(type.c_str(), v) == 0) wp.Style = 9;
    }
    if (strcasecmp(type.c_str(), "NDB") == 0) wp.Style = 10;
    if (wp.Style == 0) continue;
    wp.Flags = 0;
    std::string comment = type + "\r\n";
    SetCountry(wp, navaid);
    std::string text;
    if (!GetContent(navaid, "NAME", text)) continue;
    CopyTruncateString(wp.Name, text.c_str());
    if (GetContent(navaid, "ID", text)) CopyTruncateString(wp.Code, text.c_str());
    if (!GetGeolocation(navaid, wp.Latitude, wp.Longitude, wp.Altitude)) continue;

    XMLNode radio = navaid.getChildNode("RADIO");
    std::string freq;
    if (radio.isEmpty() || !GetContent(radio, "FREQUENCY", freq)) continue;
    comment += "Frequency: " + freq + " MHz";
    CopyTruncateString(wp.Freq, freq.c_str());
    if (GetContent(radio, "CHANNEL", text)) comment += " Channel: " + text;
    comment += "\r\n";

    XMLNode params = navaid.getChildNode("PARAMS");
    if (params.isEmpty()) continue;
    double value;
    if (GetValue(params, "RANGE", value)) comment += "Range: " + Number(value) + " NM ";
    if (GetValue(params, "DECLINATION", value)) comment += "Declination: " + Number(value) + MsgToken(2179);
    if (GetContent(params, "ALIGNEDTOTRUENORTH", text) && strcasecmp(text.c_str(), "TRUE") == 0) {
      comment += " True north";
    }
    if (Append(wp, comment) == Added::failed) return false;
  }
  return true;
}

// The comment is put together from type, reliability and occurrence, with the file's own remark as
// the last part when there is one.
bool ParseHotSpots(XMLNode& hotSpotsNode) {
  unsigned count = 0;
  if (!CheckList(hotSpotsNode, "HOTSPOT", "HOTSPOTS", &count)) return false;
  StartupStore(".. OpenAIP hot spots file contains: %u hot spots.%s", count, "\n");
  for (unsigned n = 0; n < count; ++n) {
    XMLNode spot = hotSpotsNode.getChildNode("HOTSPOT", static_cast<int>(n));
    std::string type;
    if (!GetAttribute(spot, "TYPE", type)) continue;
    if (strcasecmp(type.c_str(), "ARTIFICIAL") != 0 && strcasecmp(type.c_str(), "NATURAL") != 0) continue;

    XMLNode categories = spot.getChildNode("AIRCRAFTCATEGORIES");
    // Without this element the hot spot counts as open to all aircraft. With it, a single foreign
    // child drops the item.
    if (!categories.isEmpty()) {
      const int all = categories.nChildNode();
      if (categories.nChildNode("AIRCRAFTCATEGORY") != all) continue;
      // For these two categories a glider or hang glider entry must be present, so an empty
      // element drops the spot. Other categories accept whatever is listed.
      if (AircraftCategory == 0 || AircraftCategory == 3) {
        bool forUs = false;
        for (int c = 0; c < all; ++c) {
          const char* cat = categories.getChildNode(c).getText();
          if (cat && (strcasecmp(cat, "GLIDER") == 0 || strcasecmp(cat, "HANG_GLIDER") == 0)) forUs = true;
        }
        if (!forUs) continue;
      }
    }

    WAYPOINT wp = NewWaypoint();
    wp.Style = STYLE_THERMAL;
    wp.Flags = 0;
    std::string comment = type;
    SetCountry(wp, spot);
    std::string text;
    if (!GetContent(spot, "NAME", text)) continue;
    CopyTruncateString(wp.Name, text.c_str());
    if (!GetGeolocation(spot, wp.Latitude, wp.Longitude, wp.Altitude)) continue;
    double reliability;
    if (!GetValue(spot, "RELIABILITY", reliability)) continue;
    std::string occurrence;
    if (!GetContent(spot, "OCCURRENCE", occurrence)) continue;
    // Appended piece by piece: GCC 12 at -O3 warns falsely on the chain.
    comment += ' ';
    // The file gives a fraction: 0.65 is shown as 65%.
    comment += Number(reliability * 100);
    comment += "% ";
    comment += occurrence;
    comment += "\r\n";
    if (GetContent(spot, "COMMENT", text)) comment += text;
    if (Append(wp, comment) == Added::failed) return false;
  }
  return true;
}

// Every failure is logged and returns false, and the buffer is freed on each path by its owner.
// The file is measured by seeking to its end, so fp must be seekable; its earlier position does
// not matter, as reading starts from 0.
bool ParseOpenAIP(ZZIP_FILE* fp) {
  if (ZipSeek(fp, 0, SEEK_END) < 0) {
    StartupStore(". ParseOpenAIP, size failure!%s", "\n");
    return false;
  }
  const int64_t size = ZipTell(fp);
  if (size < 0 || ZipSeek(fp, 0, SEEK_SET) < 0) {
    StartupStore(". ParseOpenAIP, size failure!%s", "\n");
    return false;
  }
  // One byte more than the file for the terminator, which also makes an empty file a valid empty
  // string. The nothrow form gives null when memory is short, so that the test below can report
  // it.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
  if (!buffer) {
    StartupStore(".. Failed to allocate buffer to read OpenAIP waypoints file.%s", "\n");
    return false;
  }
  int64_t got = 0;
  // A read may deliver less than asked for, so it is repeated from where the last one ended. A
  // result of 0 before the full size leaves got short, and the check after the loop refuses the
  // file.
  while (got < size) {
    const int64_t n = ZipRead(fp, buffer.get() + got, static_cast<size_t>(size - got));
    if (n < 0) {
      StartupStore(". ParseOpenAIP, fread failure!%s", "\n");
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  if (got != size) {
    StartupStore(".. Not able to buffer all airspace file.%s", "\n");
    return false;
  }
  buffer[static_cast<size_t>(size)] = '\0';

  XMLResults results{};
  XMLNode root = XMLNode::parseString(buffer.get(), "OPENAIP", &results);
  if (root.isEmpty()) {
    StartupStore(".. OPENAIP tag not found.%s", "\n");
    return false;
  }
  const char* format = root.getAttribute("DATAFORMAT");
  // An exact text match: "1.10" or a missing attribute is refused before any section is looked at.
  if (format == nullptr || std::strcmp(format, "1.1") != 0) {
    StartupStore(".. DATAFORMAT attribute missing or not at the expected version: 1.1.%s", "\n");
    return false;
  }
  // Sections are tried in the order airports, navigation aids, hot spots. Once one has returned
  // true, those after it are logged but not parsed; one that returned false lets the next have its
  // turn.
  bool found = false;
  XMLNode node = root.getChildNode("WAYPOINTS");
  if (!node.isEmpty()) {
    StartupStore(".. Found airports waypoints.%s", "\n");
    found = ParseAirports(node);
  }
  node = root.getChildNode("NAVAIDS");
  if (!node.isEmpty()) {
    StartupStore(".. Found navigation aids waypoints.%s", "\n");
    if (!found) found = ParseNavAids(node);
  }
  node = root.getChildNode("HOTSPOTS");
  if (!node.isEmpty()) {
    StartupStore(".. Found hot spots waypoints.%s", "\n");
    if (!found) found = ParseHotSpots(node);
  }
  if (!found) {
    StartupStore(".. Waypoints of any kind not found in this OpenAIP file.%s", "\n");
  }
  return found;
}
