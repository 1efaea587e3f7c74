// The map's state, a class of static members only: the draw thread's surfaces
// and flags, the frame's flight-data snapshot, the geometry, the zoom and the
// map mode, the airspace colours, and the operations of the render pass.
#pragma once

#include <atomic>
#include <vector>

#include <Poco/Event.h>
#include <Poco/Thread.h>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "lib/shapelib/mapshape.h"
#include "platform/PeriodClock.h"
#include "lib/PixelTypes.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "platform/surface/ZVSurface.h"
#include "platform/surface/ZVWindowSurface.h"

class ScreenProjection;
struct DiagrammStruct;
class TopWindow;
struct _WAYPOINT_INFO;
using WAYPOINT = _WAYPOINT_INFO;
struct DiagrammStruct;
class Window;

// Label style of MapWindow::TextInBox.
struct TextInBoxMode_t {
  bool Border = false;          // rounded box, black frame
  bool FillBackground = false;  // text on a white background
  bool AlligneRight = false;    // x is the right end
  bool Reachable = false;       // a reachable landable's label
  bool AlligneCenter = false;   // (x, y) is the centre
  bool WhiteBorder = false;     // rounded box, white frame
  bool WhiteBold = false;       // outlined text
  bool NoSetFont = false;       // keep the surface's font
  bool SetTextColor = false;    // boxed text in Color instead of black
  ZVColor Color;
};

class MapWindow {
public:
  // The map's scale state, one scale slot per map mode (see MapWindowZoom.cpp).
  class Zoom {
  public:
    enum { SCALE_CRUISE, SCALE_CIRCLING, SCALE_PANORAMA, SCALE_AUTO_ZOOM, SCALE_PAN, SCALE_TARGET_PAN,
           SCALE_NUM };

    bool _bMapScale = true;
    bool _inited = false;
    bool _autoZoom = false;
    bool _circleZoom = true;
    bool _bigZoom = false;
    double _scale = 0;
    double _realscale = 0;
    double _modeScale[SCALE_NUM] = {};
    // The slot of the current mode, as an index: a pointer into the array
    // would follow a copy of the zoom back into the object it was copied from.
    int _requestedSlot = SCALE_CRUISE;
    double _scaleOverDistanceModify = 0;
    double _resScaleOverDistanceModify = 0;
    double _drawScale = 0;
    double _invDrawScale = 0;

    double Scale() const { return _scale; }
    double RealScale() const { return _realscale; }
    double DrawScale() const { return _drawScale; }
    double InvDrawScale() const { return _invDrawScale; }
    double ResScaleOverDistanceModify() const { return _resScaleOverDistanceModify; }
    double RequestedScale() const { return _modeScale[_requestedSlot]; }
    void RequestedScale(double value) { _modeScale[_requestedSlot] = value; }
    double& Requested() { return _modeScale[_requestedSlot]; }
    bool AutoZoom() const { return _autoZoom; }
    void AutoZoom(bool on) { _autoZoom = on; }
    bool CircleZoom() const { return _circleZoom; }
    void CircleZoom(bool on) { _circleZoom = on; }
    bool BigZoom() const { return _bigZoom; }
    void BigZoom(bool on) { _bigZoom = on; }
    void SetLimitMapScale(bool on) { _bMapScale = on; }

    void Reset();
    // Selects the scale slot of the current map mode (ignored before Reset).
    void SwitchMode();
    void UpdateMapScale();
    void ModifyMapScale();
    void CalculateAutoZoom();
    void CalculateTargetPanZoom();
    void EventAutoZoom(int vswitch);
    void EventSetZoom(double value);
    void EventScaleZoom(int vswitch);

    static double GetPgClimbZoomInitValue(int index);
    static double GetPgCruiseZoomInitValue(int index);
    static bool GetPgClimbInitMapScaleText(int index, char* text, size_t size);
    static bool GetPgCruiseInitMapScaleText(int index, char* text, size_t size);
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
    enum TMode : unsigned {
      MODE_NONE = 0,
      MODE_CRUISE = 1,
      MODE_CIRCLING = 2,
      MODE_FINAL_GLIDE = 4,
      MODE_PAN = 256,
      MODE_TARGET_PAN = 512,
      MODE_PANORAMA = 1024,
    };
    static constexpr unsigned FLY_MASK = 0xff;
    static constexpr unsigned SPECIAL_MASK = 0xff00;

