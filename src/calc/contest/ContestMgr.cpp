/*
 * Collects the flight's fixes and keeps the best contest result of each kind up to date. Add
 * stores a fix, compresses the trace and then runs one part of a seven-step cycle, so the solvers'
 * work is spread over successive fixes; their results land in _resultArray. The solvers work under
 * _mainCS. The full trace is changed only with _traceCS held as well, and results have _resultsCS,
 * so readers can copy either without waiting for a whole solver run. Where _mainCS is needed
 * together with another of these locks, it is taken first.
 */
#include "calc/contest/ContestMgr.h"

#include "core/Language.h"
#include "core/NMEAInfo.h"

namespace {

// Work of the triangle search per fix (see contest::TriangleSearch::Run):
// a tenth to a fifth of a millisecond here (Release).
constexpr unsigned kTriangleBudget = 6000;

}  // namespace

CContestMgr& CContestMgr::Instance() {
  // Never destroyed: a calculation thread still running at exit finds it.
  static CContestMgr* const instance = new CContestMgr;
  return *instance;
}

CContestMgr::CContestMgr()
    : _trace(TRACE_FIX_LIMIT, 0, COMPRESSION_ALGORITHM),
      _traceSprint(TRACE_SPRINT_FIX_LIMIT, TRACE_SPRINT_TIME_LIMIT, COMPRESSION_ALGORITHM),
      _traceLoop(TRACE_TRIANGLE_FIX_LIMIT, 0, COMPRESSION_ALGORITHM),
      _workPoints(7, 0, CTrace::ALGORITHM_DISTANCE),
      _workSprint(5, TRACE_SPRINT_TIME_LIMIT, CTrace::ALGORITHM_DISTANCE),
      _workCourse(8, 0, CTrace::ALGORITHM_DISTANCE),
      _pgpsClosePoint(0, 0, 0, 0),
      _pgpsBestClosePoint(0, 0, 0, 0),
      _pgpsNearPoint(0, 0, 0, 0) {}

const char* CContestMgr::TypeToString(TType type) {
  switch (type) {
    case TYPE_OLC_CLASSIC: return "OLC-Classic";
    case TYPE_OLC_FAI: return "FAI-OLC";
    case TYPE_OLC_PLUS: return "OLC-Plus";
    case TYPE_OLC_CLASSIC_PREDICTED: return "OLC-Classic (P)";
    case TYPE_OLC_FAI_PREDICTED: return "FAI-OLC (P)";
    case TYPE_OLC_PLUS_PREDICTED: return "OLC-Plus (P)";
    case TYPE_OLC_LEAGUE: return "OLC-League";
    case TYPE_FAI_3_TPS: return "FAI 3 TPs";
    case TYPE_FAI_3_TPS_PREDICTED: return "FAI 3 TPs (P)";
    case TYPE_FAI_TRIANGLE: return MsgToken(1297);
    case TYPE_FAI_TRIANGLE4: return MsgToken(1298);
    default: return MsgToken(1299);
  }
}

void CContestMgr::Reset(unsigned handicap) {
  ScopeLock guard(_mainCS);
  _handicap = handicap;
  {
    ScopeLock lock(_traceCS);
    _trace.Clear();
  }
  _traceSprint.Clear();
  _traceLoop.Clear();
  _fixes.clear();
  _runExtremes.Clear();
  _loopLo = _loopHi = 0;
  _loops.Clear();
  // Taken after the clear, so that the two versions agree at the start of a flight.
  _searchedVersion = _loops.Version();
  _fixBoxes.clear();
  _newestStart = 0;
  _loopIndices.clear();
  _fai3Course.clear();
  for (contest::Course& c : _refinedCourse) c.clear();
  _triangleSearch.Clear();
  _prevFAIFront.reset();
  _prevFAIBack.reset();
  _prevFAIPredictedFront.reset();
  _prevFAIPredictedBack.reset();
  // Forgetting the last time lets the next flight begin at an earlier time of day; otherwise Add
  // would drop its fixes or move them to the next day.
  _haveLast = false;
  _lastTime = 0;
  _dayOffset = 0;
  {
    // These values are guarded by the task lock rather than by _mainCS alone.
    CScopeLock task(LockTaskData, UnlockTaskData);
    _bFAI = false;
    _uiFAIDist = 0;
    _fTogo = 0;
    _fBestTogo = 0;
  }
  ScopeLock lock(_resultsCS);
  for (CResult& r : _resultArray) r = CResult();
}

