// The SeeYou CUP waypoint line: coordinates, units and the columns named by
// the file's header line. Also used by the CUP task reader.
#pragma once

#include <string>
#include <vector>

#include "navdb/waypoints/Waypoint.h"

// Column of each field in a file's lines, -1 when the file has none. The
// columns follow the file's header line; files without one have the classic
// order name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc.
struct CupColumns {
  int name = 0, code = 1, country = 2, lat = 3, lon = 4, elev = 5, style = 6, rwdir = 7, rwlen = 8, freq = 9,
      desc = 10;
  int count = 11;  // columns in the header
  // Some column has no field in the record: lines are kept to be written
  // back whole.
  bool keepLines = false;
  std::string header;  // the header line as read, empty without one

  // True when the record has a field for that column.
  bool Holds(int column) const {
    return column == name || column == code || column == country || column == lat || column == lon ||
           column == elev || column == style || column == rwdir || column == rwlen || column == freq ||
           column == desc;
  }
};

// True when the line is a CUP header (it names at least the name, lat and lon
// columns); the columns are then taken from it.
bool ParseCupHeader(const char* line, CupColumns* columns);

// Splits a CUP line at commas; a field in double quotes keeps its commas, and
// two double quotes inside it stand for one. starts receives the offset in
// the line where each field begins.
void SplitCupLine(const char* line, std::vector<std::string>* fields, std::vector<size_t>* starts);

// Field column of a split line as it stands in the line, quotes included;
// toEnd takes the rest of the line from that field on.
std::string CupRawField(const std::string& line, const std::vector<size_t>& starts, int column, bool toEnd);

// A cheap first look for a header line among data lines: it begins with a
// column name and a comma.
bool MayBeCupHeader(const char* line);

// The comment the reader makes of a description's text; quoted tells whether
// the field stood in double quotes.
std::string CupDescriptionText(const std::string& desc, bool quoted);
// The comment the reader makes of the description column of a split line;
// last: the column is the header's last, and takes the rest of the line.
std::string CupDescription(const std::string& line, const std::vector<size_t>& starts,
                           const std::vector<std::string>& fields, int column, bool last);
// True when the column's field begins with a double quote.
bool CupFieldQuoted(const std::string& line, const std::vector<size_t>& starts, int column);
// A last column's text: in quotes, its text with two quotes read as one and
// whatever follows the closing quote; unquoted, as it stands.
std::string CupLastFieldText(const std::string& raw);
// A name as the waypoint and task readers key it: trailing blanks go; the
// double quotes of an unquoted field go, a quoted field keeps its own.
void CleanCupName(char* name, bool quoted);

bool ParseCUPWayPointString(char* String, WAYPOINT* Temp);
bool ParseCUPWayPointString(const char* String, WAYPOINT* Temp, const CupColumns& columns);

double CUPToLat(const char* temp);
double CUPToLon(const char* temp);
double ReadAltitude(const char* temp);
double ReadLength(const char* temp);
void CleanCupCode(char* TpCode);

// CUP coordinates DDMM.mmmH / DDDMM.mmmH (buffers of at least 16 bytes).
void LatitudeToCUPString(double Latitude, char* Buffer);
void LongitudeToCUPString(double Longitude, char* Buffer);

// The header line the writers put first.
constexpr const char* CUP_HEADER = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
