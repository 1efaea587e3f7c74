// The Volkslogger's memory image of 16384 bytes: a database area of record
// tables (waypoints, pilots, routes) behind a table directory, and a
// declaration area of tagged fields. The program uploads empty tables and
// the flight declaration.
#pragma once

#include <cstddef>
#include <cstdint>

// The image under construction. Every byte starts as 0xFF.
class DBB {
public:
  enum { DBBBeg = 0, DBBEnd = 12288, FrmBeg = 12288, FrmEnd = 16384 };
  static constexpr int kDirectorySize = 48;
  static constexpr int kTables = 8;

  struct HEADER {
    int dsanzahl;       // record count
    int dslaenge;       // record length
    int keylaenge;      // key length
    uint16_t dsfirst;   // offset of the first record, 0xFFFF when unset
    uint16_t dslast;    // offset of the last record, 0xFFFF while open
  };

  DBB();
  // The directory entries back into the headers (entries whose first two
  // bytes are both 0xFF are skipped).
  void open_dbb();
  // Appends a record to a table; false when it would reach the end of the
  // database area or the table was closed.
  bool add_ds(int kennung, const void* quelle);
  // Closes a table and writes its directory entry.
  void close_db(int kennung);
  // Appends a field (length + 2, id, data) to the declaration area; false
  // when it does not fit.
  bool add_fdf(int feldkennung, int feldlaenge, const void* quelle);

  int dbcursor = kDirectorySize;
  int fdfcursor = 0;
  HEADER header[kTables];
  uint8_t block[DBBEnd - DBBBeg];
  uint8_t fdf[FrmEnd - FrmBeg];
};

namespace volkslogger {
// Upper case in place, byte by byte (the C library's mapping).
char* strupr(char* text);
}  // namespace volkslogger

// The records of a logger's data.
class VLAPI_DATA {
public:
  struct WPT {
    char name[7];
    double lat;  // degrees
    double lon;  // degrees
    uint8_t typ;
    // 13 bytes: name (6, upper case, blank-filled), type and west bit,
    // latitude and longitude in thousandths of a minute.
    void put(uint8_t* p);
  };

  enum OZTYP { OZTYP_CYLSKT = 0, OZTYP_LINE = 1 };

  struct DCLWPT : WPT {
    long lw;  // line width, m
    long rz;  // cylinder radius, m
    long rs;  // sector radius, m
    int ws;   // sector angle, degrees
    OZTYP oztyp;
    // 16 bytes: the WPT, the half sector angle, the zone size, the type.
    void put(uint8_t* p);
    // w1 * 16 + w2 for a width of w1 * w2 km (w1, w2 from 1 to 15); 0xFF
    // when the line is wider than 225 km.
    static uint8_t LineWidthCode(long lw);
  };

  struct PILOT {
    char name[17];
    void put(uint8_t* p);  // 16 bytes
  };

  struct ROUTE {
    char name[15];
    WPT wpt[10];
    void put(uint8_t* p);  // 144 bytes
  };

  struct DATABASE {
    int nwpts = 0;
    WPT* wpts = nullptr;
    int nroutes = 0;
    ROUTE* routes = nullptr;
    int npilots = 0;
    PILOT* pilots = nullptr;
  };

  struct DECLARATION {
    struct {
      char pilot[65];
      char gliderid[8];
      char glidertype[13];
      char competitionclass[13];
      char competitionid[4];
      WPT homepoint;
    } flightinfo;
    struct {
      DCLWPT startpoint;
      DCLWPT finishpoint;
      int nturnpoints;
      DCLWPT turnpoints[12];
    } task;
    // Upper-cases the texts and adds the declaration's fields.
    void put(DBB* dbb);
  };

  DATABASE database;
  DECLARATION declaration{};
};
