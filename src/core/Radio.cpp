#include "core/Radio.h"

Radio_t RadioPara = {};

void InitRadioDefaults() {
  RadioPara = Radio_t{};
  RadioPara.ActiveFrequency = 118.0;
  RadioPara.PassiveFrequency = 118.0;
  RadioPara.Volume = 6;
  RadioPara.Squelch = 3;
  RadioPara.Vox = 5;
}
