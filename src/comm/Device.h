// Device slots A to F, the register of drivers and the dispatch of received
// lines and bytes to them.
#pragma once

#include <atomic>
#include <cstddef>

#include "comm/NMEAParser.h"
#include "core/Sizes.h"

class ComPort;
struct NMEA_INFO;
struct Declaration_t;
struct DeviceDescriptor_t;

using PDeviceDescriptor_t = DeviceDescriptor_t*;

// Capability bits of DeviceRegister_t::Flags.
enum DeviceFlag_t : unsigned {
  dfGPS = 1u << 0,
  dfLogger = 1u << 1,
  dfSpeed = 1u << 2,
  dfVario = 1u << 3,
  dfBaroAlt = 1u << 4,
  dfWind = 1u << 5,
  dfVoice = 1u << 6,
  dfNmeaOut = 1u << 7,
  dfRadio = 1u << 8,
};

// A driver's operations; one left null does the generic thing, or nothing.
struct DeviceOperations_t {
  bool (*DirectLink)(PDeviceDescriptor_t d, bool bLinkEnable) = nullptr;
  bool (*ParseNMEA)(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) = nullptr;
  bool (*ParseStream)(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO* pGPS) = nullptr;
  bool (*PutMacCready)(PDeviceDescriptor_t d, double McReady) = nullptr;
  bool (*PutBugs)(PDeviceDescriptor_t d, double Bugs) = nullptr;
  bool (*PutBallast)(PDeviceDescriptor_t d, double Ballast) = nullptr;
  bool (*PutVolume)(PDeviceDescriptor_t d, int Volume) = nullptr;
  bool (*PutRadioMode)(PDeviceDescriptor_t d, int mode) = nullptr;
  bool (*PutSquelch)(PDeviceDescriptor_t d, int Squelch) = nullptr;
  bool (*PutFreqActive)(PDeviceDescriptor_t d, double Freq, const char* StationName) = nullptr;
  bool (*StationSwap)(PDeviceDescriptor_t d) = nullptr;
  bool (*PutFreqStandby)(PDeviceDescriptor_t d, double Freq, const char* StationName) = nullptr;
  bool (*Open)(PDeviceDescriptor_t d) = nullptr;
  bool (*Close)(PDeviceDescriptor_t d) = nullptr;
  bool (*Init)(PDeviceDescriptor_t d) = nullptr;
  bool (*LinkTimeout)(PDeviceDescriptor_t d) = nullptr;
  bool (*Declare)(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer) = nullptr;
  bool (*IsLogger)(PDeviceDescriptor_t d) = nullptr;
  bool (*IsGPSSource)(PDeviceDescriptor_t d) = nullptr;
  bool (*IsBaroSource)(PDeviceDescriptor_t d) = nullptr;
  bool (*IsRadio)(PDeviceDescriptor_t d) = nullptr;
  bool (*PutQNH)(PDeviceDescriptor_t d, double NewQNH) = nullptr;
  bool (*OnSysTicker)(PDeviceDescriptor_t d) = nullptr;
  bool (*PutVoice)(PDeviceDescriptor_t d, const char* Sentence) = nullptr;
  bool (*Config)(PDeviceDescriptor_t d) = nullptr;
};

struct DeviceDescriptor_t : DeviceOperations_t {
  ComPort* Com;
  char Name[DEVNAMESIZE + 1];

  int iSharedPort;
  int PortNumber;
  bool Disabled;
  bool bNMEAOut;
  int Status;
  unsigned Rx;
  unsigned ErrRx;
  unsigned Tx;
  unsigned ErrTx;
  unsigned HB;
  NMEAParser nmeaParser;

  // Resets slot i; the traffic counters are kept.
  void InitStruct(int i);
};

// A driver as one table: its name, its capabilities (DeviceFlag_t), its
// operations, and what its install does beside them.
struct DeviceDriver_t {
  const char* Name;
  // The name the slot shows when it is not Name; may be null.
  const char* SlotName = nullptr;
  unsigned Flags;
  // Puts the driver's own state back at its start: every install runs it
  // first, so a slot set up again or a port come back faces a unit whose
  // identity and settings are read anew. Null: the driver keeps none.
  void (*ResetState)(PDeviceDescriptor_t d) = nullptr;
  DeviceOperations_t Ops = {};
  // Runs once the operations are in place (a log line, the unit asked for
  // its state); may be null.
  void (*Installed)(PDeviceDescriptor_t d) = nullptr;
};

// Room in the register: the drivers the program registers and a few more
// that tests add.
constexpr int NUMREGDEV = 48;

extern DeviceDescriptor_t DeviceList[NUMDEV];
extern const DeviceDriver_t* DeviceRegister[NUMREGDEV];
extern int DeviceRegisterCount;
extern DeviceDescriptor_t* pDevPrimaryBaroSource;
extern DeviceDescriptor_t* pDevSecondaryBaroSource;

// The comm lock: slot table and sending to devices (taken after the
// flight-data lock when both are held).
void LockComm();
void UnlockComm();

// Adds a driver (the table lives as long as the program); false when full.
bool devRegister(const DeviceDriver_t& driver);
// The registered driver of that name, null when there is none.
const DeviceDriver_t* devFindDriver(const char* name);
// Name of entry i, "" outside the register.
const char* devRegisterGetName(int i);
bool devNameCompare(const DeviceDriver_t& driver, const char* name);
// Empties the register (start-up registers the drivers once).
void devRegisterReset();

// Installs the driver into slot d: its state reset, the slot named after
// it, every operation the table's (absent ones null).
void devInstall(PDeviceDescriptor_t d, const DeviceDriver_t& driver);

// Opens every slot from the settings; true.
bool devInit();
// Stops every receive thread, then closes every slot.
bool devCloseAll();
void RestartCommPorts();
// The port of a slot was opened again after it had been lost: the drivers of
// every slot on it are installed again (their own state starts anew: the
// unit may have been switched off or swapped) and open the device as at
// start (some devices must be asked to send).
// Called on the port's receive thread, no lock held.
void devPortReopened(ComPort* port);

// A complete line received on the port of slot portIndex (flight-data lock
// held); true when a driver or the generic parser took it.
bool devParseNMEA(int portIndex, const char* String, NMEA_INFO* pGPS);
// The same in two steps for the receive threads: the parse under the
// flight-data lock (*forward: the line goes to the NMEA outputs), then the
// forwarding with no lock held, as an output may wait for its peer.
bool devParseNMEAOnly(int portIndex, const char* String, NMEA_INFO* pGPS, bool* forward);
void devForwardNMEA(int portIndex, const char* String);
// Received bytes for the byte-protocol drivers on the port of slot portIndex.
bool devParseStream(size_t portIndex, const char* String, int len, NMEA_INFO* pGPS);

// The port settings of slot devIdx (0 to 5); false for any other index.
bool GetPortSettings(int devIdx, char* szPort_n, unsigned* SpeedIndex, unsigned* Bit1Index);

PDeviceDescriptor_t devGetDeviceOnPort(unsigned i);
bool devIsDisabled(int i);
bool devHasBaroSource();
bool devDriverActivated(const char* DeviceName);

// Radio support active (every received byte goes to the byte parsers).
bool devRadioEnabled();

// An operation's answer; an operation that is not installed answers false.
inline bool devAnswers(bool (*op)(PDeviceDescriptor_t), PDeviceDescriptor_t d) { return op && op(d); }
