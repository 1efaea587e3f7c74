// E-reader hardware helpers the instrument ports call: the USB serial gadget
// and the Wi-Fi.
#pragma once

// True when the network interface named by $INTERFACE (default "eth0")
// exists under /sys/class/net.
bool IsKoboWifiOn();
// Switches the Wi-Fi on; true.
bool KoboWifiOn();
// True when the USB serial gadget driver exists on this device.
bool KoboExportSerialAvailable();
// Loads the USB serial gadget; non-null when /dev/ttyGS0 appeared.
const char* KoboExportSerial();
void KoboUnexportSerial();
// True on the kernel that runs the USB port as host (OTG).
bool IsKoboOTGKernel();
