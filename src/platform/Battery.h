// The e-reader's battery, read from the power-supply interface of the
// operating system. While external power is connected the reader holds one
// reference on the processor's performance mode.
#pragma once

#include <atomic>
#include <cstdint>

namespace Battery {
enum battery_status : uint8_t {
  OFFLINE = 0,
  ONLINE = 1,
  BACKUP_POWER = 2,
  UNKNOWN = 255,
};
enum battery_charge_status : uint8_t {
  HIGH = 1,
  LOW = 2,
  CRITICAL = 4,
  CHARGING = 8,
  NO_BATTERY = 128,
  CHARGE_UNKNOWN = 255,
};
}  // namespace Battery

struct BATTERYINFO {
  Battery::battery_status acStatus;
  Battery::battery_charge_status chargeStatus;
  uint8_t BatteryLifePercent;  // 255 unknown
  // Not filled on this platform.
  uint32_t BatteryVoltage;
  uint32_t BatteryCurrent;
  uint32_t BatteryAverageCurrent;
  uint32_t BatterymAHourConsumed;
  uint32_t BatteryTemperature;
  uint32_t BatteryLifeTime;
  uint32_t BatteryFullLifeTime;
};

// The power-supply state file, under the system root.
constexpr const char* BATTERY_UEVENT = "/sys/devices/platform/pmic_battery.1/power_supply/mc13892_bat/uevent";

// Reads at most 255 bytes of the state file; true when a charge percentage
// was read. Takes or releases the performance reference as the power source
// changes. Main thread.
bool GetBatteryInfo(BATTERYINFO* info);
// GetBatteryInfo into the battery globals (core/GlobalsState.h); then
// battInitialized.
void UpdateBatteryInfos();
// True after the first read attempt.
extern std::atomic<bool> battInitialized;
