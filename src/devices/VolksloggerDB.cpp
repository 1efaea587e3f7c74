/*
 * Builds and decodes the logger's memory image. For writing, records are packed by their put
 * methods, appended with add_ds or add_fdf, and a table's directory entry is written by close_db.
 * For reading, the constructor loads the image and its directory, and record and fdf_findfield
 * hand out pointers into it that the get methods unpack. Those pointers are valid only as long as
 * the DBB. The tables share one write cursor, so each must be filled and closed before the next is
 * begun.
 */
#include "devices/VolksloggerDB.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Record and key length by table number: 0 holds waypoints, 1 pilots and 3 routes. A route's 144
// bytes are a 14-byte name and ten waypoints of 13.
struct TableShape {
  int length, key;
};
constexpr TableShape kTableShapes[4] = {{13, 6}, {16, 16}, {7, 7}, {144, 14}};

// name upper case, blank-filled to size bytes.
void PutName(uint8_t* p, char* name, size_t size) {
  // This changes the caller's own text, which is why the put methods are not const.
  volkslogger::strupr(name);
  const size_t n = std::strlen(name);
  for (size_t i = 0; i < size; ++i) p[i] = i < n ? static_cast<uint8_t>(name[i]) : ' ';
}

// |degrees| in thousandths of a minute.
unsigned long CoordinateValue(double degrees) {
  // 47.5 degrees gives 2850000. The sign is lost here and stored by the caller as a bit. A size
  // over 360 or a NaN fails the test below and gives 0, which keeps the cast in range.
  const double size = std::fabs(degrees);
  return size <= 360 ? static_cast<unsigned long>(size * 60000) : 0;
}

// size bytes of a record into a text: up to a zero byte, trailing blanks
// dropped.
void GetName(const uint8_t* p, size_t size, char* name) {
  // name needs size + 1 bytes, as a full field has no zero byte of its own.
  size_t n = 0;
  while (n < size && p[n] != 0) {
    name[n] = static_cast<char>(p[n]);
    ++n;
  }
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
}

// A text field into a buffer of size bytes; an absent field leaves it empty.
void GetText(const DBB& dbb, int id, char* text, size_t size) {
  int length = 0;
  const uint8_t* data = dbb.fdf_findfield(id, &length);
  size_t n = 0;
  while (data != nullptr && n + 1 < size && n < static_cast<size_t>(length) && data[n] != 0) {
    text[n] = static_cast<char>(data[n]);
    ++n;
  }
  text[n] = '\0';
}

}  // namespace

