// The value formatter's shared parts: the outputs with the rules many values
// share, and the look-ups of the task and alternates. Each family of values
// (ValueFormatter<Family>.cpp) formats its own identifiers; the families are
// tried in turn by MapWindow::ZVFormatValue. Draw thread only.
#pragma once

#include <optional>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "draw/DataOptions.h"
#include "draw/ValueFormatter.h"

namespace valueformat {

constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

// Scratch of the formatter: the last number a rule formatted, which some
// values test after the rule has clamped it.
extern double value;
// The vario's format, set by the first call after a units change.
extern char varformat[10];

const char* Deg();
// Whole part of a value from the flight records, which may hold anything:
// no number gives 0, and the range is that of an int.
int ClampInt(double v);
const char* RowTitle(int id);

const DERIVED_INFO& DI();
const NMEA_INFO& GI();

// The formatter's outputs and the rules shared by many identifiers.
struct Out {
  char* v;
  char* u;
  char* t;
  bool own;
  int id;

  void Value(const char* fmt, double x);
  void ValueInt(const char* fmt, int x);
  void ValueText(const char* text);
  void Unit(const char* text);
  void Title(const char* text);
  // The title of the value's row in the table.
  void TableTitle();
  // The short title of token when the value has its own title, else the row's.
  void OwnTitle(unsigned token);
  void TokenTitle(unsigned token);
  // The title of token, with an "e" before it when the value is estimated.
  void EstimatedTitle(unsigned token, bool measured);
  void OwnEstimatedTitle(unsigned token, bool measured);

  // A distance in metres.
  bool Distance(double m);
  // A distance already in user units, with more decimals for paragliders.
  bool FineDistanceUser(double x, bool zeroWhole = true);
  bool FineDistance(double m, bool zeroWhole = true);
  bool GlideRatio(double ratio);
  // An arrival altitude in metres, signed.
  bool ArrivalAltitude(double m, bool zeroNearZero = false);
  // A climb in m/s.
  bool Climb(double ms);
  // A speed in m/s, out-of-range values shown as 0.
  void Speed(double ms, double limit = 999);
  bool Bearing(double deg);
  // A bearing difference to the track, with turn arrows.
  bool BearingDiff(double bearing);
  bool Time(double seconds, const char* unit = "");
  bool TimeDown(double seconds, const char* minuteUnit = "");
  bool Unavailable(const char* placeholder = "---");
  // A height gain in metres, signed; none when 0.
  bool HeightGain(double m);
  bool Altitude(double m);
};

bool WaypointIndexValid(int i);
bool WPCValid(int i);
// The waypoint of the next task point, -1 when none.
int NextPointIndex();
int TaskIndex();

class TaskLock {
public:
  TaskLock();
  ~TaskLock();
};

// The title of an alternate becomes its label.
void AlternateTitle(Out& o, int wp);
// Alternate 1, alternate 2 and the best alternate for k 0, 1 and 2.
int AlternateOf(int k);

// A family's formatter: the value's validity, nothing for an identifier that
// is not its own.
using Family = std::optional<bool>;
Family FormatAltitudeValue(Out& o, int id);
Family FormatArrivalValue(Out& o, int id);
Family FormatGlideValue(Out& o, int id);
Family FormatClimbValue(Out& o, int id);
Family FormatFlightValue(Out& o, int id);
Family FormatNavigationValue(Out& o, int id);
Family FormatAlternateValue(Out& o, int id);
Family FormatTaskValue(Out& o, int id);
Family FormatTimeValue(Out& o, int id);
Family FormatContestValue(Out& o, int id);
Family FormatTrafficValue(Out& o, int id);
Family FormatDeviceValue(Out& o, int id);

// Any identifier, through its family.
bool FormatId(Out& o, int id);

}  // namespace valueformat
