// The .dbf attribute table (dBase III form), read-only. The header's lengths
// are checked against the file, so every record read lies inside it.
#include "lib/shapelib/shpio.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Only reading modes and their update forms pass; a mode that creates or truncates, such as "w",
// is refused.
bool ValidAccess(const char* a) {
  return a && (strcmp(a, "r") == 0 || strcmp(a, "rb") == 0 || strcmp(a, "r+") == 0 || strcmp(a, "r+b") == 0);
}

// Keeps one record in memory, so reading several fields of a record touches the file once. The
// caller must have checked iRecord against nRecords; the size check in msDBFOpen then keeps the
// offset inside the file.
bool LoadRecord(DBFHandle psDBF, int iRecord) {
  if (psDBF->nCurrentRecord == iRecord) return true;
  const long offset = psDBF->nHeaderLength + static_cast<long>(iRecord) * psDBF->nRecordLength;
  if (!shpio::ReadAt(psDBF->zfp, offset, psDBF->pszCurrentRecord, psDBF->nRecordLength)) {
    // A failed read may have overwritten part of the buffer, so no record counts as loaded any
    // more.
    psDBF->nCurrentRecord = -1;
    return false;
  }
  psDBF->nCurrentRecord = iRecord;
  return true;
}

}  // namespace

// Opens the table that belongs to pszFilename, whose last four characters are cut whatever they
// are: "roads.shp" leads to "roads" plus ".dbf". Pass a name with a three-letter extension.
// Returns null on failure, with everything acquired so far released.
DBFHandle msDBFOpen(const char* pszFilename, const char* pszAccess) {
  if (!pszFilename || !ValidAccess(pszAccess)) return nullptr;
  std::string name(pszFilename);
  if (name.size() >= 4)
    name.resize(name.size() - 4);

  // Zeroed memory lets msDBFClose run on a half-built table, since pointers not yet set are null.
  DBFHandle psDBF = static_cast<DBFHandle>(calloc(1, sizeof(DBFInfo)));
  if (!psDBF) return nullptr;
  // The zero from calloc would claim that record 0 is already loaded.
  psDBF->nCurrentRecord = -1;
  psDBF->zfp = shpio::OpenEitherCase(name, ".dbf", strchr(pszAccess, '+') ? "r+b" : "rb");
  if (!psDBF->zfp) {
    msDBFClose(psDBF);
    return nullptr;
  }
  const long fileSize = shpio::FileSize(psDBF->zfp);
  unsigned char header[32];
  if (!shpio::ReadAt(psDBF->zfp, 0, header, 32)) {
    msDBFClose(psDBF);
    return nullptr;
  }
  const unsigned long long nRecords = shpio::UInt32LE(header + 4);
  psDBF->nHeaderLength = shpio::UInt16LE(header + 8);
  psDBF->nRecordLength = shpio::UInt16LE(header + 10);
  // Each descriptor takes 32 bytes after the 32-byte file header; the division drops the
  // terminator byte. A header of 97 bytes gives 65 / 32 = 2 fields.
  int nFields = (psDBF->nHeaderLength - 32) / 32;
  // Every record the header promises must be in the file.
  if (psDBF->nHeaderLength < 32 || psDBF->nRecordLength < 1 || nRecords > 0x7fffffffULL ||
      static_cast<long long>(psDBF->nHeaderLength) + static_cast<long long>(nRecords) * psDBF->nRecordLength >
          fileSize) {
    msDBFClose(psDBF);
    return nullptr;
  }
  psDBF->nRecords = static_cast<int>(nRecords);

  const int descBytes = nFields * 32;
  // Holds the descriptors only, from file byte 32 on, so field i starts at i * 32. At least one
  // byte is requested because malloc(0) may return null, which would look like a failure.
  psDBF->pszHeader = static_cast<char*>(malloc(descBytes > 0 ? descBytes : 1));
  psDBF->pszCurrentRecord = static_cast<char*>(malloc(psDBF->nRecordLength));
  if (!psDBF->pszHeader || !psDBF->pszCurrentRecord ||
      (descBytes > 0 && !shpio::ReadAt(psDBF->zfp, 32, psDBF->pszHeader, descBytes))) {
    msDBFClose(psDBF);
    return nullptr;
  }
  // The descriptor list ends at its terminator even when the header length
  // leaves room for more.
  for (int i = 0; i < nFields; i++) {
    if (static_cast<unsigned char>(psDBF->pszHeader[i * 32]) == 0x0D) {
      nFields = i;
      break;
    }
  }
  psDBF->nFields = nFields;
  const int nAlloc = nFields > 0 ? nFields : 1;
  psDBF->panFieldOffset = static_cast<int*>(malloc(sizeof(int) * nAlloc));
  psDBF->panFieldSize = static_cast<int*>(malloc(sizeof(int) * nAlloc));
  psDBF->panFieldDecimals = static_cast<int*>(malloc(sizeof(int) * nAlloc));
  psDBF->pachFieldType = static_cast<char*>(malloc(nAlloc));
  if (!psDBF->panFieldOffset || !psDBF->panFieldSize || !psDBF->panFieldDecimals || !psDBF->pachFieldType) {
    msDBFClose(psDBF);
    return nullptr;
  }
  // Byte 0 of each record is the deletion flag, so the first field starts at 1. The readers below
  // do not consult the flag.
  int offset = 1;
  for (int i = 0; i < nFields; i++) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(psDBF->pszHeader) + i * 32;
    psDBF->pachFieldType[i] = static_cast<char>(d[11]);
    if (d[11] == 'N' || d[11] == 'F') {
      psDBF->panFieldSize[i] = d[16];
      psDBF->panFieldDecimals[i] = d[17];
    } else {
      // Fields that are not numeric have no decimals, and byte 17 serves as the high byte of the
      // width: 44 and 1 give 300.
      psDBF->panFieldSize[i] = d[16] + 256 * d[17];
      psDBF->panFieldDecimals[i] = 0;
    }
    psDBF->panFieldOffset[i] = offset;
    offset += psDBF->panFieldSize[i];
    // Checked field by field so that the copy in msDBFReadAttribute stays inside the record
    // buffer. Ending exactly at nRecordLength is allowed.
    if (offset > psDBF->nRecordLength) {
      msDBFClose(psDBF);
      return nullptr;
    }
  }
  return psDBF;
}

