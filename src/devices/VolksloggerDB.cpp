#include "devices/VolksloggerDB.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

struct TableShape {
  int length, key;
};
constexpr TableShape kTableShapes[4] = {{13, 6}, {16, 16}, {7, 7}, {144, 14}};

// name upper case, blank-filled to size bytes.
void PutName(uint8_t* p, char* name, size_t size) {
  volkslogger::strupr(name);
  const size_t n = std::strlen(name);
  for (size_t i = 0; i < size; ++i) p[i] = i < n ? static_cast<uint8_t>(name[i]) : ' ';
}

// |degrees| in thousandths of a minute.
unsigned long CoordinateValue(double degrees) {
  const double size = std::fabs(degrees);
  return size <= 360 ? static_cast<unsigned long>(size * 60000) : 0;
}

}  // namespace

char* volkslogger::strupr(char* text) {
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

DBB::DBB() {
  std::memset(block, 0xFF, sizeof block);
  std::memset(fdf, 0xFF, sizeof fdf);
  for (int i = 0; i < kTables; ++i) {
    header[i] = {0, i < 4 ? kTableShapes[i].length : 0, i < 4 ? kTableShapes[i].key : 0, 0xFFFF, 0xFFFF};
  }
}

void DBB::open_dbb() {
  for (int i = 0; i < kTables; ++i) {
    const uint8_t* e = block + 6 * i;
    if (e[0] == 0xFF && e[1] == 0xFF) continue;
    header[i].dsfirst = static_cast<uint16_t>((e[0] << 8) | e[1]);
    header[i].dslast = static_cast<uint16_t>((e[2] << 8) | e[3]);
    header[i].dslaenge = e[4];
    header[i].keylaenge = e[5];
    header[i].dsanzahl = header[i].dslaenge > 0 ? (header[i].dslast - header[i].dsfirst) / header[i].dslaenge + 1 : 0;
  }
}

bool DBB::add_ds(int kennung, const void* quelle) {
  if (kennung < 0 || kennung >= kTables) return false;
  HEADER& h = header[kennung];
  if (h.dslaenge <= 0 || dbcursor + h.dslaenge >= DBBEnd || h.dslast != 0xFFFF) return false;
  std::memcpy(block + dbcursor, quelle, static_cast<size_t>(h.dslaenge));
  if (h.dsanzahl == 0) h.dsfirst = static_cast<uint16_t>(dbcursor);
  ++h.dsanzahl;
  dbcursor += h.dslaenge;
  return true;
}

void DBB::close_db(int kennung) {
  if (kennung < 0 || kennung >= kTables) return;
  HEADER& h = header[kennung];
  h.dslast = static_cast<uint16_t>(h.dsfirst + (h.dsanzahl - 1) * h.dslaenge);
  uint8_t* e = block + 6 * kennung;
  e[0] = static_cast<uint8_t>(h.dsfirst >> 8);
  e[1] = static_cast<uint8_t>(h.dsfirst);
  e[2] = static_cast<uint8_t>(h.dslast >> 8);
  e[3] = static_cast<uint8_t>(h.dslast);
  e[4] = static_cast<uint8_t>(h.dslaenge);
  e[5] = static_cast<uint8_t>(h.keylaenge);
}

bool DBB::add_fdf(int feldkennung, int feldlaenge, const void* quelle) {
  if (feldlaenge < 0 || fdfcursor + feldlaenge + 2 > FrmEnd - FrmBeg) return false;
  fdf[fdfcursor] = static_cast<uint8_t>(feldlaenge + 2);
  fdf[fdfcursor + 1] = static_cast<uint8_t>(feldkennung);
  std::memcpy(fdf + fdfcursor + 2, quelle, static_cast<size_t>(feldlaenge));
  fdfcursor += feldlaenge + 2;
  return true;
}

void VLAPI_DATA::WPT::put(uint8_t* p) {
  name[sizeof name - 1] = '\0';
  PutName(p, name, 6);
  const unsigned long la = CoordinateValue(lat);
  const unsigned long lo = CoordinateValue(lon);
  p[6] = static_cast<uint8_t>((lon < 0 ? 0x80 : 0) | (typ & 0x7F));
  p[7] = static_cast<uint8_t>((lat < 0 ? 0x80 : 0) | ((la >> 16) & 0x7F));
  p[8] = static_cast<uint8_t>(la >> 8);
  p[9] = static_cast<uint8_t>(la);
  p[10] = static_cast<uint8_t>(lo >> 16);
  p[11] = static_cast<uint8_t>(lo >> 8);
  p[12] = static_cast<uint8_t>(lo);
}

uint8_t VLAPI_DATA::DCLWPT::LineWidthCode(long lw) {
  int best1 = 0, best2 = 0;
  for (int w1 = 1; w1 <= 15; ++w1) {
    const long q = lw / w1;
    if (q > 15000) continue;
    int w2 = static_cast<int>(q / 1000);
    if (w2 < 1) w2 = 1;
    if (best1 == 0 || (w1 * w2 > best1 * best2 && w1 * w2 * 1000L <= lw)) {
      best1 = w1;
      best2 = w2;
    }
    if ((lw / 1000) % w1 == 0) break;
  }
  // No pair reaches a width over 15 x 15 km: the widest code.
  if (best1 == 0) return 0xFF;
  return static_cast<uint8_t>(best1 * 16 + best2);
}

void VLAPI_DATA::DCLWPT::put(uint8_t* p) {
  WPT::put(p);
  p[13] = static_cast<uint8_t>(ws / 2);
  if (oztyp == OZTYP_LINE) {
    p[14] = LineWidthCode(lw);
  } else {
    p[14] = static_cast<uint8_t>(rz / 100 + (rs / 1000) * 16);
  }
  p[15] = static_cast<uint8_t>(oztyp);
}

void VLAPI_DATA::PILOT::put(uint8_t* p) {
  name[sizeof name - 1] = '\0';
  PutName(p, name, 16);
}

void VLAPI_DATA::ROUTE::put(uint8_t* p) {
  name[sizeof name - 1] = '\0';
  PutName(p, name, 14);
  for (int i = 0; i < 10; ++i) wpt[i].put(p + 14 + 13 * i);
}

void VLAPI_DATA::DECLARATION::put(DBB* dbb) {
  auto& f = flightinfo;
  f.pilot[sizeof f.pilot - 1] = f.glidertype[sizeof f.glidertype - 1] = f.gliderid[sizeof f.gliderid - 1] = '\0';
  f.competitionclass[sizeof f.competitionclass - 1] = f.competitionid[sizeof f.competitionid - 1] = '\0';
  volkslogger::strupr(f.pilot);
  volkslogger::strupr(f.glidertype);
  volkslogger::strupr(f.gliderid);
  volkslogger::strupr(f.competitionclass);
  volkslogger::strupr(f.competitionid);

  char pilot[65];
  std::memcpy(pilot, f.pilot, sizeof pilot);
  for (int k = 1; k <= 4; ++k) {
    char piece[17] = {};
    std::memcpy(piece, pilot + (k - 1) * 16, 16);
    // A name shorter than the piece ends in zeros, not in what follows it.
    const size_t n = strnlen(pilot, 64);
    const size_t from = static_cast<size_t>((k - 1) * 16);
    for (size_t i = 0; i < 16; ++i) {
      if (from + i >= n) piece[i] = '\0';
    }
    dbb->add_fdf(k, 17, piece);
  }
  dbb->add_fdf(5, static_cast<int>(std::strlen(f.glidertype)) + 1, f.glidertype);
  dbb->add_fdf(6, static_cast<int>(std::strlen(f.gliderid)) + 1, f.gliderid);
  dbb->add_fdf(8, static_cast<int>(std::strlen(f.competitionclass)) + 1, f.competitionclass);
  dbb->add_fdf(7, static_cast<int>(std::strlen(f.competitionid)) + 1, f.competitionid);

  uint8_t record[16] = {};
  f.homepoint.put(record);
  dbb->add_fdf(32, 16, record);

  const int n = task.nturnpoints < 0 ? 0 : task.nturnpoints > 12 ? 12 : task.nturnpoints;
  const uint8_t count = static_cast<uint8_t>(n);
  dbb->add_fdf(16, 1, &count);
  task.startpoint.put(record);
  dbb->add_fdf(33, 16, record);
  task.finishpoint.put(record);
  dbb->add_fdf(34, 16, record);
  for (int i = 0; i < n; ++i) {
    task.turnpoints[i].put(record);
    dbb->add_fdf(49 + i, 16, record);
  }
}