void CContestMgr::Add(double time, double latitude, double longitude, int altitude) {
  // A time that is no time (a climb start never set) is no fix.
  if (!(time >= 0 && time < 4e9)) return;
  ScopeLock guard(_mainCS);
  // The range test above keeps this conversion within what an unsigned can hold.
  unsigned t = static_cast<unsigned>(time) + _dayOffset;
  if (_haveLast) {
    // A receiver without a date, or a replay, starts the day again at midnight.
    if (t + CPointGPS::DAY_SECONDS / 2 < _lastTime) {
      // Only a step back of more than half a day counts as midnight. With a day of 86400 seconds,
      // a fix at 5 after one at 86390 becomes 86405, and the offset stays for the fixes that
      // follow.
      _dayOffset += CPointGPS::DAY_SECONDS;
      t += CPointGPS::DAY_SECONDS;
    }
    // Repeated and slightly older fixes are dropped before anything is stored, so the stored times
    // strictly rise.
    if (t <= _lastTime) return;
  }
  _haveLast = true;
  _lastTime = t;
  _gliderLatitude = latitude;
  _gliderLongitude = longitude;
  // One constant point is shared by the fix list and both traces, so none of them may alter it.
  const CPointGPSSmart gps = std::make_shared<const CPointGPS>(t, latitude, longitude, altitude);
  _fixes.push_back(gps);
  _runExtremes.Add(_fixes);
  NoteClosing();
  {
    // Trace() walks this list under _traceCS alone, so points may be added or removed only while
    // it is held.
    ScopeLock lock(_traceCS);
    _trace.Push(gps);
    _trace.Compress();
  }

  // Steps 0 and 3 solve the point courses, flown and predicted; 1 and 4 find the loop that 2 and 5
  // turn into a triangle; 6 handles the sprint trace.
  const unsigned step = _step % 7;
  switch (step) {
    case 0:
      SolvePoints(_trace, false, false);
      SolveOLCPlus(false);
      break;
    case 1:
    case 4:
      // The loop found here is used on the next fix, so nothing may change _traceLoop in between.
      _traceLoop.Clear();
      // Cleared again on failure, because the following step takes any point in it to mean that a
      // loop was found.
      if (_trace.Size() > 2 && !BiggestLoopFind(_trace, _traceLoop, step == 4)) _traceLoop.Clear();
      if (step == 1 && _trace.Size() > 2) {
        WidenLoop();
        if (_traceLoop.Size() > 0) {
          _loopIndices = TraceIndices(_traceLoop);
          // Without indices the previous loop bounds stay in force.
          if (!_loopIndices.empty()) {
            _loopLo = _loopIndices.front(), _loopHi = _loopIndices.back();
            _loops.Add(_loopLo, _loopHi);
          }
        }
      }
      if (step == 4) ImproveFAI3TPs();
      break;
    case 2:
    case 5: {
      const bool predicted = step == 5;
      std::optional<CPointGPS>& front = predicted ? _prevFAIPredictedFront : _prevFAIFront;
      std::optional<CPointGPS>& back = predicted ? _prevFAIPredictedBack : _prevFAIBack;
      if (_traceLoop.Size() > 0) {
        // The ends of the loop from the cycle before are passed in, or null the first time; flown
        // and predicted loops each keep their own pair.
        SolveTriangle(_traceLoop, front ? &*front : nullptr, back ? &*back : nullptr, predicted);
        // Replaced only after the solver has run, since it was given pointers to the old values.
        front = _traceLoop.Front()->GPS();
        back = _traceLoop.Back()->GPS();
        if (!predicted) SolveOLCPlus(false);
      }
      if (predicted) SolveOLCPlus(true);
      break;
    }
    case 3:
      SolvePoints(_trace, false, true);
      SolveOLCPlus(true);
      break;
    default:
      break;
  }

  _traceSprint.Push(gps);
  _traceSprint.Compress();
  if (step == 6) SolvePoints(_traceSprint, true, false);
  // The triangle search's slices go to the fixes whose solvers are light.
  if (step != 0 && step != 4 && step != 6) RunTriangleSearch(kTriangleBudget);
  ++_step;
}

CContestMgr::CResult CContestMgr::Result(TType type, bool lock) const {
  if (type < 0 || type >= TYPE_NUM) return CResult();
  // Without the lock the caller must hold _resultsCS itself, or a solver could rewrite the result
  // and its points during the copy.
  if (!lock) return _resultArray[type];
  ScopeLock guard(_resultsCS);
  return _resultArray[type];
}

// Copies the points, so the caller can use the array without a lock.
void CContestMgr::Trace(CPointGPSArray& array) const {
  array.clear();
  ScopeLock guard(_traceCS);
  array.reserve(_trace.Size());
  for (const CTrace::CPoint* p = _trace.Front(); p != nullptr; p = p->Next()) array.push_back(p->GPS());
}

void CContestMgr::RefreshFAIOptimizer() {
  double latitude, longitude;
  {
    // The position is copied out and this lock released before _mainCS is taken, so the flight
    // data is not held up by the solvers.
    ScopeLock lock(CritSec_FlightData);
    latitude = GPS_INFO.Latitude;
    longitude = GPS_INFO.Longitude;
  }
  ScopeLock guard(_mainCS);
  _gliderLatitude = latitude;
  _gliderLongitude = longitude;
  {
    ScopeLock lock(_traceCS);
    _trace.Compress();
  }
  SolvePoints(_trace, false, true);
  SolveOLCPlus(true);
}

