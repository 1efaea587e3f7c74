// Read-only access to ESRI shapefiles (.shp/.shx geometry, .dbf attributes)
// and their quadtree indexes, as plain C-style records and functions that
// return 0 or -1. No exceptions, no logging, no locking: callers serialise
// the use of one handle.
#pragma once

#include "lib/ZipFile.h"

#include <cstdio>

typedef struct {
  double minx, miny, maxx, maxy;  // x longitude, y latitude
} rectObj;

typedef struct {
  double x, y, m;
} pointObj;

typedef struct {
  int numpoints;
  pointObj* point;
} lineObj;

enum MS_SHAPE_TYPE { MS_SHAPE_POINT = 0, MS_SHAPE_LINE = 1, MS_SHAPE_POLYGON = 2, MS_SHAPE_NULL = 3 };

typedef struct {
  int numlines;
  lineObj* line;
  rectObj bounds;
  int type;  // MS_SHAPE_TYPE
  long index;
  int tileindex;
  int classindex;
  char* text;
  char** values;
  int numvalues;
} shapeObj;

// Shape types of the .shp file.
enum {
  SHPT_NULL = 0,
  SHPT_POINT = 1,
  SHPT_ARC = 3,
  SHPT_POLYGON = 5,
  SHPT_MULTIPOINT = 8,
  SHPT_POINTZ = 11,
  SHPT_ARCZ = 13,
  SHPT_POLYGONZ = 15,
  SHPT_MULTIPOINTZ = 18,
  SHPT_POINTM = 21,
  SHPT_ARCM = 23,
  SHPT_POLYGONM = 25,
  SHPT_MULTIPOINTM = 28,
  SHPT_MULTIPATCH = 31,
};

typedef unsigned char* ms_bitarray;

typedef struct {
  FILE* fpSHP;  // plain handles: never used
  FILE* fpSHX;
  ZZIP_FILE* zfpSHP;
  ZZIP_FILE* zfpSHX;
  int nShapeType;
  int nFileSize;  // as the .shp header says, bytes
  int nRecords;
  int nMaxRecords;
  int* panRecOffset;
  int* panRecSize;
  double adBoundsMin[4];
  double adBoundsMax[4];
  int bUpdated;
  int nBufSize;
  unsigned char* pabyRec;
  int nPartMax;
  int* panParts;
  long nRealFileSize;  // bytes actually in the .shp
} SHPInfo;
typedef SHPInfo* SHPHandle;

typedef struct {
  FILE* fp;  // plain handle: never used
  ZZIP_FILE* zfp;
  int nRecords;
  int nRecordLength;
  int nHeaderLength;
  int nFields;
  int* panFieldOffset;
  int* panFieldSize;
  int* panFieldDecimals;
  char* pachFieldType;
  char* pszHeader;
  int nCurrentRecord;
  int bCurrentRecordModified;
  char* pszCurrentRecord;
  int bNoHeader;
  int bUpdated;
  char* pszStringField;
  int nStringFieldLen;
} DBFInfo;
typedef DBFInfo* DBFHandle;

typedef enum { FTString = 0, FTInteger = 1, FTDouble = 2, FTInvalid = 3 } DBFFieldType;

typedef struct {
  char source[1024];
  SHPHandle hSHP;
  int type;
  int numshapes;
  rectObj bounds;
  DBFHandle hDBF;
  void* indexes;
  int numindexes;
  int lastshape;
  ms_bitarray status;
  rectObj statusbounds;
} shapefileObj;

// Shapes and rectangles. The tests of rectangles are inline: a map frame
// asks them for every cached shape of every layer.
inline int msRectOverlap(const rectObj* a, const rectObj* b) {
  if (a->minx > b->maxx) return 0;
  if (a->maxx < b->minx) return 0;
  if (a->miny > b->maxy) return 0;
  if (a->maxy < b->miny) return 0;
  return 1;
}
inline int msRectContained(const rectObj* a, const rectObj* b) {
  return a->minx >= b->minx && a->maxx <= b->maxx && a->miny >= b->miny && a->maxy <= b->maxy ? 1 : 0;
}
inline int msPointInRect(const pointObj* p, const rectObj* rect) {
  if (p->x < rect->minx || p->x > rect->maxx) return 0;
  if (p->y < rect->miny || p->y > rect->maxy) return 0;
  return 1;
}
void msInitShape(shapeObj* shape);
void msFreeShape(shapeObj* shape);
void msComputeBounds(shapeObj* shape);
int msAddLine(shapeObj* shape, const lineObj* line);
int msCopyShape(const shapeObj* from, shapeObj* to);
void msRectToPolygon(rectObj rect, shapeObj* poly);

