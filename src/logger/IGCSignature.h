// The security record of the flight log: eight G lines carrying four MD5
// digests of the log's allowed characters, each digest started from its own
// initial state.
#pragma once

#include <string>
#include <vector>

#include "lib/MD5.h"

// The four initial states, four chaining words each. A setting: its default
// is the program's built-in key, and it is never shown, logged or written.
extern unsigned IGCSecurityKey[16];
// Puts the built-in key back.
void ResetIGCSecurityKey();

// Return codes of DoSignature.
enum {
  SIG_OK = 0,
  SIG_NO_SOURCE = 1,       // the temporary log cannot be read
  SIG_WRITE_FAILED = 2,    // the signed copy could not be written whole
  SIG_NO_ROOM = 3,         // not enough free space for the signed copy
  SIG_OLD_EXISTS = 12,     // an old signed file cannot be removed
};

struct md5generators_t {
  MD5 a, b, c, d;
};

// The log as read: pieces of at most 999 bytes, each ending at its line end.
extern std::vector<std::string> Linelist;
extern md5generators_t md5gen;

// Signs <folder>/LOGGER_TMP.IGC into <folder>/LOGGER_SIG.IGC.
int DoSignature(const char* folder);
int ReadInputFile(std::vector<std::string>& list, const char* path);
void GenerateMD5(const std::vector<std::string>& list, md5generators_t& md5s);
void AddGRecordToBuffer(std::vector<std::string>& list, const md5generators_t& md5s);
int WriteOutputFile(const std::vector<std::string>& list, const char* path);
// Appends the eight G lines to the log itself, whole or not at all: for a
// card without room for a signed copy. SIG_OK or SIG_WRITE_FAILED.
int SignInPlace(const char* path);

// The program's own check: true when the file ends with the eight G lines
// that its other lines give.
bool VerifyIGCSignature(const char* path);
