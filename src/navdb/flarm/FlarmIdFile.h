// FLARM identities: the FlarmNet database (registration, competition sign,
// type, airfield and frequency per radio identifier) and the pilot's own short
// list of names. A local name always wins over FlarmNet.
//
// The database is built once and only read afterwards, so lookups take no
// lock. The local list changes on the main thread only, under LockFlightData
// once the receive threads run (they read it under the same lock).
#pragma once

#include <cstddef>
#include <map>

// One FlarmNet record; sizes include the terminator.
struct FlarmId {
  char id[8] = {};
  char name[23] = {};
  char airfield[23] = {};
  char type[23] = {};
  char reg[9] = {};
  char cn[4] = {};
  char freq[9] = {};

  long GetId() const;
};

class FlarmIdFile {
public:
  // Reads "FLARMNET.FLN", else "data.fln", from "_Configuration"; without
  // either the database is empty.
  FlarmIdFile();
  // Reads the records of one FlarmNet file (no header check).
  explicit FlarmIdFile(const char* path);

  const FlarmId* GetFlarmIdItem(long id) const;
  // The first record in identifier order with that competition sign.
  const FlarmId* GetFlarmIdItem(const char* cn) const;
  size_t size() const { return flarmIds.size(); }

private:
  void Load(const char* path);
  std::map<long, FlarmId> flarmIds;
};

// Records read from the FlarmNet file, repeats included.
extern int FlarmNetCount;

constexpr int MAXFLARMNAMES = 50;
constexpr int MAXFLARMNAME = 10;  // bytes of a local name

struct FLARM_Names_t {
  int ID;
  char Name[MAXFLARMNAME + 1];
};

extern FLARM_Names_t FLARM_Names[MAXFLARMNAMES + 1];
extern int NumberOfFLARMNames;

// Builds the FlarmNet database on the first call, then reloads the local
// names file "IDFLARM.TXT".
void OpenFLARMDetails();
void CloseFLARMDetails();
// Writes the local names file anew (temporary file and rename).
bool SaveFLARMDetails();
// Sets the local name of an identifier (first 10 bytes of name, cut at a
// character boundary); false when the list is full.
bool AddFlarmLookupItem(int id, const char* name, bool saveFile);
int LookupSecondaryFLARMId(int id);
int LookupSecondaryFLARMId(const char* cn);
// The local name, else the FlarmNet competition sign; null when unknown.
const char* LookupFLARMCn(long id);
// The local name, else the FlarmNet registration; null when unknown.
const char* LookupFLARMDetails(long id);
// The identifier of the first local entry named cn, else of the first
// FlarmNet record with that competition sign, else 0.
int LookupFLARMDetails(const char* cn);

// The database OpenFLARMDetails built, or null before it ran.
const FlarmIdFile* GetFlarmIdFile();
// Replaces the database (tests); takes ownership, null empties it.
void SetFlarmIdFile(FlarmIdFile* database);
