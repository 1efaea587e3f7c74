// Error diffusion of grey pixels to pure black and white for the e-paper's
// monochrome waveform.
#pragma once

#include <cstdint>
#include <vector>

class Dither {
public:
  // Half the error goes right, a quarter below, a quarter below-left (each
  // share rounded towards zero); errors that would leave the image are
  // dropped. Rows are always walked left to right. The error rows are kept
  // between calls.
  void DitherGreyscale(const uint8_t* src, unsigned src_pitch, uint8_t* dest, unsigned dest_pitch,
                       unsigned width, unsigned height);

private:
  std::vector<int32_t> errors_;  // rows of width + 2, one more than a band
};
