// The zoom limits of the landable symbols by screen size class.
#pragma once

struct RunwayZoomLimits {
  double scale_drawradio;  // texts up to this real scale
  double scale_bigfont;    // the larger font up to this one
  double scale_fullinfos;  // code and elevation up to this one
  double dmin_realscale, dmax_realscale;  // the symbol's size follows the scale between these
};

RunwayZoomLimits RunwayLimits(int screenSize);