    unsigned _mode = MODE_FLY_CRUISE;
    unsigned _lastMode = 0;
    unsigned _userForcedFlyMode = MODE_FLY_NONE;

    unsigned Fly() const { return _mode & FLY_MASK; }
    unsigned Special() const { return _mode & SPECIAL_MASK; }
    bool Is(unsigned mode) const { return (_mode & mode) != 0; }
    bool AnyPan() const { return Is(MODE_SPECIAL_PAN | MODE_SPECIAL_TARGET_PAN); }
    unsigned UserForcedMode() const { return _userForcedFlyMode; }
    void UserForcedMode(unsigned flyMode) { _userForcedFlyMode = flyMode; }
    void Fly(unsigned flyMode);
    void Special(unsigned special, bool enable);
  };

  // Airspace fill styles of AirspaceFillType.
  enum EAirspaceFillType {
    asp_fill_border_only = 0,
    asp_fill_ablend_full = 1,
    asp_fill_ablend_borders = 2,
  };

  static constexpr int AIRSPACECLASSCOUNT = 18;
  static constexpr int NUMAIRSPACECOLORS = 17;
  static constexpr int NUMSNAILCOLORS = 16;
  static constexpr int SCALELISTSIZE = 30;

  // ---- draw thread and surfaces
  static std::atomic<bool> CLOSETHREAD;
  static std::atomic<bool> THREADEXIT;
  static std::atomic<bool> THREADRUNNING;
  static std::atomic<bool> Initialised;
  static std::atomic<bool> MapDirty;
  static std::atomic<bool> ForceRenderMap;
  static std::atomic<bool> first_run;
  static bool ForceVisibilityScan;
  static Poco::Event drawTriggerEvent;  // auto-reset
  static ZVBitmapSurface DrawSurface;
  static ZVBitmapSurface BackBufferSurface;
  static ZVWindowSurface WindowSurface;
  static ZVBitmapSurface TempSurface;
  static ZVBitmapSurface hdcbuffer;
  static ZVMaskBitmapSurface hdcMask;
  static Mutex Surface_Mutex;
  static Mutex BackBuffer_Mutex;

  // ---- frame snapshot and geometry
  static NMEA_INFO DrawInfo;
  static DERIVED_INFO DerivedDrawInfo;
  static PeriodClock timestamp_newdata;
  static PixelRect MapRect;
  static PixelRect DrawRect;
  static rectObj screenbounds_latlon;
  static RasterPoint Orig_Screen;
  static int GliderScreenPosition;   // percent of the screen height, setting
  static int GliderScreenPositionY;  // run-time copy, from the bottom
  static int GliderScreenPositionX;  // percent of the width, from the left
  static bool GliderCenter;
  static double DisplayAngle;
  static double DisplayAircraftAngle;
  static double PanLatitude;
  static double PanLongitude;
  static double Xstart, Ystart, Xlat, Ylat;
  static bool pressed;
  static PeriodClock tsDownTime;
  static bool targetMoved;
  static double targetMovedLat, targetMovedLon;
  static int TargetPanIndex;
  static unsigned targetPanSize;
  static double TargetZoomDistance;
  static RasterPoint Groundline[NUMTERRAINSWEEPS + 1];
  static RasterPoint Groundline2[NUMTERRAINSWEEPS + 1];
  static bool LandableReachable;
  static bool ThermalBarDrawn;

  // ---- zoom, mode and scales
  static Zoom zoom;
  static Mode mode;
  static double ScaleList[SCALELISTSIZE];
  static int ScaleListCount;
  static int ScaleCurrent;

