// The value formatter's family of the device, logger and batteries, and the
// fixed identifiers.
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "draw/ValueFormatterParts.h"
#include "platform/os/SystemInfo.h"

namespace valueformat {

// An empty result passes the identifier on to another family, while false means it belongs here
// but has no valid value at the moment.
Family FormatDeviceValue(Out& o, int id) {
  const NMEA_INFO& g = GI();
  switch (id) {
    case VID_RESERVED_14:
    case VID_RESERVED_19:
    case VID_RESERVED_50:
    case VID_ERROR:
      o.ValueText("000");
      o.Unit("e");
      o.Title("Err");
      return true;
    case VID_EMPTY:
    case VID_BLANK:
      o.ValueText("");
      return false;
    case VID_LOGGER_STATUS:
      o.TokenTitle(1695);
      o.ValueText(MsgToken(LoggerActive ? 1700 : DisableAutoLogger ? 1701 : 1696));
      return true;
    case VID_BATTERY: {
      o.TableTitle();
      value = PDABatteryPercent;
      // A charge of 0 counts as no reading, so only 1 to 100 passes, and only while battery
      // information exists.
      if (!HaveBatteryInfo || value < 1 || value > 100) return false;
      // The letter after the percent sign is C when the flag is 8 or the status is 1, else D: 85
      // with status 1 gives "85%C".
      o.Value(PDABatteryFlag == 8 || PDABatteryStatus == 1 ? "%2.0f%%C" : "%2.0f%%D", value);
      return true;
    }
    case VID_EXT_BATTERY_BANK:
      o.TableTitle();
      if (g.ExtBatt_Bank < 1) return false;
      o.ValueInt("%d", g.ExtBatt_Bank);
      return true;
    case VID_EXT_BATTERY1:
    case VID_EXT_BATTERY2: {
      o.TableTitle();
      const double v = id == VID_EXT_BATTERY1 ? g.ExtBatt1_Voltage : g.ExtBatt2_Voltage;
      // One field carries two kinds of reading. From 1000 up it is a percentage with 1000 added,
      // so 1085 shows "85%" and exactly 1000 is invalid; below that it is volts, so 12.6 shows
      // "12.60v".
      if (v >= 1000) {
        if (v - 1000 <= 0) return false;
        o.Value("%.0f%%", v - 1000);
        return true;
      }
      if (v <= 0) return false;
      o.Value("%0.2fv", v);
      return true;
    }
    case VID_FREE_RAM:
      o.Title("RAM");
      // The shift divides by 1024 and drops the remainder.
      snprintf(o.v, N, "%u", CheckFreeRam() >> 10);
      return true;
    case VID_DUMMY:
      o.Unit(".");
      o.Title("Dummy");
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
