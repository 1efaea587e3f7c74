// What the analysis charts share beside the Statistics members
// (calc/FlightStatistics.h, defined in draw/ChartPrimitives.cpp).
#pragma once

#include <vector>

#include "lib/PixelTypes.h"
#include "platform/surface/ZVColor.h"

class ZVSurface;

// The pen of line style 7; SetChartSignalPen makes it for the screen scale
// (the analysis dialog does at each opening).
extern ZVPen penThinSignal;
void SetChartSignalPen();

// The texts of the chart being drawn. They are collected while the chart
// draws and written last, black on a white box, so that no line or fill of
// the chart runs through them and none covers another (dithered e-paper
// shows a grey text over a grid as noise). Main thread only.
enum class ChartTextKind {
  Fixed,         // drawn where given, always (texts a page must show)
  Label,         // kept inside the chart; left out where it would touch another
  Near,          // as a label, but moved beside its place before it is left out
  CaptionRight,  // an axis caption: moved right past any number in its way
  CaptionUp,     // an axis caption: moved up past any number in its way
  Mark,          // a label of a place: left out when cut or in another's way
};
// In the surface's current font, the text's top left at (x, y); rc is the
// chart (the texts keep inside it).
void QueueChartText(ZVSurface& surface, const PixelRect& rc, const char* text, int x, int y, ChartTextKind kind);
// Keeps the rectangle clear of the labels queued after it.
void ReserveChartArea(const PixelRect& area);
// Writes the queued texts and empties the queue; ResetScale empties it too.
void DrawChartTexts(ZVSurface& surface);
// The rectangles the last DrawChartTexts wrote its texts in.
const std::vector<PixelRect>& DrawnChartTexts();

// Writes the chart's texts when a renderer leaves, by whatever return.
class ChartTextPass {
public:
  explicit ChartTextPass(ZVSurface& surface) : surface_(surface) {}
  ChartTextPass(const ChartTextPass&) = delete;
  ChartTextPass& operator=(const ChartTextPass&) = delete;
  ~ChartTextPass() { DrawChartTexts(surface_); }

private:
  ZVSurface& surface_;
};