  // ---- airspace colours, pens and brushes
  // The palette and its solid brushes (draw/MapWindowColours.cpp).
  static ZVColor Colours[NUMAIRSPACECOLORS];
  static void InitAirSpaceSldBrushes(const ZVColor* colours);
  static int iAirspaceColour[AIRSPACECLASSCOUNT];
  // Per airspace type: bit 0 display, bit 1 warnings.
  static int iAirspaceMode[AIRSPACECLASSCOUNT];
  // The brush number that draws an airspace type unfilled. The map passes
  // brush number 0 for every type (CalculateScreenPositionsAirspace).
  static constexpr int NUMAIRSPACEBRUSHES = 16;
  static int AirspaceFillType;
  static unsigned char AirspaceOpacity;
  // Pens and brushes of the map, set by ZVObjects_Create (draw/Pens.h).
  static ZVPen hAirspacePens[AIRSPACECLASSCOUNT];
  static ZVPen hBigAirspacePens[AIRSPACECLASSCOUNT];
  static ZVPen hAirspaceBorderPen;
  static ZVBrush hAirspaceBrushes[NUMAIRSPACECOLORS];
  static ZVBrush hAirSpaceSldBrushes[NUMAIRSPACECOLORS];
  static ZVBrush hAboveTerrainBrush;
  static const ZVBrush* hInvBackgroundBrush[10];
  static const ZVPen* hpAircraft;
  static ZVPen hpWindThick, hpThermalBand, hpThermalBandGlider, hpFinalGlideAbove, hpFinalGlideBelow,
      hpTerrainLine, hpTerrainLineBg, hpStartFinishThick, hpStartFinishThin;

  // ---- trail, labels and touch zones
  // By the trail point's colour class (0 to 15).
  static ZVPen hSnailPens[NUMSNAILCOLORS];
  static int iSnailNext, iLongSnailNext;
  static bool EnableTrailDrift;
  static short Y_BottomBar, Y_Up, Y_Down, X_Left, X_Right;
  static RasterPoint P_Doubleclick_bottomright, P_MenuIcon_DrawBottom, P_MenuIcon_noDrawBottom,
      P_UngestureLeft, P_UngestureRight;

  // ---- draw thread (DrawThread.cpp)
  static void CreateDrawingThread();
  static void Initialize();
  // Clear / set the draw thread's run flag under LockTerrainDataGraphics.
  static void SuspendDrawingThread();
  static void ResumeDrawingThread();
  static bool IsDrawingThreadSuspended();
  static void CloseDrawingThread();
  static bool ChangeDrawRect(const PixelRect& rc);
  static void DrawThread();
  static bool IsDisplayRunning();
  // The window the draw thread invalidates after each frame (the main window).
  static void SetMainWindow(TopWindow* window);
  // The longest wait for a trigger before a frame is drawn anyway (5 s).
  static void SetDrawTimeout(unsigned ms);
  // The main window's paint: the last frame, under the back-buffer lock.
  static void CopyBackBufferTo(ZVSurface& surface);
  // Creates the map surfaces at the screen size (the map window's creation).
  static void CreateSurfaces(unsigned width, unsigned height);
  static void ReleaseSurfaces();
  // The map window's own handlers, called by the main window: the surfaces
  // at the window's size, resized under Surface_Mutex, released.
  static void _OnCreate(Window& window, int width, int height);
  static void _OnSize(int width, int height);
  static void _OnDestroy();
  // Touch and keys (ui/MapInput.cpp: they run the menu, the pages and the
  // custom keys of the dialog engine).
  static void _OnLButtonDown(const RasterPoint& point);
  static void _OnDragMove(const RasterPoint& point);
  static void _OnLButtonUp(const RasterPoint& point);
  static void _OnLButtonDblClick(const RasterPoint& point);
  static void _OnKeyDown(unsigned key_code);
  static void Event_NearestWaypointDetails(double lon, double lat);
  static void Event_InteriorAirspaceDetails(double lon, double lat);

