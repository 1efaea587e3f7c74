// The Volkslogger's memory image of 16384 bytes: a database area of record
// tables (waypoints, pilots, routes) behind a table directory, and a
// declaration area of tagged fields. The program uploads empty tables and
// the flight declaration; an image read back decodes into the same records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
  // A whole image (database area, then declaration area), its directory
  // read into the headers.
  explicit DBB(const uint8_t image[FrmEnd]);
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
  // The data of the first field with the id and its length, null when the
  // area holds none (the walk stops at a length byte that cannot be one).
  const uint8_t* fdf_findfield(int feldkennung, int* feldlaenge) const;
  // Record i of a table, null outside the table or when the directory entry
  // does not describe records of the table's length inside the area.
  const uint8_t* record(int kennung, int i) const;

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
    // The record back: trailing blanks of the name dropped.
    void get(const uint8_t* p);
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
    // The zone back in metres: a cylinder in hundreds of metres, a sector
    // in kilometres, a line as w1 * w2 km.
    void get(const uint8_t* p);
    // w1 * 16 + w2 for a width of w1 * w2 km (w1, w2 from 1 to 15); 0xFF
    // when the line is wider than 225 km.
    static uint8_t LineWidthCode(long lw);
  };

  struct PILOT {
    char name[17];
    void put(uint8_t* p);  // 16 bytes
    void get(const uint8_t* p);
  };

  struct ROUTE {
    char name[15];
    WPT wpt[10];
    void put(uint8_t* p);  // 144 bytes
    void get(const uint8_t* p);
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
    // The declaration of the image's fields; a field the image lacks leaves
    // its part empty.
    void get(const DBB& dbb);
  };

  // Decodes an image read back from a logger: the declaration and the three
  // record tables.
  static void ReadImage(const uint8_t image[DBB::FrmEnd], DECLARATION& declaration, std::vector<WPT>& wpts,
                        std::vector<PILOT>& pilots, std::vector<ROUTE>& routes);

  DATABASE database;
  DECLARATION declaration{};
};
