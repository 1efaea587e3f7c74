// The .shp/.shx pair: headers, the record index and the records.
// Every count and offset is checked against the sizes of the files, so a
// damaged pair is refused at open and a damaged record reads as a null shape;
// nothing is ever read past the end of a file.
#include "lib/shapelib/shpio.h"

#include <cstdlib>
#include <cstring>

namespace {

// Three spellings of update mode are recognised. Null and everything else open read-only.
const char* AccessMode(const char* pszAccess) {
  if (pszAccess && (strcmp(pszAccess, "r+") == 0 || strcmp(pszAccess, "r+b") == 0 || strcmp(pszAccess, "rb+") == 0))
    return "r+b";
  return "rb";
}

// The buffer is shared by all records of the handle and never shrinks. pabyRec and nBufSize change
// only once the new block exists, so after a failure they still describe the old one.
bool GrowRecordBuffer(SHPHandle hSHP, int need) {
  if (need <= hSHP->nBufSize) return true;
  void* p = SfRealloc(hSHP->pabyRec, need);
  if (!p) return false;
  hSHP->pabyRec = static_cast<unsigned char*>(p);
  hSHP->nBufSize = need;
  return true;
}

bool GrowParts(SHPHandle hSHP, int need) {
  if (need <= hSHP->nPartMax) return true;
  void* p = SfRealloc(hSHP->panParts, sizeof(int) * static_cast<size_t>(need));
  if (!p) return false;
  hSHP->panParts = static_cast<int*>(p);
  hSHP->nPartMax = need;
  return true;
}

bool IsPointType(int t) { return t == SHPT_POINT || t == SHPT_POINTM || t == SHPT_POINTZ; }

// Loads record i (header and content) into the record buffer; the content
// then starts at pabyRec + 8. Null records and read errors give false.
bool LoadRecord(SHPHandle hSHP, int i) {
  // A content of 4 bytes has room for the type and nothing else, so it counts as null. The buffer
  // is overwritten by the next load, so values must be copied out before then.
  const int size = hSHP->panRecSize[i];
  if (size <= 4) return false;
  if (!GrowRecordBuffer(hSHP, size + 8)) return false;
  if (!shpio::ReadAt(hSHP->zfpSHP, hSHP->panRecOffset[i], hSHP->pabyRec, size + 8)) return false;
  // A record whose own type is 0 is a null shape, whatever its length.
  return shpio::Int32LE(hSHP->pabyRec + 8) != SHPT_NULL;
}

// The zeroed lines matter when a reader fails halfway: lines not yet filled have a null point and
// no count when msFreeShape gets the shape. At least one element is requested, so a null result
// means failure even for n = 0.
bool AllocLines(shapeObj* shape, int n) {
  shape->line = static_cast<lineObj*>(calloc(n > 0 ? n : 1, sizeof(lineObj)));
  if (!shape->line) return false;
  shape->numlines = n;
  return true;
}

// content points at the record's type. The box follows those 4 bytes as minx, miny, maxx, maxy.
void ReadBox(const unsigned char* content, rectObj* r) {
  r->minx = shpio::DoubleLE(content + 4);
  r->miny = shpio::DoubleLE(content + 12);
  r->maxx = shpio::DoubleLE(content + 20);
  r->maxy = shpio::DoubleLE(content + 28);
}

// PolyLine, Polygon and their M forms.
bool ReadParts(SHPHandle hSHP, int size, shapeObj* shape) {
  const unsigned char* c = hSHP->pabyRec + 8;
  if (size < 44) return false;
  const int nParts = shpio::Int32LE(c + 36);
  const int nPoints = shpio::Int32LE(c + 40);
  if (nParts < 0 || nPoints < 0) return false;
  // The 64-bit sum cannot wrap whatever counts the record holds. 2 parts and 10 points need 44 + 8
  // + 160 = 212 bytes. Passing this test also keeps the int pointer arithmetic below within the
  // buffer.
  const long long need = 44LL + 4LL * nParts + 16LL * nPoints;
  if (need > size) return false;
  const bool isM = hSHP->nShapeType == SHPT_ARCM || hSHP->nShapeType == SHPT_POLYGONM;
  // The M block may be absent even in an M type, and then each m is 0. It adds a 16-byte range and
  // 8 bytes per point, so the record above would need 60 + 8 + 240 = 308 bytes.
  const bool hasM = isM && size >= 60LL + 4LL * nParts + 24LL * nPoints;
  if (!GrowParts(hSHP, nParts)) return false;
  for (int k = 0; k < nParts; k++) {
    int start = shpio::Int32LE(c + 44 + 4 * k);
    // Starts may not fall or pass nPoints, so no line gets a negative length. Equal starts are
    // allowed and give an empty line.
    if (start < 0 || start > nPoints || (k > 0 && start < hSHP->panParts[k - 1])) return false;
    hSHP->panParts[k] = start;
  }
  ReadBox(c, &shape->bounds);
  if (!AllocLines(shape, nParts)) return false;
  const unsigned char* pts = c + 44 + 4 * nParts;
  // Steps over the points and the 16-byte M range to reach the first M value.
  const unsigned char* ms = pts + 16 * nPoints + 16;
  for (int k = 0; k < nParts; k++) {
    const int first = hSHP->panParts[k];
    // A part ends where the next one starts, and the last ends at nPoints. Starts 0 and 4 with 10
    // points give lines of 4 and 6.
    const int end = (k + 1 < nParts) ? hSHP->panParts[k + 1] : nPoints;
    const int n = end - first;
    lineObj& line = shape->line[k];
    line.point = static_cast<pointObj*>(malloc(sizeof(pointObj) * (n > 0 ? n : 1)));
    if (!line.point) return false;
    line.numpoints = n;
    for (int j = 0; j < n; j++) {
      line.point[j].x = shpio::DoubleLE(pts + 16 * (first + j));
      line.point[j].y = shpio::DoubleLE(pts + 16 * (first + j) + 8);
      line.point[j].m = hasM ? shpio::DoubleLE(ms + 8 * (first + j)) : 0;
    }
  }
  shape->type = (hSHP->nShapeType == SHPT_POLYGON || hSHP->nShapeType == SHPT_POLYGONM) ? MS_SHAPE_POLYGON
                                                                                         : MS_SHAPE_LINE;
  return true;
}

// All the points go into a single line. There is no part table, so the points start at byte 40: 3
// points need 40 + 48 = 88 bytes, or 56 + 72 = 128 with the M block.
bool ReadMultiPoint(SHPHandle hSHP, int size, shapeObj* shape) {
  const unsigned char* c = hSHP->pabyRec + 8;
  if (size < 40) return false;
  const int nPoints = shpio::Int32LE(c + 36);
  if (nPoints < 0 || 40LL + 16LL * nPoints > size) return false;
  const bool hasM = hSHP->nShapeType == SHPT_MULTIPOINTM && size >= 56LL + 24LL * nPoints;
  ReadBox(c, &shape->bounds);
  if (!AllocLines(shape, 1)) return false;
  lineObj& line = shape->line[0];
  line.point = static_cast<pointObj*>(malloc(sizeof(pointObj) * (nPoints > 0 ? nPoints : 1)));
  if (!line.point) return false;
  line.numpoints = nPoints;
  const unsigned char* pts = c + 40;
  const unsigned char* ms = pts + 16 * nPoints + 16;
  for (int j = 0; j < nPoints; j++) {
    line.point[j].x = shpio::DoubleLE(pts + 16 * j);
    line.point[j].y = shpio::DoubleLE(pts + 16 * j + 8);
    line.point[j].m = hasM ? shpio::DoubleLE(ms + 8 * j) : 0;
  }
  shape->type = MS_SHAPE_POINT;
  return true;
}

// A point record has no box, so the bounds collapse onto the point itself. The type and two
// doubles take 20 bytes, and an M value extends that to 28.
bool ReadPoint(SHPHandle hSHP, int size, shapeObj* shape) {
  const unsigned char* c = hSHP->pabyRec + 8;
  if (size < 20) return false;
  if (!AllocLines(shape, 1)) return false;
  lineObj& line = shape->line[0];
  line.point = static_cast<pointObj*>(malloc(sizeof(pointObj)));
  if (!line.point) return false;
  line.numpoints = 1;
  line.point[0].x = shpio::DoubleLE(c + 4);
  line.point[0].y = shpio::DoubleLE(c + 12);
  line.point[0].m = (hSHP->nShapeType == SHPT_POINTM && size > 27) ? shpio::DoubleLE(c + 20) : 0;
  shape->bounds.minx = shape->bounds.maxx = line.point[0].x;
  shape->bounds.miny = shape->bounds.maxy = line.point[0].y;
  shape->type = MS_SHAPE_POINT;
  return true;
}

}  // namespace