  // ---- render pass (RenderMapWindow.cpp)
  static void UpdateInfo(const NMEA_INFO& gps, const DERIVED_INFO& derived);
  static void RenderMapWindow(ZVSurface& surface, const PixelRect& rc);
  static void RenderMapWindowBg(ZVSurface& surface, const PixelRect& rc);
  static void RenderOverlayGauges(ZVSurface& surface, const PixelRect& rc);
  // Marks the map dirty and wakes the draw thread.
  static void RefreshMap();
  static void RequestFastRefresh();
  static void UpdateTimeStats(bool start);
  static bool RenderTimeAvailable();
  static void UpdateCaches(const ScreenProjection& projection, bool force);
  static void DrawFunctions1HZ(ZVSurface& surface, const PixelRect& rc);

  // ---- projection, origin and orientation (MapWindowOrigin.cpp)
  static void CalculateOrigin(const PixelRect& rc, RasterPoint* origin);
  // Whether the last origin is the pilot's own aircraft position
  // (GliderScreenPositionX/Y), not a centre.
  static bool OriginAtGliderPosition();
  // Moves origin, towards the middle of map, the least that keeps the
  // aircraft symbol off every rectangle of off (the overlay values, the
  // scale, the bottom bar); unchanged when it is clear or nowhere is.
  static void PlaceAircraftClear(const std::vector<PixelRect>& off, const PixelRect& map, RasterPoint* origin);
  static void CalculateOrientationNormal();
  static void CalculateOrientationTargetPan();
  // Automatic north-up by scale.
  static void SetAutoOrientation(bool reset);
  static bool PointVisible(const double& lon, const double& lat);
  static bool PointVisible(const RasterPoint& p);
  static bool PointInRect(const double& lon, const double& lat, const rectObj& box);
  static double GetApproxScreenRange();
  static ScreenProjection CalculateScreenPositions(const RasterPoint& origin, const PixelRect& rc,
                                                   RasterPoint* aircraft);
  // The waypoints' Visible flags, set by CalculateScreenPositions (draw
  // thread, under LockTaskData).
  static WaypointBoxFlag VisibleWaypoints;
  // Their FarVisible flags, set by ScanVisibility (the same thread and lock).
  static WaypointBoxFlag FarVisibleWaypoints;
  static rectObj CalculateScreenBounds(double scale, const PixelRect& rc, const ScreenProjection& projection);
  // The thermal sources drifted by the wind to the aircraft's height.
  static void CalculateScreenPositionsThermalSources(const ScreenProjection& projection);
  // The glide footprints; an invalid one keeps its last screen points.
  static void CalculateScreenPositionsGroundline(const ScreenProjection& projection);
  // The airspaces' screen shapes (the manager takes its own lock).
  static void CalculateScreenPositionsAirspace(const PixelRect& rcDraw, const ScreenProjection& projection);
  // Far-visibility flags of the waypoints and airspaces for a visible box;
  // rescans only when needed (the box grew, the scale shrank, 15 s passed).
  static void ScanVisibility(const rectObj& box);
  static void SetAirspaceFarVisible(const rectObj& box);
  static bool WaypointInTask(int index);
  static bool TargetMoved(double& longitude, double& latitude);
  // Target pan of the target dialog: on (do_pan) centred on task point
  // point, or off again; a dlgsize above 0 is the dialog's size beside the
  // map (MapWindowTargetPan.cpp).
  static void SetTargetPan(bool do_pan, int point, unsigned dlgsize);
  // Starts moving task point task_point on the map: pan on, centred on it,
  // the point turned to reserved waypoint 7, a copy of its waypoint; its
  // own waypoint is put back when the pan ends (Event_Pan).
  static void SetPanTaskEdit(unsigned task_point);

  // ---- zoom, scales and pan (MapWindowZoom.cpp)
  static int GetMapResolutionFactor();
  static double FindMapScale(double value);
  static double StepMapScale(int step);
  static double LimitMapScale(double value);
  static void FillScaleListForEngineeringUnits();
  static void Event_Pan(int vswitch);
  // Moves the pan centre by quarter screens.
  static void Event_PanCursor(int dx, int dy);
  // The list of objects near a point (map input).