// Returned as a copy made under the task lock, which guards all three closing points.
CPointGPS CContestMgr::GetClosingPoint() const {
  CScopeLock task(LockTaskData, UnlockTaskData);
  return _pgpsClosePoint;
}

CPointGPS CContestMgr::GetBestClosingPoint() const {
  CScopeLock task(LockTaskData, UnlockTaskData);
  return _pgpsBestClosePoint;
}

CPointGPS CContestMgr::GetBestNearClosingPoint() const {
  CScopeLock task(LockTaskData, UnlockTaskData);
  return _pgpsNearPoint;
}

void CContestMgr::PointsResult(TType type, const CTrace& trace) {
  // SolveOLCPlus takes _mainCS again while Add already holds it, so the lock must allow the same
  // thread to enter twice; the same goes for this method when called from a solver.
  ScopeLock guard(_mainCS);
  CPointGPSArray points;
  points.reserve(trace.Size());
  unsigned distance = 0;
  for (const CTrace::CPoint* p = trace.Front(); p != nullptr; p = p->Next()) {
    if (p->Previous() != nullptr) distance += ChordDistance(p->Previous()->GPS(), p->GPS());
    points.push_back(p->GPS());
  }
  // Scores of the kinds this solver scores; the others score elsewhere or not at all.
  float score = 0;
  // A handicap of 0 would divide by zero for the classic kinds, and nothing is stored for it
  // below. At handicap 100, 300 km score 300 as classic, while 250 km score 250 / 2.5 * 200 / 200
  // = 100 in the league.
  if (_handicap != 0) {
    if (type == TYPE_OLC_CLASSIC || type == TYPE_OLC_CLASSIC_PREDICTED)
      score = static_cast<float>(distance / 1000.0 * 100.0 / _handicap);
    else if (type == TYPE_OLC_LEAGUE)
      score = static_cast<float>(distance / 1000.0 / 2.5 * 200.0 / (_handicap + 100.0));
  }
  bool predicted = false;
  unsigned duration = 0;
  float speed = 0;
  if (!points.empty()) {
    // A course ending later than the newest point of the trace contains a point not yet flown.
    predicted = _trace.Size() > 0 && points.back().Time() > _trace.Back()->GPS().Time();
    duration = points.back().Time() - points.front().Time();
    speed = duration > 0 ? static_cast<float>(static_cast<double>(distance) / duration) : 0;
  }
  ScopeLock lock(_resultsCS);
  CResult& stored = _resultArray[type];
  // A stored result gives way only to a longer one, so a poorer solution found after the trace was
  // compressed does not replace it.
  if (distance <= stored._distance || _handicap == 0) return;
  stored = CResult(type, predicted, distance, score, duration, speed, std::move(points));
}

void CContestMgr::SolveOLCPlus(bool predicted) {
  ScopeLock guard(_mainCS);
  // Held throughout, so both scores are read and their sum stored without another thread changing
  // one in between.
  ScopeLock lock(_resultsCS);
  const CResult& classic = _resultArray[predicted ? TYPE_OLC_CLASSIC_PREDICTED : TYPE_OLC_CLASSIC];
  const CResult& fai = _resultArray[predicted ? TYPE_OLC_FAI_PREDICTED : TYPE_OLC_FAI];
  CResult& plus = _resultArray[predicted ? TYPE_OLC_PLUS_PREDICTED : TYPE_OLC_PLUS];
  // Nothing to add yet: the Plus kind stays empty rather than showing 0 points.
  if (classic._type == TYPE_INVALID && fai._type == TYPE_INVALID) {
    plus = CResult();
    return;
  }
  // Unlike the point courses, the sum is rewritten on each call. It has no course of its own,
  // hence zero distance, duration and speed and no points.
  plus = CResult(predicted ? TYPE_OLC_PLUS_PREDICTED : TYPE_OLC_PLUS, classic._predicted || fai._predicted, 0,
                 classic._score + fai._score, 0, 0, {});
}

void CContestMgr::CopyResult(TType to, TType from) {
  ScopeLock lock(_resultsCS);
  // Replaces the target whatever its distance. Copy and relabelling share one lock, so no locked
  // reader sees the old kind in the new place.
  _resultArray[to] = _resultArray[from];
  // An empty result stays empty under its new kind.
  if (_resultArray[to]._type != TYPE_INVALID) _resultArray[to]._type = to;
}

float CContestMgr::ClassicSpeed() const {
  ScopeLock lock(_resultsCS);
  // In metres per second, as PointsResult derives it from metres and seconds.
  return _resultArray[TYPE_OLC_CLASSIC]._speed;
}