// Accepts null and tables that msDBFOpen gave up halfway. Text returned by msDBFReadAttribute
// lives in pszStringField and dies here.
void msDBFClose(DBFHandle psDBF) {
  if (!psDBF) return;
  if (psDBF->zfp) ZipClose(psDBF->zfp);
  free(psDBF->panFieldOffset);
  free(psDBF->panFieldSize);
  free(psDBF->panFieldDecimals);
  free(psDBF->pachFieldType);
  free(psDBF->pszHeader);
  free(psDBF->pszCurrentRecord);
  free(psDBF->pszStringField);
  free(psDBF);
}

int msDBFGetFieldCount(DBFHandle psDBF) { return psDBF ? psDBF->nFields : 0; }
int msDBFGetRecordCount(DBFHandle psDBF) { return psDBF ? psDBF->nRecords : 0; }

// pszFieldName needs room for 12 bytes: 11 from the descriptor and a terminator. Each output may
// be null, and none is written when FTInvalid is returned.
DBFFieldType msDBFGetFieldInfo(DBFHandle psDBF, int iField, char* pszFieldName, int* pnWidth, int* pnDecimals) {
  if (!psDBF || iField < 0 || iField >= psDBF->nFields) return FTInvalid;
  if (pnWidth) *pnWidth = psDBF->panFieldSize[iField];
  if (pnDecimals) *pnDecimals = psDBF->panFieldDecimals[iField];
  if (pszFieldName) {
    memcpy(pszFieldName, psDBF->pszHeader + iField * 32, 11);
    pszFieldName[11] = '\0';
    for (int i = 10; i >= 0 && pszFieldName[i] == ' '; i--) pszFieldName[i] = '\0';
  }
  const char t = psDBF->pachFieldType[iField];
  if (t == 'N' || t == 'F' || t == 'D') {
    // Dates are reported as integers, as are numbers without decimals.
    if (t != 'D' && psDBF->panFieldDecimals[iField] > 0) return FTDouble;
    return FTInteger;
  }
  return FTString;
}

// Returns the field's text, or null for a bad index or a failed read. The text sits in one buffer
// per table, so the next read on the same table overwrites or moves it; copy it to keep it, and
// never free it.
const char* msDBFReadAttribute(DBFHandle psDBF, int iRecord, int iField) {
  if (!psDBF || iField < 0 || iField >= psDBF->nFields || iRecord < 0 || iRecord >= psDBF->nRecords) return nullptr;
  if (!LoadRecord(psDBF, iRecord)) return nullptr;
  const int width = psDBF->panFieldSize[iField];
  if (width + 1 > psDBF->nStringFieldLen) {
    // Grows beyond the need so that later, wider fields seldom reallocate: width 10 needs 11 bytes
    // and gets 30.
    const int len = 2 * (width + 5);
    // The result goes to p first, so that a failure leaves the old buffer owned by the table.
    char* p = static_cast<char*>(SfRealloc(psDBF->pszStringField, len));
    if (!p) return nullptr;
    psDBF->pszStringField = p;
    psDBF->nStringFieldLen = len;
  }
  char* s = psDBF->pszStringField;
  memcpy(s, psDBF->pszCurrentRecord + psDBF->panFieldOffset[iField], width);
  s[width] = '\0';
  for (int i = width - 1; i >= 0 && s[i] == ' '; i--) s[i] = '\0';
  const char t = psDBF->pachFieldType[iField];
  // Numbers and dates also lose leading spaces, so the result may point past the start of the
  // buffer. Other types keep theirs.
  if (t == 'D' || t == 'F' || t == 'N') {
    while (*s == ' ') s++;
  }
  return s;
}

