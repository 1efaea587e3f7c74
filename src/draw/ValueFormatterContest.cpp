// The value formatter's family of contest distances, speeds and scores.
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Units.h"
#include "draw/OlcResults.h"
#include "draw/ValueFormatterParts.h"

namespace valueformat {

namespace {

// The contest rows, classic distance to plus predicted score: distance, speed
// and score of the contest kinds, from the display's copies of the results.
bool ContestResult(Out& o, int id) {
  using T = CContestMgr;
  static const T::TType kinds[] = {T::TYPE_OLC_CLASSIC,           T::TYPE_OLC_FAI,
                                   T::TYPE_OLC_LEAGUE,            T::TYPE_FAI_3_TPS,
                                   T::TYPE_OLC_CLASSIC_PREDICTED, T::TYPE_OLC_FAI_PREDICTED,
                                   T::TYPE_FAI_3_TPS_PREDICTED,   T::TYPE_OLC_PLUS,
                                   T::TYPE_OLC_PLUS_PREDICTED};
  o.TableTitle();
  if (id <= VID_CONTEST_3TP_PREDICTED_DISTANCE) {
    const T::CResult r = GetOlcResult(kinds[id - VID_CONTEST_CLASSIC_DISTANCE]);
    o.Unit(Units::GetDistanceName());
    if (r._type == T::TYPE_INVALID) return false;
    value = r._distance * DISTANCEMODIFY;
    o.Value("%5.0f", value);
    return true;
  }
  if (id <= VID_CONTEST_3TP_PREDICTED_SPEED) {
    const T::CResult r = GetOlcResult(kinds[id - VID_CONTEST_CLASSIC_SPEED]);
    o.Unit(Units::GetHorizontalSpeedName());
    if (r._type == T::TYPE_INVALID || r._speed > 999) return false;
    value = r._speed * SPEEDMODIFY;
    o.Value("%3.1f", value);
    return true;
  }
  const T::CResult r = GetOlcResult(kinds[id - VID_CONTEST_CLASSIC_SCORE]);
  o.Unit("pt");
  if (r._type == T::TYPE_INVALID) return false;
  value = r._score;
  o.Value("%3.0f", value);
  return true;
}

// The triangle closing values: the distance still to fly to close the FAI
// triangle, and that as a share of the triangle.
bool ContestClosing(Out& o, int id) {
  CContestMgr& mgr = CContestMgr::Instance();
  if (o.own && mgr.FAI()) {
    char text[N];
    snprintf(text, sizeof(text), "FAI %s", MsgToken(1508));
    o.Title(text);
  } else {
    o.OwnTitle(1508);
  }
  const double togo = mgr.GetClosingPointDist();
  if (id == VID_TRIANGLE_CLOSE_DISTANCE) {
    if (!(togo > 0)) return false;
    return o.Distance(togo);
  }
  const unsigned triangle = mgr.Result(CContestMgr::TYPE_FAI_TRIANGLE)._distance;
  o.Unit("%");
  if (triangle == 0 || !(togo > 0)) return false;
  value = togo / triangle * 100;
  o.Value("%.1f", value);
  return true;
}

}  // namespace

Family FormatContestValue(Out& o, int id) {
  if (id >= VID_CONTEST_CLASSIC_DISTANCE && id <= VID_CONTEST_PLUS_PREDICTED_SCORE) return ContestResult(o, id);
  if (id == VID_TRIANGLE_CLOSE_DISTANCE || id == VID_TRIANGLE_CLOSE_PERCENT) return ContestClosing(o, id);
  return std::nullopt;
}

}  // namespace valueformat