  // ---- aircraft, heading, compass, cross-hair (DrawAircraft.cpp)
  static void DrawAircraft(ZVSurface& surface, const RasterPoint& orig);
  // What the symbol may cover at orig, at any heading.
  static PixelRect AircraftSymbolBox(const RasterPoint& orig);
  static void DrawHeading(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc);
  static void DrawCompass(ZVSurface& surface, const PixelRect& rc, double angle);
  static void DrawCrossHairs(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc);
  static void DrawBitmapIn(ZVSurface& surface, const RasterPoint& point, const ZVIcon& icon);
  static void DrawMulticolorDashLine(ZVSurface& surface, int width, const RasterPoint& ptStart,
                                     const RasterPoint& ptEnd, const ZVColor& cr1, const ZVColor& cr2,
                                     const PixelRect& rc);

  // ---- terrain shading (TerrainRenderer.cpp) and topology (TopologyRenderer.cpp)
  // False when there is no terrain or no renderer: the pass fills instead.
  static bool DrawTerrain(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                          double sunAzimuth);
  // Every layer of TopoStore, or only the water layers (categories 5, 10,
  // 20), then their labels; takes LockTerrainDataGraphics.
  static void DrawTopology(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                           bool wateronly);

  // ---- map scale and status lines (DrawMapScale.cpp)
  static void DrawMapScale(ZVSurface& surface, const PixelRect& rc, bool scaleChangeFeedback = false);
  // The two texts beside the scale bracket; they read terrain and the task,
  // so they are prepared before the back-buffer lock is taken.
  struct MapScaleTexts {
    char line1[200] = "";
    char line2[200] = "";
    bool dimLine2 = false;
  };
  static void PrepareMapScaleTexts(MapScaleTexts& texts);
  static void DrawMapScale(ZVSurface& surface, const PixelRect& rc, const MapScaleTexts& texts);