const char* msDBFReadStringAttribute(DBFHandle psDBF, int iRecord, int iField) {
  return msDBFReadAttribute(psDBF, iRecord, iField);
}

// A missing value and an empty field both give 0, the same as a stored zero. Parsing stops at a
// decimal point, so "12.7" gives 12.
int msDBFReadIntegerAttribute(DBFHandle psDBF, int iRecord, int iField) {
  const char* s = msDBFReadAttribute(psDBF, iRecord, iField);
  if (!s) return 0;
  // A number beyond int (a wide N field) is held at the nearest bound, never
  // wrapped to the other sign.
  const long long v = strtoll(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Gives 0 for a missing or empty value. strtod expects the decimal sign of the current C locale.
double msDBFReadDoubleAttribute(DBFHandle psDBF, int iRecord, int iField) {
  const char* s = msDBFReadAttribute(psDBF, iRecord, iField);
  return s ? strtod(s, nullptr) : 0;
}

// Orders like strcmp but ignores case. The casts matter because tolower is undefined for negative
// char values other than EOF.
int m_strcasecmp(const char* s1, const char* s2) {
  for (;; s1++, s2++) {
    int c1 = tolower(static_cast<unsigned char>(*s1));
    int c2 = tolower(static_cast<unsigned char>(*s2));
    if (c1 != c2) return c1 - c2;
    if (c1 == 0) return 0;
  }
}

// Returns the first match when names repeat, or -1. Stored names have at most 11 characters, so a
// longer name never matches.
int msDBFGetItemIndex(DBFHandle dbffile, const char* name) {
  if (!dbffile || !name) return -1;
  char fname[12];
  for (int i = 0; i < dbffile->nFields; i++) {
    msDBFGetFieldInfo(dbffile, i, fname, nullptr, nullptr);
    if (m_strcasecmp(name, fname) == 0) return i;
  }
  return -1;
}

// The caller owns the array and its nFields strings; msFreeCharArray with that count releases
// both.
char** msDBFGetItems(DBFHandle dbffile) {
  if (!dbffile || dbffile->nFields <= 0) return nullptr;
  char** items = static_cast<char**>(calloc(dbffile->nFields, sizeof(char*)));
  if (!items) return nullptr;
  char fname[12];
  for (int i = 0; i < dbffile->nFields; i++) {
    msDBFGetFieldInfo(dbffile, i, fname, nullptr, nullptr);
    items[i] = strdup(fname);
    if (!items[i]) {
      // Only the first i entries hold strings at this point.
      msFreeCharArray(items, i);
      return nullptr;
    }
  }
  return items;
}

// Returns one string per field, in field order, owned by the caller as in msDBFGetItems. A value
// that cannot be read becomes an empty string, so a record out of range gives a full array of
// empty strings.
char** msDBFGetValues(DBFHandle dbffile, int record) {
  if (!dbffile || dbffile->nFields <= 0) return nullptr;
  char** values = static_cast<char**>(calloc(dbffile->nFields, sizeof(char*)));
  if (!values) return nullptr;
  for (int i = 0; i < dbffile->nFields; i++) {
    const char* v = msDBFReadAttribute(dbffile, record, i);
    // The copy is essential, because the next pass reuses the buffer v points into.
    values[i] = strdup(v ? v : "");
    if (!values[i]) {
      msFreeCharArray(values, i);
      return nullptr;
    }
  }
  return values;
}

// All or nothing: one unknown or null name makes the whole result null. The caller releases the
// array with free.
int* msDBFGetItemIndexes(DBFHandle dbffile, char** items, int numitems) {
  if (!dbffile || !items || numitems <= 0) return nullptr;
  int* indexes = static_cast<int*>(malloc(sizeof(int) * numitems));
  if (!indexes) return nullptr;
  for (int i = 0; i < numitems; i++) {
    indexes[i] = msDBFGetItemIndex(dbffile, items[i]);
    if (indexes[i] < 0) {
      free(indexes);
      return nullptr;
    }
  }
  return indexes;
}

// Like msDBFGetValues, but for chosen fields, such as those from msDBFGetItemIndexes. Entry i
// belongs to itemindexes[i], so indexes may repeat or come in any order, and an invalid index
// yields an empty string.
char** msDBFGetValueList(DBFHandle dbffile, int record, const int* itemindexes, int numitems) {
  if (!dbffile || !itemindexes || numitems <= 0) return nullptr;
  char** values = static_cast<char**>(calloc(numitems, sizeof(char*)));
  if (!values) return nullptr;
  for (int i = 0; i < numitems; i++) {
    const char* v = msDBFReadAttribute(dbffile, record, itemindexes[i]);
    values[i] = strdup(v ? v : "");
    if (!values[i]) {
      msFreeCharArray(values, i);
      return nullptr;
    }
  }
  return values;
}
