#include "platform/Battery.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/GlobalsState.h"
#include "platform/os/CpuLock.h"
#include "platform/os/SystemRoot.h"

std::atomic<bool> battInitialized{false};

namespace {

// The reference held while external power is connected, released at exit.
struct CpuReference {
  // The governor's lock is made first, so it outlives this holder.
  CpuReference() { (void)GetCPULockCount(); }
  ~CpuReference() { held.reset(); }
  void Take() {
    if (!held) held = std::make_unique<ScopeLockCPU>();
  }
  void Release() { held.reset(); }
  std::unique_ptr<ScopeLockCPU> held;
} cpu;

constexpr unsigned kReadSize = 256;  // at most 255 bytes and the terminator

}  // namespace

bool GetBatteryInfo(BATTERYINFO* info) {
  if (info == nullptr) return false;
  info->BatteryLifePercent = 255;
  info->acStatus = Battery::UNKNOWN;
  info->chargeStatus = Battery::CHARGE_UNKNOWN;

  char buffer[kReadSize];
  if (!zv::ReadSystemFile(BATTERY_UEVENT, buffer, sizeof buffer)) return false;
  // A full buffer may have cut its last line ("...CAPACITY=85" read as 8):
  // a last line without its line feed is then not taken.
  if (std::strlen(buffer) == kReadSize - 1) {
    if (char* end = std::strrchr(buffer, '\n')) {
      end[1] = '\0';
    } else {
      buffer[0] = '\0';
    }
  }

  bool result = false;
  char* line = buffer;
  while (*line != '\0') {
    char* next = std::strchr(line, '\n');
    if (next != nullptr) *next++ = '\0';
    char* equal = std::strchr(line, '=');
    if (equal == nullptr || equal == line) break;
    *equal = '\0';
    const char* key = line;
    const char* value = equal + 1;
    if (std::strcmp(key, "POWER_SUPPLY_STATUS") == 0) {
      if (std::strcmp(value, "Not charging") == 0 || std::strcmp(value, "Charging") == 0) {
        cpu.Take();
        info->acStatus = Battery::ONLINE;
      } else if (std::strcmp(value, "Discharging") == 0) {
        cpu.Release();
        info->acStatus = Battery::OFFLINE;
      }
    } else if (std::strcmp(key, "POWER_SUPPLY_CAPACITY") == 0) {
      info->BatteryLifePercent = static_cast<uint8_t>(std::strtol(value, nullptr, 10));
      if (info->acStatus != Battery::OFFLINE) {
        cpu.Take();
        info->chargeStatus = Battery::CHARGING;
      } else {
        cpu.Release();
        const unsigned p = info->BatteryLifePercent;
        info->chargeStatus = p < 10 ? Battery::CRITICAL : p < 31 ? Battery::LOW : Battery::HIGH;
      }
      result = true;
    }
    if (next == nullptr) break;
    line = next;
  }
  return result;
}

void UpdateBatteryInfos() {
  BATTERYINFO info{};
  if (GetBatteryInfo(&info)) {
    PDABatteryPercent = info.BatteryLifePercent;
    PDABatteryStatus = info.acStatus;
    PDABatteryTemperature = 0;
    PDABatteryFlag = info.chargeStatus;
    HaveBatteryInfo = true;
  } else {
    HaveBatteryInfo = false;
  }
  battInitialized = true;
}
