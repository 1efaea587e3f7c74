// "C-Probe": an air-data and attitude probe. Reads $PCPROBE (attitude as a
// quaternion, accelerations, temperature, humidity, battery, dynamic and
// static pressure; calibration states, firmware version, name), commands the
// probe with $PCPILOT,C,... and offers a configuration dialog.
#pragma once

#include <atomic>
#include <cstddef>

#include "comm/DevBase.h"
#include "core/Locks.h"

// What the probe reported last, copied under its data lock.
struct CProbeData {
  bool compassCalOn = false;
  double absPress = 0;    // Pa
  double deltaPress = 0;  // Pa
  char version[16] = "";  // "major.minor"
};

class CDevCProbe : public DevBase {
public:
  // The unit's own state at its start; every install runs it first.
  static void Reset(PDeviceDescriptor_t d);
  static bool Open(PDeviceDescriptor_t d);
  static bool Close(PDeviceDescriptor_t d);
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
  // The configuration dialog, for the slot the driver was opened on.
  static bool Config(PDeviceDescriptor_t d);

  // The commands; each writes when the slot has a port and answers true.
  static bool SetBaroOn(PDeviceDescriptor_t d);
  static bool SetBaroOff(PDeviceDescriptor_t d);
  static bool GetDeviceName(PDeviceDescriptor_t d);
  // False without a port or for a name of more than 15 characters.
  static bool SetDeviceName(PDeviceDescriptor_t d, const char* name);
  static bool GetFirmwareVersion(PDeviceDescriptor_t d);
  static bool SetZeroDeltaPressure(PDeviceDescriptor_t d);
  static bool SetCompassCalOn(PDeviceDescriptor_t d);
  static bool SetCompassCalOff(PDeviceDescriptor_t d);
  static bool SetCalGyro(PDeviceDescriptor_t d);

  static CProbeData GetData();
  static PDeviceDescriptor_t OpenedDevice() { return m_pDevice.load(); }
  // The data lock lives as long as the program: the GPSBip driver runs this
  // parser on its own receive thread, so no Close may take the lock away.
  static void LockDeviceData() { m_CritSec_DeviceData.lock(); }
  static void UnlockDeviceData() { m_CritSec_DeviceData.unlock(); }

private:
  static bool ParseData(const char* const* fields, size_t count, NMEA_INFO* pGPS);
  static bool Write(PDeviceDescriptor_t d, const char* text);

  static std::atomic<PDeviceDescriptor_t> m_pDevice;
  static Mutex m_CritSec_DeviceData;
  static CProbeData m_data;
};

// The dialog itself (form 683), defined by the dialogs; Config calls it for
// the opened slot.
bool CProbeConfigDialog(PDeviceDescriptor_t d);