char* volkslogger::strupr(char* text) {
  // toupper is undefined for a negative char, so the byte goes through unsigned char first.
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

DBB::DBB() {
  std::memset(block, 0xFF, sizeof block);
  std::memset(fdf, 0xFF, sizeof fdf);
  for (int i = 0; i < kTables; ++i) {
    // Tables from 4 on get a record length of 0, which makes add_ds refuse them.
    header[i] = {0, i < 4 ? kTableShapes[i].length : 0, i < 4 ? kTableShapes[i].key : 0, 0xFFFF, 0xFFFF};
  }
}

DBB::DBB(const uint8_t image[FrmEnd]) : DBB() {
  std::memcpy(block, image, sizeof block);
  std::memcpy(fdf, image + sizeof block, sizeof fdf);
  open_dbb();
}

void DBB::open_dbb() {
  for (int i = 0; i < kTables; ++i) {
    // A directory entry is six bytes: first and last record offset, high byte first, then the
    // record length and the key length.
    const uint8_t* e = block + 6 * i;
    if (e[0] == 0xFF && e[1] == 0xFF) continue;
    header[i].dsfirst = static_cast<uint16_t>((e[0] << 8) | e[1]);
    header[i].dslast = static_cast<uint16_t>((e[2] << 8) | e[3]);
    header[i].dslaenge = e[4];
    header[i].keylaenge = e[5];
    // A last record before the first is no table (a damaged entry).
    const int span = header[i].dslast - header[i].dsfirst;
    // dslast is the start of the last record, not its end, hence the + 1: offsets 48 and 74 with
    // 13-byte records give 26 / 13 + 1 = 3.
    header[i].dsanzahl = header[i].dslaenge > 0 && span >= 0 ? span / header[i].dslaenge + 1 : 0;
  }
}

bool DBB::add_ds(int kennung, const void* quelle) {
  if (kennung < 0 || kennung >= kTables) return false;
  HEADER& h = header[kennung];
  // A dslast other than 0xFFFF means the table is closed. The space test leaves the last byte of
  // the area unused.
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
  // For an empty waypoint table this is 0xFFFF - 13 = 0xFFF2. dsfirst stays 0xFFFF, so open_dbb
  // skips the entry, while the changed dslast still closes the table to add_ds.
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
  // The length byte counts itself and the id, so a reader can step from field to field: 17 data
  // bytes are stored as 19.
  fdf[fdfcursor] = static_cast<uint8_t>(feldlaenge + 2);
  fdf[fdfcursor + 1] = static_cast<uint8_t>(feldkennung);
  std::memcpy(fdf + fdfcursor + 2, quelle, static_cast<size_t>(feldlaenge));
  fdfcursor += feldlaenge + 2;
  return true;
}

const uint8_t* DBB::fdf_findfield(int feldkennung, int* feldlaenge) const {
  constexpr int size = FrmEnd - FrmBeg;
  int pos = 0;
  // 0xFF is the unwritten rest of the area.
  while (pos + 2 <= size && fdf[pos] != 0xFF && fdf[pos] >= 2 && pos + fdf[pos] <= size) {
    if (fdf[pos + 1] == feldkennung) {
      if (feldlaenge != nullptr) *feldlaenge = fdf[pos] - 2;
      return fdf + pos + 2;
    }
    pos += fdf[pos];
  }
  if (feldlaenge != nullptr) *feldlaenge = 0;
  return nullptr;
}

// The directory may come from a logger, so the entry is checked before a pointer is given out. The
// get methods read fixed offsets, hence the record length must match the built-in one exactly. A
// table may not start inside the directory or run past the database area.
const uint8_t* DBB::record(int kennung, int i) const {
  if (kennung < 0 || kennung >= 4) return nullptr;
  const HEADER& h = header[kennung];
  if (h.dsfirst == 0xFFFF || h.dslaenge != kTableShapes[kennung].length || i < 0 || i >= h.dsanzahl) return nullptr;
  const long offset = h.dsfirst + static_cast<long>(i) * h.dslaenge;
  if (h.dsfirst < kDirectorySize || offset + h.dslaenge > DBBEnd) return nullptr;
  return block + offset;
}

void VLAPI_DATA::WPT::put(uint8_t* p) {
  // Ends the text before strupr and strlen walk it, in case the caller filled the whole array.
  name[sizeof name - 1] = '\0';
  PutName(p, name, 6);
  const unsigned long la = CoordinateValue(lat);
  const unsigned long lo = CoordinateValue(lon);
  // Longitude's sign sits in the type byte because 180 degrees is 10800000 and needs all 24 bits
  // of its own three bytes. Latitude reaches only 5400000 at 90 degrees, which fits 23 bits and
  // leaves the top bit of p[7] for its sign.
  p[6] = static_cast<uint8_t>((lon < 0 ? 0x80 : 0) | (typ & 0x7F));
  p[7] = static_cast<uint8_t>((lat < 0 ? 0x80 : 0) | ((la >> 16) & 0x7F));
  p[8] = static_cast<uint8_t>(la >> 8);
  p[9] = static_cast<uint8_t>(la);
  p[10] = static_cast<uint8_t>(lo >> 16);
  p[11] = static_cast<uint8_t>(lo >> 8);
  p[12] = static_cast<uint8_t>(lo);
}

void VLAPI_DATA::WPT::get(const uint8_t* p) {
  GetName(p, 6, name);
  typ = p[6] & 0x7F;
  const unsigned long la = (static_cast<unsigned long>(p[7] & 0x7F) << 16) | (p[8] << 8) | p[9];
  const unsigned long lo = (static_cast<unsigned long>(p[10]) << 16) | (p[11] << 8) | p[12];
  lat = la / 60000.0 * ((p[7] & 0x80) ? -1 : 1);
  lon = lo / 60000.0 * ((p[6] & 0x80) ? -1 : 1);
}

// Looks for the largest w1 * w2 not above the width. 20000 m: w1 = 1 is skipped as w2 would exceed
// 15, then w1 = 2 gives w2 = 10, and the code is 42. 17000 m has no exact pair and ends at 2 * 8
// km. A width under 1 km is coded as 1 * 1.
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
    // When w1 divides the whole kilometres the pair is exact, and no later one can be better.
    if ((lw / 1000) % w1 == 0) break;
  }
  // No pair reaches a width over 15 x 15 km: the widest code.
  if (best1 == 0) return 0xFF;
  return static_cast<uint8_t>(best1 * 16 + best2);
}

void VLAPI_DATA::DCLWPT::put(uint8_t* p) {
  WPT::put(p);
  // Half the angle, so that 360 degrees fits a byte as 180. An odd angle loses one degree when
  // read back.
  p[13] = static_cast<uint8_t>(ws / 2);
  if (oztyp == OZTYP_LINE) {
    p[14] = LineWidthCode(lw);
  } else {
    // Low four bits for the cylinder, high four for the sector: 500 m and 3000 m give 5 + 3 * 16 =
    // 53. Each part holds at most 15, and remainders are dropped.
    p[14] = static_cast<uint8_t>(rz / 100 + (rs / 1000) * 16);
  }
  p[15] = static_cast<uint8_t>(oztyp);
}