// The extension is dropped first, so "area", "area.shp" and "area.shx" open the same pair. The
// caller owns the handle and ends it with msSHPClose. Failures here go through msSHPClose too,
// which works on a half-built handle because calloc cleared its pointers.
SHPHandle msSHPOpen(const char* pszLayer, const char* pszAccess) {
  if (!pszLayer) return nullptr;
  const char* mode = AccessMode(pszAccess);
  std::string base = shpio::StripExtension(pszLayer);

  SHPHandle hSHP = static_cast<SHPHandle>(calloc(1, sizeof(SHPInfo)));
  if (!hSHP) return nullptr;
  hSHP->zfpSHP = shpio::OpenEitherCase(base, ".shp", mode);
  hSHP->zfpSHX = shpio::OpenEitherCase(base, ".shx", mode);
  if (!hSHP->zfpSHP || !hSHP->zfpSHX) {
    msSHPClose(hSHP);
    return nullptr;
  }
  const long shpSize = shpio::FileSize(hSHP->zfpSHP);
  const long shxSize = shpio::FileSize(hSHP->zfpSHX);
  hSHP->nRealFileSize = shpSize;

  unsigned char header[100];
  if (!shpio::ReadAt(hSHP->zfpSHP, 0, header, 100)) {
    msSHPClose(hSHP);
    return nullptr;
  }
  // The header gives the length in 16-bit words, hence the doubling. This is only the claimed
  // size; the records are checked against the measured shpSize.
  hSHP->nFileSize = static_cast<int>(static_cast<unsigned>(shpio::Int32BE(header + 24)) * 2u);

  if (!shpio::ReadAt(hSHP->zfpSHX, 0, header, 100) || header[0] != 0 || header[1] != 0 || header[2] != 0x27 ||
      (header[3] != 0x0A && header[3] != 0x0D)) {
    msSHPClose(hSHP);
    return nullptr;
  }
  // The 100-byte header is 50 words and each entry is 4, so a length of 62 words means (62 - 50) /
  // 4 = 3 records and a file of at least 124 bytes.
  const long long shxWords = static_cast<unsigned>(shpio::Int32BE(header + 24));
  const long long nRecords = (shxWords - 50) / 4;
  // The index must hold every entry it claims.
  if (shxWords < 50 || nRecords > 0x7fffffffLL / 8 || 100 + nRecords * 8 > shxSize) {
    msSHPClose(hSHP);
    return nullptr;
  }
  hSHP->nRecords = static_cast<int>(nRecords);
  hSHP->nMaxRecords = hSHP->nRecords;
  // header now holds the .shx header, read over that of the .shp, so the type and bounds come from
  // the index file. Unlike the length, the bounds are little-endian.
  hSHP->nShapeType = header[32];
  hSHP->adBoundsMin[0] = shpio::DoubleLE(header + 36);
  hSHP->adBoundsMin[1] = shpio::DoubleLE(header + 44);
  hSHP->adBoundsMax[0] = shpio::DoubleLE(header + 52);
  hSHP->adBoundsMax[1] = shpio::DoubleLE(header + 60);
  // Slot 3 takes the M range. Slot 2 keeps the zero from calloc.
  hSHP->adBoundsMin[3] = shpio::DoubleLE(header + 84);
  hSHP->adBoundsMax[3] = shpio::DoubleLE(header + 92);

  const int n = hSHP->nRecords;
  hSHP->panRecOffset = static_cast<int*>(malloc(sizeof(int) * (n > 0 ? n : 1)));
  hSHP->panRecSize = static_cast<int*>(malloc(sizeof(int) * (n > 0 ? n : 1)));
  unsigned char* entries = static_cast<unsigned char*>(malloc(8 * static_cast<size_t>(n > 0 ? n : 1)));
  if (!hSHP->panRecOffset || !hSHP->panRecSize || !entries ||
      (n > 0 && !shpio::ReadAt(hSHP->zfpSHX, 100, entries, 8 * n))) {
    free(entries);
    msSHPClose(hSHP);
    return nullptr;
  }
  for (int i = 0; i < n; i++) {
    // An entry is a big-endian offset and content length, both in words. The values 50 and 10 mean
    // a record at byte 100 with 20 bytes of content, so the .shp must have at least 128 bytes. One
    // bad entry refuses the whole pair.
    const long long offset = 2LL * static_cast<unsigned>(shpio::Int32BE(entries + 8 * i));
    const long long size = 2LL * static_cast<unsigned>(shpio::Int32BE(entries + 8 * i + 4));
    // Each record, with its 8-byte header, must lie inside the .shp.
    if (offset < 100 || size < 4 || offset + 8 + size > shpSize) {
      free(entries);
      msSHPClose(hSHP);
      return nullptr;
    }
    hSHP->panRecOffset[i] = static_cast<int>(offset);
    hSHP->panRecSize[i] = static_cast<int>(size);
  }
  free(entries);
  return hSHP;
}

