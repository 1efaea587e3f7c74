// Side-view pages: the page state kept in the profile, the diagram that maps
// distance and altitude to pixels, the small drawing operations they share,
// the touch records of the last frame and the choices a side-view frame hands
// to the airspace scan and the map layers in place of the settings.
#pragma once

#include "lib/PixelTypes.h"
#include "navdb/airspace/AirspaceSideView.h"
#include "platform/surface/ZVColor.h"

class ZVSurface;

// The page numbers (MapSpaceMode) of the side-view pages.
constexpr short SV_MODE_TRACK = 19, SV_MODE_TARGET = 20, SV_MODE_AIRSPACE = 21, SV_MODE_VISUALGLIDE = 22;

// Per side-view page: 1 when its top view is north up, 0 when it turns with
// the view direction.
extern int MMNorthUp_Runtime[4];
// The side-view page shown (0 track, 1 target, 2 nearest airspace, 3 visual
// glide).
extern int Sideview_asp_heading_task;
// The top view's share of the page height (0 to 1).
extern double fSplitFact;
// The top view's height in percent in force, and its area in the last frame
// (bottom 0 when there is none).
extern int Current_Multimap_SizeY;
extern PixelRect Current_Multimap_TopRect;
// Per side-view page, the zoom factor of the profile's distance range.
extern double fZOOMScale[4];
// The profile's text colour (black at the start of each side-view frame).
extern ZVColor Sideview_TextColor;

// The airspaces cut by the profile of the last frame, in pixels.
constexpr int MAX_SIDEVIEW_SPACES = MAX_NO_SIDE_AS - 1;
extern AirSpaceSideViewSTRUCT Sideview_pHandeled[MAX_NO_SIDE_AS];
extern int Sideview_iNoHandeldSpaces;

// The visual-glide boxes of the last frame.
constexpr int VISUALGLIDE_SLOTS = 11;
extern PixelRect Sideview_VGBox[VISUALGLIDE_SLOTS];
extern int Sideview_VGWpt[VISUALGLIDE_SLOTS];
extern unsigned short Sideview_VGBox_Number;
// The chosen waypoint of each slot, left to right (-1 empty), and how many
// the last choice filled (-1 after a reset).
extern int slotWpIndex[VISUALGLIDE_SLOTS];
extern short currentFilledNumber;
extern unsigned boxSizeX, boxSizeY;
void ResetVisualGlideGlobals();

// The scaling of one profile diagram.
struct DiagrammStruct {
  double fXMin = 0;  // metres along the view line (behind the aircraft when negative)
  double fXMax = 0;
  double fYMin = 0;  // altitude, metres
  double fYMax = 0;
  PixelRect rc{};
};

// The pixel column of a distance; a diagram of no span gets one metre more.
int CalcDistanceCoordinat(double dist, DiagrammStruct* dia);
// The pixel row of an altitude, held within the rectangle, and the same row
// not held.
int CalcHeightCoordinat(double height, DiagrammStruct* dia);
int CalcHeightCoordinatOutbound(double height, DiagrammStruct* dia);

// Horizontal bands from the bottom up, col1 mixed towards col2.
void RenderSky(ZVSurface& surface, const PixelRect& rc, const ZVColor& col1, const ZVColor& col2, int steps);
// A glider seen from the side; brg is the view direction to its heading.
void RenderPlaneSideview(ZVSurface& surface, double dist, double altitude, double brg, DiagrammStruct* dia);
// The 8-point compass letter of the angle, centred on (x, y).
void DrawWindRoseDirection(ZVSurface& surface, double angle, int x, int y);
// The letter's index, 0 (N) to 7 (NW), for any angle.
int WindRoseIndex(double angle);
// A text with its top left at (x, y) and a ring of the opposite of black or
// white around it, to read over the dithered fills of terrain and airspace.
void SideviewOutlinedText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour);
// True when the rectangle meets an airspace label of the profile last drawn.
bool SideviewAirspaceLabelMeets(const PixelRect& rc);
// Marks the rectangle as selected (the pages build it).
void DrawSelectionFrame(ZVSurface& surface, const PixelRect& rc);

