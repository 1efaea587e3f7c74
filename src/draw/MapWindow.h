// The map's state, a class of static members only. Only the members that the
// application core sets are here yet; the map display fills in the rest.
#pragma once

#include "core/Locks.h"
#include "platform/PixelTypes.h"
#include "platform/surface/ZVColor.h"

class MapWindow {
public:
  class Zoom {
  public:
    bool _bMapScale = true;
    bool _inited = false;
    bool _autoZoom = false;
    bool _circleZoom = true;
    bool _bigZoom = false;
    double _scale = 0;
    double _realscale = 0;

    // Selects the scale slot of the current map mode (ignored before Reset).
    void SwitchMode();
  };

  // The map mode: the flight mode in the low byte, special modes above.
  class Mode {
  public:
    enum : unsigned {
      MODE_FLY_NONE = 0,
      MODE_FLY_CRUISE = 1,
      MODE_FLY_CIRCLING = 2,
      MODE_FLY_FINAL_GLIDE = 4,
      MODE_SPECIAL_PAN = 256,
      MODE_SPECIAL_TARGET_PAN = 512,
      MODE_SPECIAL_PANORAMA = 1024,
    };
    static constexpr unsigned FLY_MASK = 0xff;
    static constexpr unsigned SPECIAL_MASK = 0xff00;

    unsigned _mode = MODE_FLY_CRUISE;
    unsigned _lastMode = 0;
    unsigned _userForcedFlyMode = MODE_FLY_NONE;

    unsigned Fly() const { return _mode & FLY_MASK; }
    unsigned Special() const { return _mode & SPECIAL_MASK; }
    bool Is(unsigned mode) const { return (_mode & mode) != 0; }
  };

  // Airspace fill styles of AirspaceFillType.
  enum EAirspaceFillType {
    asp_fill_border_only = 0,
    asp_fill_ablend_full = 1,
    asp_fill_ablend_borders = 2,
  };

  static constexpr int AIRSPACECLASSCOUNT = 18;

  static Zoom zoom;
  static Mode mode;
  static bool EnableTrailDrift;
  static int GliderScreenPosition;   // percent of the screen height, setting
  static int GliderScreenPositionY;  // run-time copy
  static int AirspaceFillType;
  static unsigned char AirspaceOpacity;
  // Per airspace type: bit 0 display, bit 1 warnings.
  static int iAirspaceMode[AIRSPACECLASSCOUNT];
  // Colour number per airspace type.
  static int iAirspaceColour[AIRSPACECLASSCOUNT];
  static bool ForceVisibilityScan;

  // Airspace palette and its solid brushes.
  static constexpr int NUMAIRSPACECOLORS = 17;
  static ZVColor Colours[NUMAIRSPACECOLORS];
  static ZVBrush hAirSpaceSldBrushes[NUMAIRSPACECOLORS];
  static void InitAirSpaceSldBrushes(const ZVColor* colours);

  // Pens and brushes of the map, set by ZVObjects_Create (draw/Pens.h).
  static const ZVPen* hpAircraft;
  static ZVPen hAirspacePens[AIRSPACECLASSCOUNT];
  static ZVPen hBigAirspacePens[AIRSPACECLASSCOUNT];
  static ZVPen hAirspaceBorderPen;
  static ZVBrush hAirspaceBrushes[NUMAIRSPACECOLORS];
  static ZVBrush hAboveTerrainBrush;
  static const ZVBrush* hInvBackgroundBrush[10];
  static ZVPen hpStartFinishThick, hpStartFinishThin, hpWindThick, hpThermalBand, hpThermalBandGlider,
      hpFinalGlideBelow, hpFinalGlideAbove, hpTerrainLine, hpTerrainLineBg;
  // By the trail point's colour class (0 to 15).
  static constexpr int NUMSNAILCOLORS = 16;
  static ZVPen hSnailPens[NUMSNAILCOLORS];

  static Mutex Surface_Mutex;
  static Mutex BackBuffer_Mutex;

  // Automatic north-up by scale.
  static void SetAutoOrientation(bool enable);
  // Clear / set the draw thread's run flag under LockTerrainDataGraphics.
  static void SuspendDrawingThread();
  static void ResumeDrawingThread();
  static bool IsDrawingThreadSuspended();
  // Resets the map rectangles and surfaces and wakes the draw thread.
  static void Initialize();
  // Marks the map dirty and wakes the draw thread.
  static void RefreshMap();
  // Recomputes the map's touch zones for a new screen rectangle.
  static void UpdateActiveScreenZone(const PixelRect& rect);
};