void msSHPClose(SHPHandle hSHP) {
  if (!hSHP) return;
  free(hSHP->panRecOffset);
  free(hSHP->panRecSize);
  free(hSHP->pabyRec);
  free(hSHP->panParts);
  if (hSHP->zfpSHP) ZipClose(hSHP->zfpSHP);
  if (hSHP->zfpSHX) ZipClose(hSHP->zfpSHX);
  free(hSHP);
}

void msSHPGetInfo(SHPHandle hSHP, int* pnEntities, int* pnShapeType) {
  if (!hSHP) return;
  if (pnEntities) *pnEntities = hSHP->nRecords;
  if (pnShapeType) *pnShapeType = hSHP->nShapeType;
}

// The shape is initialised before any check, so each early return leaves it as msInitShape made
// it. Success is seen from the shape's content, since nothing is returned. shape->index is set
// only after a complete read.
void msSHPReadShape(SHPHandle hSHP, int hEntity, shapeObj* shape) {
  msInitShape(shape);
  if (!hSHP || hEntity < 0 || hEntity >= hSHP->nRecords) return;
  const int size = hSHP->panRecSize[hEntity];
  if (!LoadRecord(hSHP, hEntity)) return;

  bool ok = false;
  switch (hSHP->nShapeType) {
    case SHPT_ARC:
    case SHPT_POLYGON:
    case SHPT_ARCM:
    case SHPT_POLYGONM:
      ok = ReadParts(hSHP, size, shape);
      break;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTM:
      ok = ReadMultiPoint(hSHP, size, shape);
      break;
    case SHPT_POINT:
    case SHPT_POINTM:
      ok = ReadPoint(hSHP, size, shape);
      break;
    default:
      // No reader has run for this type, so there is nothing to free.
      return;
  }
  if (!ok) {
    // A record whose counts do not fit its content is not read.
    msFreeShape(shape);
    return;
  }
  shape->index = hEntity;
}

