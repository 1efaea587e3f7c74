// The e-reader's own functions: its model, the Wi-Fi, the USB port as a
// serial gadget or as host. Commands go through the command runner
// (platform/os/Process.h) and the system's files resolve under the system
// root (platform/os/SystemRoot.h), so off the e-reader nothing here changes
// the machine.
#pragma once

enum class KoboModel {
  UNKNOWN = 0,
  MINI = 1,
  TOUCH = 2,
  GLO = 3,
  GLOHD = 4,
  TOUCH2 = 5,
  AURA = 6,
};

// From the serial number at byte 512 of the boot device "/dev/mmcblk0";
// KoboModel::UNKNOWN when it matches no model or cannot be read (told on stderr).
KoboModel DetectKoboModel();
// True on the e-reader itself (asked once): the e-reader build runs its
// device commands and writes system files only there, so under an emulator on
// another machine nothing of the device reaches that machine.
bool OnKoboDevice();
// The same, asked anew: a model of the serial table or, for a model the table
// does not know, the device's own marks all together: the e-paper
// controller's framebuffer, the reading software's folders and an ARM
// processor (qemu-user shows the machine's own processor).
bool LooksLikeKoboDevice();
// Installs DetectKoboModel as the screen's model detection.
void InstallKoboModelDetector();

// The network interface named by $INTERFACE (default "eth0") exists under
// /sys/class/net. A name that is empty, longer than 15 characters or holds a
// '/' counts as unset.
bool IsKoboWifiOn();
// Loads the Wi-Fi driver modules and brings the interface up with the
// supplicant and a DHCP client; true.
bool KoboWifiOn();
// Stops the supplicant and the DHCP client and unloads the modules; true.
bool KoboWifiOff();
// The USB serial gadget driver exists on this device.
bool KoboExportSerialAvailable();
// Loads the USB serial gadget; true when /dev/ttyGS0 appeared within half a
// second.
bool KoboExportSerial();
// Unloads it; the result of the last command.
bool KoboUnexportSerial();
// The running kernel was built to run the USB port as host (OTG).
bool IsKoboOTGKernel();