void VLAPI_DATA::DCLWPT::get(const uint8_t* p) {
  WPT::get(p);
  ws = p[13] * 2;
  // Any type byte other than the line's is read as cylinder and sector.
  oztyp = p[15] == OZTYP_LINE ? OZTYP_LINE : OZTYP_CYLSKT;
  if (oztyp == OZTYP_LINE) {
    lw = (p[14] >> 4) * (p[14] & 0x0F) * 1000L;
    rz = rs = 0;
  } else {
    rz = (p[14] & 0x0F) * 100L;
    rs = (p[14] >> 4) * 1000L;
    lw = 0;
  }
}

void VLAPI_DATA::PILOT::put(uint8_t* p) {
  name[sizeof name - 1] = '\0';
  PutName(p, name, 16);
}

void VLAPI_DATA::PILOT::get(const uint8_t* p) { GetName(p, 16, name); }

void VLAPI_DATA::ROUTE::put(uint8_t* p) {
  name[sizeof name - 1] = '\0';
  PutName(p, name, 14);
  for (int i = 0; i < 10; ++i) wpt[i].put(p + 14 + 13 * i);
}

void VLAPI_DATA::ROUTE::get(const uint8_t* p) {
  GetName(p, 14, name);
  for (int i = 0; i < 10; ++i) wpt[i].get(p + 14 + 13 * i);
}

// Writes the declaration as tagged fields: the pilot's name in four pieces, the glider texts, the
// home point, then the task. The ids used here are the ones get looks up, so the two methods must
// change together.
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
    // Copies 16 bytes whatever the name's length, and the loop below clears those past its end. A
    // name of 20 characters gives a full first piece, four characters in the second and two pieces
    // of zeros. piece[16] stays zero as the terminator.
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

  // The home point fills only 13 bytes, so the last three go out as zeros. The turn points, start
  // and finish overwrite all 16.
  uint8_t record[16] = {};
  f.homepoint.put(record);
  dbb->add_fdf(32, 16, record);

  // Limited to the size of the turnpoints array, which also keeps their ids within 49 to 60.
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

void VLAPI_DATA::DECLARATION::get(const DBB& dbb) {
  *this = DECLARATION{};
  auto& f = flightinfo;
  // The four pieces of the pilot's name, each cut at its first zero.
  size_t n = 0;
  for (int k = 1; k <= 4; ++k) {
    char piece[17];
    GetText(dbb, k, piece, sizeof piece);
    for (const char* c = piece; *c && n + 1 < sizeof f.pilot; ++c) f.pilot[n++] = *c;
    // A piece that ends early ends the name: what follows is no part of it.
    if (std::strlen(piece) < 16) break;
  }
  f.pilot[n] = '\0';
  GetText(dbb, 5, f.glidertype, sizeof f.glidertype);
  GetText(dbb, 6, f.gliderid, sizeof f.gliderid);
  GetText(dbb, 8, f.competitionclass, sizeof f.competitionclass);
  GetText(dbb, 7, f.competitionid, sizeof f.competitionid);

  int length = 0;
  // A plain waypoint needs 13 bytes, the zones below need 16. A shorter field is skipped, so get
  // does not read past it.
  if (const uint8_t* d = dbb.fdf_findfield(32, &length); d != nullptr && length >= 13) f.homepoint.get(d);
  if (const uint8_t* d = dbb.fdf_findfield(16, &length); d != nullptr && length >= 1) {
    task.nturnpoints = d[0] > 12 ? 12 : d[0];
  }
  if (const uint8_t* d = dbb.fdf_findfield(33, &length); d != nullptr && length >= 16) task.startpoint.get(d);
  if (const uint8_t* d = dbb.fdf_findfield(34, &length); d != nullptr && length >= 16) task.finishpoint.get(d);
  // A turn point whose field is absent stays zeroed but is still counted, so the others keep their
  // positions.
  for (int i = 0; i < task.nturnpoints; ++i) {
    if (const uint8_t* d = dbb.fdf_findfield(49 + i, &length); d != nullptr && length >= 16) {
      task.turnpoints[i].get(d);
    }
  }
}

void VLAPI_DATA::ReadImage(const uint8_t image[DBB::FrmEnd], DECLARATION& declaration, std::vector<WPT>& wpts,
                           std::vector<PILOT>& pilots, std::vector<ROUTE>& routes) {
  const DBB dbb(image);
  declaration.get(dbb);
  wpts.clear();
  pilots.clear();
  routes.clear();
  // record returns null past the last entry and for an unusable table, so that table simply yields
  // an empty list.
  for (int i = 0; const uint8_t* r = dbb.record(0, i); ++i) wpts.emplace_back().get(r);
  for (int i = 0; const uint8_t* r = dbb.record(1, i); ++i) pilots.emplace_back().get(r);
  for (int i = 0; const uint8_t* r = dbb.record(3, i); ++i) routes.emplace_back().get(r);
}
