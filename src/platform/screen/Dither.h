// Error diffusion of grey pixels to pure black and white for the e-paper's
// monochrome waveform.
#pragma once

#include <cstdint>
#include <vector>

class Dither {
public:
  // Half the error goes right, a quarter below, a quarter below-left (each
  // share rounded towards zero); errors that would leave the image are
  // dropped. Rows are always walked left to right.
  void DitherGreyscale(const uint8_t* src, unsigned src_pitch, uint8_t* dest, unsigned dest_pitch,
                       unsigned width, unsigned height);

private:
  std::vector<int8_t> quarters_;  // what each row hands to the next, width + 1
};