// Planar geometry in the coordinates' own units.
int msPointInPolygon(const pointObj* p, const lineObj* c);           // even-odd, one ring
int msIntersectPointPolygon(const pointObj* p, const shapeObj* poly);  // inside an odd number of rings
int msIntersectSegments(const pointObj* a, const pointObj* b, const pointObj* c, const pointObj* d);
double msDistancePointToPoint(const pointObj* a, const pointObj* b);
double msDistancePointToSegment(const pointObj* p, const pointObj* a, const pointObj* b);
double msDistanceSegmentToSegment(const pointObj* pa, const pointObj* pb, const pointObj* pc, const pointObj* pd);
// 0 for a point inside a polygon; -1 for an empty shape.
double msDistancePointToShape(const pointObj* p, const shapeObj* shape);
// The middle and angle (degrees) of the longest segment of the longest line;
// -1 when that line is shorter than min_length.
int msPolylineLabelPoint(const shapeObj* p, pointObj* lp, int min_length, double* angle, double* length);
void get_bbox(const shapeObj* poly, double* minx, double* miny, double* maxx, double* maxy);
// A point inside the polygon: the box centre when inside, else the middle of
// the longest horizontal chord; -1 when the box is smaller than min_dimension.
int msPolygonLabelPoint(const shapeObj* p, pointObj* lp, int min_dimension);
// Clips the segment to the rectangle; false when nothing of it is inside.
bool clipLine(double* x1, double* y1, double* x2, double* y2, rectObj rect);
void msClipPolylineRect(shapeObj* shape, rectObj rect);
void msClipPolygonRect(shapeObj* shape, rectObj rect);

// Map coordinates to pixels of an extent and cell size (rounded, repeated
// and collinear points dropped) and back.
void msTransformShapeToPixel(shapeObj* shape, rectObj extent, double cellsize);
void msTransformPixelToShape(shapeObj* shape, rectObj extent, double cellsize);
// The crossing of the lines a-b and c-d; false when they are parallel.
bool generateLineIntersection(const pointObj* a, const pointObj* b, const pointObj* c, const pointObj* d,
                              pointObj* interpt);
// Appends to op one closed ring per line of p: the outline of a band of
// width w around it.
void bufferPolyline(const shapeObj* p, shapeObj* op, int w);

// Bits and memory.
ms_bitarray msAllocBitArray(int n);
int msGetBit(const ms_bitarray array, int index);
void msSetBit(ms_bitarray array, int index, int value);
void msFree(void* p);
void msFreeCharArray(char** array, int num_items);
void* SfRealloc(void* p, size_t size);
ZZIP_FILE* ppc_fopen(const char* name, const char* mode);
bool FileExists(const char* name);

// Geometry files.
SHPHandle msSHPOpen(const char* pszLayer, const char* pszAccess);
void msSHPClose(SHPHandle hSHP);
void msSHPGetInfo(SHPHandle hSHP, int* pnEntities, int* pnShapeType);
void msSHPReadShape(SHPHandle hSHP, int hEntity, shapeObj* shape);
int msSHPReadPoint(SHPHandle hSHP, int hEntity, pointObj* point);
int msSHPReadBounds(SHPHandle hSHP, int hEntity, rectObj* padBounds);

// Attribute table.
DBFHandle msDBFOpen(const char* pszFilename, const char* pszAccess);
void msDBFClose(DBFHandle psDBF);
int msDBFGetFieldCount(DBFHandle psDBF);
int msDBFGetRecordCount(DBFHandle psDBF);
DBFFieldType msDBFGetFieldInfo(DBFHandle psDBF, int iField, char* pszFieldName, int* pnWidth, int* pnDecimals);
const char* msDBFReadAttribute(DBFHandle psDBF, int iRecord, int iField);
const char* msDBFReadStringAttribute(DBFHandle psDBF, int iRecord, int iField);
int msDBFReadIntegerAttribute(DBFHandle psDBF, int iRecord, int iField);
double msDBFReadDoubleAttribute(DBFHandle psDBF, int iRecord, int iField);
int m_strcasecmp(const char* s1, const char* s2);
int msDBFGetItemIndex(DBFHandle dbffile, const char* name);
char** msDBFGetItems(DBFHandle dbffile);
char** msDBFGetValues(DBFHandle dbffile, int record);
// The indexes of the named fields (malloc'd), null when one is missing.
int* msDBFGetItemIndexes(DBFHandle dbffile, char** items, int numitems);
// The values of those fields of a record (malloc'd strings).
char** msDBFGetValueList(DBFHandle dbffile, int record, const int* itemindexes, int numitems);

// One layer's files together.
int msSHPOpenFile(shapefileObj* shpfile, const char* mode, const char* filename);
void msSHPCloseFile(shapefileObj* shpfile);
// 0: selection made; 1: out of memory; 2: the layer lies wholly outside rect.
int msSHPWhichShapes(shapefileObj* shpfile, rectObj rect, int debug);