namespace ZVGeom {
// Cohen-Sutherland: true when part of the segment lies inside clip (edges
// included); a cut segment gets its cut end points.
bool ClipLine(const PixelRect& clip, RasterPoint& from, RasterPoint& to);
}  // namespace ZVGeom

// The cut along brg from the point fXMin metres from (lat, lon): background,
// the crossed airspaces (kept in Sideview_pHandeled), terrain, sea band.
void RenderAirspaceTerrain(ZVSurface& surface, double lat, double lon, double brg, DiagrammStruct* dia);
// Its 160 samples (k / 159 of the way) and their heights (no data: 0).
void SideviewSampleLine(double lat, double lon, double brg, const DiagrammStruct& dia, double* lats, double* lons,
                        double* heights);

// Page state. The steps wrap (3 to 0, 0 to 3) and return the new page.
int IncSideviewPage();
int DecSideviewPage();
int GetSideviewPage();
// Sets the page (held within 0 to 3) and returns the old one.
int SetSideviewPage(int page);
// The page index is held within 0 to 3.
void SetMMNorthUp(int page, int value);
int GetMMNorthUp(int page);

// fSplitFact from a percentage (100 whole, otherwise modulo 100); returns the
// previous factor in percent.
int SetSplitScreenSize(int percent);
// A stored top-view size held to 0..100.
int SideviewSizeY(int multimapType);

// The page event and its tap point come from the main thread: every writer
// posts both together, and the draw thread receives both at once into
// ZVevent and ZVeventPoint, so no tap is lost or paired with another's point.
// A later post replaces one not yet received, except that a tap (11) is
// replaced only by a tap or a page change (9).
void PostSideviewEvent(short event, const RasterPoint& at);
// The point of the received event (draw thread).
extern RasterPoint ZVeventPoint;
// Receives a posted event, if any: the pages' frames begin with it.
void ReceivePageEvent();
// Receives, then takes ZVevent (cleared) with its point.
short TakeSideviewEvent(RasterPoint* at);

// What the side-view frame in progress asks of the scan and the layers in
// place of the settings (draw thread only; -1: the setting). A side-view
// frame never writes AltitudeMode, DisplayOrientation, EnableThermalLocator
// or DeclutterMode: other threads read them meanwhile.
struct SideviewFrameChoices {
  int altitudeMode = -1;
  int displayOrientation = -1;
  int declutterMode = -1;
  bool noThermalLocator = false;
};
extern SideviewFrameChoices SideviewChoices;
// The values in force for the frame being drawn.
int FrameAltitudeMode();
int FrameDisplayOrientation();
int FrameDeclutterMode();
int FrameEnableThermalLocator();
// Sets the choices for a scope and puts back the previous ones.
class ScopedSideviewChoices {
public:
  explicit ScopedSideviewChoices(const SideviewFrameChoices& choices) : saved_(SideviewChoices) {
    SideviewChoices = choices;
  }
  ~ScopedSideviewChoices() { SideviewChoices = saved_; }
  ScopedSideviewChoices(const ScopedSideviewChoices&) = delete;
  ScopedSideviewChoices& operator=(const ScopedSideviewChoices&) = delete;

private:
  SideviewFrameChoices saved_;
};

// Whether the pilot selected the height scale for zooming: on the track,
// target and visual-glide pages, or on the nearest-airspace page.
bool SideviewHeightScaleSelected(bool nearestAirspacePage);

// The profile ranges of the track and target pages (the height scale, the
// aircraft category, the target's distance, the page's zoom factor, which a
// range beyond 750 km or under 500 m steps back and stores) and of the
// nearest-airspace page (its distances and base; its own height factor).
void SideviewTrackRanges(DiagrammStruct* dia, int page, double navAltitude, bool haveTarget, double targetDistance);
// Moves the distance 0 of a track page's diagram right (fXMin further
// behind) until the aircraft symbol at the middle of its top view top lies
// clear of the rectangles kept clear in this frame (the overlay's left
// values), no further than the top view's middle.
void SideviewAircraftClear(DiagrammStruct* dia, const PixelRect& top);
void SideviewNearRanges(DiagrammStruct* dia, bool found, int hDist, int vDist, double baseAlt, double navAltitude);
