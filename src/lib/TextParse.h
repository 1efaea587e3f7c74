// Fields of comma-separated sentences, numbers, times, tokens, path parts and
// wind direction names.
#pragma once

#include <cstddef>

// Copies field n (counted from 0, separated by commas) into Destination (at
// most dest_size - 1 bytes, terminated). When Source has fewer than n commas
// Destination is left as it was. Returns the length of Source.
size_t PExtractParameter(const char* Source, char* Destination, size_t dest_size, int DesiredFieldNumber);

// Decimal number without exponent: leading blanks, tabs and '+' skipped, one
// optional '-'. *Stop gets the first character not used. 0 for null or blank.
double StrToDouble(const char* Source, const char** Stop = nullptr);
double StrToDouble(char* Source, char** Stop);
double HexStrToDouble(const char* Source, const char** Stop = nullptr);
// Hexadecimal digits from the start; 0 when the first is none.
int HexStrToInt(const char* Source);

// "h", "h:m" or "h:m:s"; parts limited to 0..23 and 0..59. Minutes are set
// only when a ':' follows the hours, seconds only when Sec is given and a
// second ':' follows.
void StrToTime(const char* szString, int* Hour, int* Min, int* Sec = nullptr);

// Re-entrant tokeniser: leading delimiters skipped, no empty tokens.
char* _tcstok_r(char* p, const char* delim, char** lasts);
// Re-entrant separator: empty tokens returned; *lasts null at the end.
char* strsep_r(char* s, const char* delim, char** lasts);

// Removes trailing white space in place.
void TrimRight(char* str);

// Copies at most numofchars bytes, cut at a character boundary, and always
// terminates (dest holds numofchars + 1). Null or empty src gives "".
void ZV_tcsncpy_internal(char* dest, const char* src, size_t numofchars);

// "N", "NNE", ... for an angle in degrees; "---" when negative or not a number.
const char* WindAngleToText(double angle);

// Splits a path at '/' or '\': drive ("C:"), directory (with its last
// separator), name, extension (from the last '.', dot included). Each output
// has its size and is cut to it; null outputs are skipped.
void ZV_tsplitpath(const char* path, char* drv, size_t drvSize, char* dir, size_t dirSize, char* name,
                   size_t nameSize, char* ext, size_t extSize);

// The program's text is UTF-8 already: these are bounded copies (at most
// outSize - 1 bytes, cut at a character boundary, terminated). They return
// the source length limited to outSize (TCHAR2utf: to maxChars - 1).
int TCHAR2usascii(const char* src, char* dst, int outSize);
int TCHAR2ascii(const char* src, char* dst, int outSize);
int ascii2TCHAR(const char* src, char* dst, int outSize);
int utf2TCHAR(const char* src, char* dst, int outSize);
int TCHAR2utf(const char* src, char* dst, int maxChars);
