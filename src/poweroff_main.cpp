// The e-reader's "PowerOff" program, which the glide computer becomes when
// the pilot switches the device off: it leaves the e-paper saying so, then
// powers the device off. Status 0 when the power-off command ran.
#include "platform/KoboPower.h"

int main() { return KoboSwitchOff() ? 0 : 1; }