  // ---- map texts and the label declutter (MapLabels.cpp)
  // Align 0 left, 1 right end at x, 2 centred on (x, y). The colour goes
  // through the inversion table for the normal appearance; the text colour
  // is black afterwards.
  static void ZVWriteText(ZVSurface& surface, const char* text, int x, int y, bool lwmode, short align,
                          const ZVColor& rgb_text, bool invertable, PixelRect* ClipRect);
  // The text in a box drawn with the current pen and brush; nothing when the
  // box would reach the clip rectangle's bottom.
  static void ZVWriteBoxedText(ZVSurface& surface, const PixelRect& clipRect, const char* text, int x, int y,
                               short align, const ZVColor& dir_rgb, const ZVColor& inv_rgb);
  // Cuts text in place after the last whole character that fits in width
  // pixels in the surface's font (and the blanks before the cut).
  static void FitTextWidth(ZVSurface& surface, char* text, int width);
  // A map label's bare text with a halo of the other colour (white round
  // a dark text): on the terrain's dithered shading its strokes would melt
  // into the dots.
  static void DrawHaloText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour,
                           PixelRect* clip = nullptr);
  // A map label in the mode's style, moved into view; true when drawn.
  // noOverlap refuses a label overlapping one already placed this frame.
  static bool TextInBox(ZVSurface& surface, const PixelRect& clipRect, const char* text, int x, int y,
                        const TextInBoxMode_t* mode, bool noOverlap);
  // Moves box into clipRect; offset (starting at 0, 0) receives the shift.
  static bool TextInBoxMoveInView(const PixelRect& clipRect, RasterPoint* offset, PixelRect* box);
  // True when a label box may be drawn in this frame, and then keeps it; may
  // lower the box's bottom to the screen's.
  static bool checkLabelBlock(PixelRect* rc);
  // True when a box would lie on a label placed in this frame (not kept).
  static bool OverlapsLabels(const PixelRect& rc);
  static void ResetLabelDeclutter();
  // Before the labels of a frame are placed, the overlay values, the scale
  // bracket and the status line note where they will write (KeepLabelsOff,
  // from KeepOverlaysClear); the labels keep off those rectangles, whatever
  // the declutter. The frame starts with none (ForgetKeptClear).
  static void KeepLabelsOff(const PixelRect& rc);
  // A picture drawn later in the frame (the aircraft symbol): labels keep
  // off it as off the overlay; forgotten with the kept clear.
  static void KeepLabelsOffPicture(const PixelRect& rc);
  // The rectangles kept clear so far (and the scale's), taken out of the
  // frame's notes and put back later in the same frame.
  struct KeptClearNotes {
    std::vector<PixelRect> rects, scaleLines;
  };
  static KeptClearNotes TakeKeptClear();
  static void PutBackKeptClear(KeptClearNotes notes);
  static void ForgetKeptClear();
  // The overlay's values at the map's lower left (the wind) that the map
  // scale's status lines keep off as well; forgotten with the kept clear.
  static void KeepScaleLinesOff(const PixelRect& rc);
  static const std::vector<PixelRect>& ScaleLinesKeptOff();
  // The rectangles kept clear in this frame (a page lays its boxes off them).
  static const std::vector<PixelRect>& KeptClear();
  // True when the box meets a rectangle kept clear in this frame.
  static bool InKeptClear(const PixelRect& box);
  // Notes the rectangles of the overlay and the map scale this frame will
  // draw in rc (the moving map's or a page's map).
  static void KeepOverlaysClear(ZVSurface& surface, const PixelRect& rc, bool overlay, bool scale);
  // The overlay's rectangles only (DrawZevlook.cpp) and the scale's
  // (DrawMapScale.cpp).
  static void KeepZevlookClear(ZVSurface& surface, const PixelRect& rc);
  static void KeepMapScaleClear(ZVSurface& surface, const PixelRect& rc);
  // Refuses every further label until the next reset (except without declutter).
  static void SaturateLabelDeclutter();
  // Frees the row-to-band table (shutdown).
  static void FreeSlot();

  // The declutter store of the current frame: ten screen bands of at most
  // LABEL_BAND_CAPACITY boxes each; a box across two bands is kept in both.
  static constexpr int LABEL_BANDS = 10;
  static constexpr int LABEL_BAND_CAPACITY = 14;
  static int nLabelBlocks;
  static int nVLabelBlocks[LABEL_BANDS + 1];
  static PixelRect LabelBlockCoords[LABEL_BANDS + 1][16];

  // Recomputes the map's touch zones for a new screen rectangle
  // (MapWindowZones.cpp).
  static void UpdateActiveScreenZone(const PixelRect& rect);

  // ---- layers of later work, least bodies (MapLayersNotBuilt.cpp)
  static void ZVUpdateOlc();
  // The value, unit and title texts of a value identifier (draw/ValueFormatter.h
  // gives the buffer size); true when the value is valid and its unit shown.
  static bool ZVFormatValue(short vindex, bool ownTitle, char* BufferValue, char* BufferUnit,
                            char* BufferTitle);
  static void ZVCalculateWaypointReachable(bool forced);
  static void DrawFlightMode(ZVSurface& surface, const PixelRect& rc);
  static void DrawGPSStatus(ZVSurface& surface, const PixelRect& rc);
  static void DrawTerrainAbove(ZVSurface& surface, const PixelRect& rc);
  static void DrawTaskAAT(ZVSurface& surface, const PixelRect& rc);
  static void DrawAirSpace(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void DrawThermalEstimate(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void DrawThermalEstimateMultitarget(ZVSurface& surface, const PixelRect& rc,
                                             const ScreenProjection& projection);
  static void DrawGlideThroughTerrain(ZVSurface& surface, const PixelRect& rc,
                                      const ScreenProjection& projection);
  static void DrawAirspaceLabels(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                 const RasterPoint& aircraft);
  static void DrawWaypointsNew(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void ZVDrawLongTrail(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc,
                              const ScreenProjection& projection);
  static void ZVDrawTrail(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc,
                          const ScreenProjection& projection);
  static void DrawTask(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                       const RasterPoint& aircraft);
  static void DrawFAIOptimizer(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                               const RasterPoint& aircraft);
  static void DrawTaskSectors(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void DrawBearing(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void DrawTeammate(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection);
  static void DrawBestCruiseTrack(ZVSurface& surface, const RasterPoint& orig);
  static void DrawWindAtAircraft2(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc);
  static void ZVDrawFLARMTraffic(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                 const RasterPoint& orig);
  static void ZVDrawVario(ZVSurface& surface, const PixelRect& rc);
  static void DrawThermalBand(ZVSurface& surface, const PixelRect& rc);
  static void DrawFinalGlide(ZVSurface& surface, const PixelRect& rc);
  static void DrawFuturePos(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc, bool headUp);
  static void DrawHSIarc(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc);
  // Whether this frame shows the general-aviation heading display, and the
  // left edge of its track box at the top (the right edge when not shown).
  static bool HSIarcShown();
  static int HSIarcLeft(ZVSurface& surface, const PixelRect& rc);
  // The target view of the target traffic page (map layers).
  static void DrawTarget(ZVSurface& surface, const PixelRect& rc, int top, int bottom, int left, int right);
  // The welcome page's text over the splash.
  static void DrawWelcomeZeva(ZVSurface& surface, const PixelRect& rc);

  // ---- full-screen pages, bottom bar and overlay
  // The page MapSpaceMode names, when the moving map is not shown (DrawMapSpace.cpp).
  static void DrawMapSpace(ZVSurface& surface, const PixelRect& rc);
  // The eight list pages (DrawNearest.cpp).
  static void DrawNearest(ZVSurface& surface, const PixelRect& rc);
  // The info pages and one cell of them (DrawInfoPage.cpp).
  static void DrawInfoPage(ZVSurface& surface, const PixelRect& rc, bool forceinit);
  static void WriteInfo(ZVSurface& surface, bool* showunit, char* value, char* unit, char* title,
                        short* columnvalue, short* columntitle, short* row1, short* row2, short* row3);
  // The horizontal situation indicator (DrawHSI.cpp).
  struct HSIreturnStruct {
    bool usingQFU = false;
    bool approach = false;
    bool landing = false;
  };
  static HSIreturnStruct DrawHSI(ZVSurface& surface, const PixelRect& rc);
  // Turn rate, attitude, acceleration ball and compass needle (DrawTRI.cpp).
  static void DrawTRI(ZVSurface& surface, const PixelRect& rc);
  static void DrawAHRS(ZVSurface& surface, const PixelRect& rc);
  static void DrawAcceleration(ZVSurface& surface, const PixelRect& rc);
  static void DrawCompassRose(ZVSurface& surface, const PixelRect& rc, double direction);
  // The FLARM radar and its diagram routines (FlarmRadar.cpp).
  static void ZVDrawFlarmRadar(ZVSurface& surface, const PixelRect& rc);
  static void DrawFlarmObjectTrace(ZVSurface& surface, const DiagrammStruct* dia);
  static int HeightToY(double h, DiagrammStruct* dia);
  static int DistanceToX(double d, DiagrammStruct* dia);
  // The labels take textColour when given, else the lines' colour; outlined
  // labels get a ring of the opposite of black or white, to read over fills.
  static void DrawXGrid(ZVSurface& surface, const PixelRect& rc, double ticstep, double unit_step, double zero,
                        int align, const ZVColor& colour, DiagrammStruct* dia, const char* label,
                        const ZVColor* textColour = nullptr, bool outlined = false);
  static void DrawYGrid(ZVSurface& surface, const PixelRect& rc, double ticstep, double unit_step, double zero,
                        int align, const ZVColor& colour, DiagrammStruct* dia, const char* unit,
                        const ZVColor* textColour = nullptr, bool outlined = false);
  // The multimap pages: radar, test (DrawMapSpace.cpp, FlarmRadar.cpp).
  static void ZVDrawMultimap_Radar(ZVSurface& surface, const PixelRect& rc);
  static void ZVDrawMultimap_Test(ZVSurface& surface, const PixelRect& rc);
  // The bottom bar (DrawBottomBar.cpp) and the overlay (DrawZevlook.cpp).
  static void DrawBottomBar(ZVSurface& surface, const PixelRect& rc);

  // ---- waypoint pictograms of the dialogs' lists (DrawWaypoints.cpp)
  static void DrawWaypointPicto(ZVSurface& surface, const PixelRect& rc, const WAYPOINT* wp);
  static void DrawWaypointPictoBg(ZVSurface& surface, const PixelRect& rc);
  // A landable's runway symbol; without a projection, centred in rc (dialogs).
  static void DrawRunway(ZVSurface& surface, const WAYPOINT* wp, const PixelRect& rc,
                         const ScreenProjection* projection, double fScaleFact, bool picto);

  // ---- airspace outlines and warning labels (DrawAirspaces.cpp)
  static void DrawAirSpaceBorders(ZVSurface& surface, const PixelRect& rc);
  // The translucent fills; draws the borders first.
  static void DrawTptAirSpace(ZVSurface& surface, const PixelRect& rc);
  static void ClearAirSpace(bool fill, const PixelRect& rc);

  // ---- navigation lines (DrawNavigationLines.cpp)
  static void DrawGreatCircle(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                              double startLon, double startLat, double targetLon, double targetLat);

  // ---- task point pictogram of the task dialogs (DrawTask.cpp)
  static void DrawTaskPicto(ZVSurface& surface, int TaskIdx, const PixelRect& rc, double fScaleFact);
  // The compass arc of the 120 degrees ahead round (x, y).
  static void DrawCompassArc(ZVSurface& surface, int x, int y, int radius, const PixelRect& rc, double bearing);
  // The preparation of the translucent fill's three surfaces.
  static void ClearTptAirSpace(ZVSurface& surface, const PixelRect& rc);
  static void DrawZevlook(ZVSurface& surface, const PixelRect& rc);
  // One value about a waypoint (index, reserved flag) for the overlay and the
  // visual-glide page, under LockTaskData (WaypointFormatters.cpp).
  static void ZVFormatDist(int index, bool wpvirtual, char* value, char* unit);
  static void ZVFormatBrgDiff(int index, bool wpvirtual, char* value, char* unit);
  static void ZVFormatGR(int index, bool wpvirtual, char* value, char* unit);
  static void ZVFormatAltDiff(int index, bool wpvirtual, char* value, char* unit);
  // ---- side-view pages (Sideview*.cpp, VisualGlide.cpp)
  // The page entries of the multimaps: side views 19 to 22, radar, test.
  static void ZVDrawMultimap_Asp(ZVSurface& surface, const PixelRect& rc);
  static void RenderAirspace(ZVSurface& surface, const PixelRect& rc);
  static void RenderNearAirspace(ZVSurface& surface, const PixelRect& rc);
  static void SharedTopView(ZVSurface& surface, DiagrammStruct* dia, double viewBearing, double aircraftAngle);
  static void DrawHeadUpLine(ZVSurface& surface, const RasterPoint& origin, const PixelRect& rc, double fMin,
                             double fMax);
  static void DrawMultimap_SideTopSeparator(ZVSurface& surface, const PixelRect& rc);
  static int GetVisualGlidePoints(unsigned short numslots);
  static void DrawVisualGlide(ZVSurface& surface, const DiagrammStruct& dia);
  static void VGTextInBox(ZVSurface& surface, unsigned short slot, short rows, const char* line1,
                          const char* line2, const char* line3, int x, int y, const ZVColor& textColour,
                          const ZVBrush& brush, bool unreachable = false);
};


// Globals of the map window procedure: drag state of the map input.
extern std::atomic<bool> OnFastPanning;
extern std::atomic<bool> PanRefreshed;
extern bool ignorenext;
extern bool MouseWasPanMoving;
extern RasterPoint startScreen;
extern RasterPoint targetScreen;
extern ZVColor taskcolor;
// The current frame is a fast-zoom frame.
extern bool FastZoom;