// Returns 0 on success and 1 on failure, when point is left untouched. x sits at byte 12 of the
// buffer, after the 8-byte record header and the 4-byte type. m is set to 0 even for a type that
// stores one.
int msSHPReadPoint(SHPHandle hSHP, int hEntity, pointObj* point) {
  if (!hSHP || !point || hEntity < 0 || hEntity >= hSHP->nRecords) return 1;
  if (!IsPointType(hSHP->nShapeType) || hSHP->panRecSize[hEntity] < 20) return 1;
  if (!LoadRecord(hSHP, hEntity)) return 1;
  point->x = shpio::DoubleLE(hSHP->pabyRec + 12);
  point->y = shpio::DoubleLE(hSHP->pabyRec + 20);
  point->m = 0;
  return 0;
}

// hEntity -1 asks for the bounds of the whole layer as kept from the header. For a record only the
// leading bytes are read, into a local buffer, so the record loaded in pabyRec survives. A failed
// record request returns -1 with the bounds zeroed.
int msSHPReadBounds(SHPHandle hSHP, int hEntity, rectObj* padBounds) {
  if (!hSHP || !padBounds) return -1;
  if (hEntity == -1) {
    padBounds->minx = hSHP->adBoundsMin[0];
    padBounds->miny = hSHP->adBoundsMin[1];
    padBounds->maxx = hSHP->adBoundsMax[0];
    padBounds->maxy = hSHP->adBoundsMax[1];
    return 0;
  }
  padBounds->minx = padBounds->miny = padBounds->maxx = padBounds->maxy = 0;
  if (hEntity < -1 || hEntity >= hSHP->nRecords || hSHP->nRecords <= 0) return -1;
  const int size = hSHP->panRecSize[hEntity];
  if (size <= 4) return -1;
  unsigned char buf[36];
  if (IsPointType(hSHP->nShapeType)) {
    // A point has no box, so its coordinates serve as both corners.
    if (size < 20 || !shpio::ReadAt(hSHP->zfpSHP, hSHP->panRecOffset[hEntity] + 8, buf, 20)) return -1;
    if (shpio::Int32LE(buf) == SHPT_NULL) return -1;
    padBounds->minx = padBounds->maxx = shpio::DoubleLE(buf + 4);
    padBounds->miny = padBounds->maxy = shpio::DoubleLE(buf + 12);
    return 0;
  }
  if (size < 36 || !shpio::ReadAt(hSHP->zfpSHP, hSHP->panRecOffset[hEntity] + 8, buf, 36)) return -1;
  if (shpio::Int32LE(buf) == SHPT_NULL) return -1;
  ReadBox(buf, padBounds);
  return 0;
}
