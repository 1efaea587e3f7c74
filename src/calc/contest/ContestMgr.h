// The contest optimiser: the best flight the pilot could claim so far in the
// online contest kinds (Classic, FAI triangle, Plus, League) and the FAI
// badge kinds, both as flown and "predicted" (as if the glider flew back to
// its start now at the speed achieved). It keeps three compressed traces of
// the flight and spreads the solvers over seven consecutive fixes, one per
// fix.
//
// Locks, in this order: _mainCS (every writer and solver), the task lock
// (reserved waypoint 5, the closing points and the FAI flag, which the map
// and the analysis charts read under it), then _traceCS (the whole-flight
// trace against Trace) or _resultsCS (the results). Nothing takes _mainCS
// with the task lock held, nor the task lock inside _traceCS or _resultsCS.
//
// Times are unwrapped: from the first fix after a Reset they count on past
// midnight, so a flight across it keeps its order and its durations; result
// points carry such times (modulo CPointGPS::DAY_SECONDS gives the time of
// day).
#pragma once

#include <atomic>
#include <optional>

#include "calc/contest/Refine.h"
#include "calc/contest/Trace.h"
#include "core/Locks.h"

class CContestMgr {
public:
  enum TType {
    TYPE_OLC_CLASSIC,
    TYPE_OLC_FAI,
    TYPE_OLC_PLUS,
    TYPE_OLC_CLASSIC_PREDICTED,
    TYPE_OLC_FAI_PREDICTED,
    TYPE_OLC_PLUS_PREDICTED,
    TYPE_OLC_LEAGUE,
    TYPE_FAI_3_TPS,
    TYPE_FAI_3_TPS_PREDICTED,
    TYPE_FAI_TRIANGLE,
    TYPE_FAI_TRIANGLE4,
    TYPE_NUM,
    TYPE_INVALID = TYPE_NUM
  };

  static constexpr unsigned TRACE_FIX_LIMIT = 100;
  static constexpr unsigned TRACE_TRIANGLE_FIX_LIMIT = 20;
  static constexpr unsigned TRACE_SPRINT_FIX_LIMIT = 100;
  static constexpr unsigned TRACE_TRIANGLE_MIN_TIME = 300;  // s
  static constexpr unsigned COMPRESSION_ALGORITHM = CTrace::ALGORITHM_DISTANCE | CTrace::ALGORITHM_TIME_DELTA;
  static constexpr unsigned TRACE_START_FINISH_ALT_DIFF = 1000;     // m
  static constexpr unsigned TRACE_CLOSED_MAX_DIST = 1000;           // m
  static constexpr unsigned TRACE_SPRINT_TIME_LIMIT = 9000;         // s
  static constexpr unsigned TRACE_FAI_BIG_TRIANGLE_LENGTH = 500000;  // m
  static constexpr unsigned DEFAULT_HANDICAP = 100;

  // The result of one kind. The default is an empty result of TYPE_INVALID.
  class CResult {
  public:
    CResult() = default;
    CResult(TType type, bool predicted, unsigned distance, float score, unsigned duration, float speed,
            CPointGPSArray points)
        : _type(type), _predicted(predicted), _distance(distance), _score(score), _duration(duration),
          _speed(speed), _pointArray(std::move(points)) {}

    TType _type = TYPE_INVALID;
    bool _predicted = false;   // uses the predicted return to the start
    unsigned _distance = 0;    // m
    float _score = 0;          // points
    unsigned _duration = 0;    // s, last point's time minus the first's
    float _speed = 0;          // m/s, distance / duration (0 for no duration)
    CPointGPSArray _pointArray;  // start, turnpoints, finish
  };

  static CContestMgr& Instance();
  // The name shown for a kind.
  static const char* TypeToString(TType type);

  // A new flight with the glider handicap (100: none).
  void Reset(unsigned handicap);
  // A fix: seconds (of the day, or counting on past midnight), degrees,
  // whole metres. A fix not later than the last since Reset is ignored; a
  // time falling back by more than half a day is the next day's.
  void Add(double time, double latitude, double longitude, int altitude);

  CResult Result(TType type, bool lock = true) const;
  // Copies of the whole-flight trace's points, oldest first.
  void Trace(CPointGPSArray& array) const;
  // Solves the predicted kinds and the FAI optimiser's triangle now, with
  // the glider's position copied from GPS_INFO. The caller holds no data lock.
  void RefreshFAIOptimizer();

  // Closing point of the FAI triangle, the best one so far and the trace's
  // newest point at that time: copies taken under the task lock.
  CPointGPS GetClosingPoint() const;
  CPointGPS GetBestClosingPoint() const;
  CPointGPS GetBestNearClosingPoint() const;
  // Distance (m) from the glider to the closing point, the best one, and
  // whether the optimiser's triangle meets the FAI rule: read without a lock.
  double GetClosingPointDist() const { return _fTogo; }
  double GetBestClosingPointDist() const { return _fBestTogo; }
  bool FAI() const { return _bFAI; }
  // Fixes taken since the program started (the solver of a fix is its
  // number modulo 7); not restarted by Reset.
  unsigned Step() const { return _step; }

  // The biggest closed loop of a trace: its first and last point.
  static bool BiggestLoopFind(const CTrace& trace, const CTrace::CPoint*& start, const CTrace::CPoint*& end);
  // Copies that loop (predicted: the whole trace) into traceOut, which the
  // caller cleared, and compresses it; false without one.
  static bool BiggestLoopFind(const CTrace& traceIn, CTrace& traceOut, bool predicted);
  // A leg may belong to an FAI triangle longer than best.
  static bool FAITriangleEdgeCheck(unsigned length, unsigned best);
  // Three legs form an FAI triangle.
  static bool FAITriangleEdgeCheck(unsigned length1, unsigned length2, unsigned length3);

  // The solvers, each under _mainCS (taken here; the lock is recursive).
  // Scores a solver's trace as the result of a kind, when it is longer.
  void PointsResult(TType type, const CTrace& trace);
  // OLC-Plus: the Classic and FAI-OLC scores added.
  void SolveOLCPlus(bool predicted);
  // Free distance through the turnpoints of trace: Classic, FAI 3 TPs and the
  // FAI optimiser's triangle, or the League (sprint).
  void SolvePoints(const CTrace& trace, bool sprint, bool predicted);
  // The longest FAI triangle in a closed loop; triangles with all three
  // points between prevFront and prevBack were searched last time.
  void SolveTriangle(const CTrace& trace, const CPointGPS* prevFront, const CPointGPS* prevBack, bool predicted);

private:
  CContestMgr();
  CContestMgr(const CContestMgr&) = delete;
  CContestMgr& operator=(const CContestMgr&) = delete;

  // Under _mainCS: the closing point and the FAI check of the optimiser's
  // triangle, and reserved waypoint 5.
  void UpdateFAIOptimizer(const CTrace& trace);
  // Under _mainCS: result `to` becomes a copy of result `from` with kind `to`.
  void CopyResult(TType to, TType from);
  // Under _mainCS: the exact best course through the trace's points, and
  // that and the stored result moved point by point to the best logged
  // fixes near them; stored when longer.
  // Returns the best course found.
  contest::Course ImproveCourse(TType type, const CTrace& trace, unsigned legs, const contest::PathRules& rules);
  // Under _mainCS: that for FAI 3 TPs on the whole-flight trace, kept for
  // the optimiser's course of three turnpoints.
  void ImproveFAI3TPs();
  // Under _mainCS: a slice of the search for the longest FAI triangle a
  // loop of _loops holds, over the logged fixes (a new search starts when
  // one is done and the loops changed); the triangle found is stored when
  // longer.
  void RunTriangleSearch(unsigned budget);
  void StartTriangleSearch();
  // Under _mainCS: the biggest loop looked for among the logged fixes too
  // (the trace's chords cut corners and miss closings); when it starts
  // earlier than _traceLoop it becomes _traceLoop.
  void WidenLoop();
  // Under _mainCS, for each fix: the earliest logged fix whose track the
  // newest one closes a loop on (_fixes.size(): none), kept in _loops.
  void NoteClosing();
  // Under _mainCS: the exact League over the newest logged fixes at full
  // resolution (a few circles of one climb, which the sprint trace smooths
  // away), stored when longer.
  void SearchLeagueWindow(const contest::PathRules& rules);
  // Scores a course of logged fixes as the result of a kind, when longer.
  void StoreCourse(TType type, const contest::Course& course);
  // Indices of a trace's points among the logged fixes.
  std::vector<size_t> TraceIndices(const CTrace& trace) const;
  float ClassicSpeed() const;

  unsigned _handicap = DEFAULT_HANDICAP;
  CTrace _trace;
  CTrace _traceSprint;
  CTrace _traceLoop;
  // SolvePoints' copies of a trace, kept to reuse their points.
  CTrace _workPoints;
  CTrace _workSprint;
  CTrace _workCourse;
  // Every fix since Reset, at full resolution: where the solvers' points
  // are refined.
  contest::Fixes _fixes;
  contest::RunExtremes _runExtremes;
  // The last loop found (not predicted): its ends and its trace's points
  // among the logged fixes.
  size_t _loopLo = 0, _loopHi = 0;
  std::vector<size_t> _loopIndices;
  // Every loop closed since Reset (none inside another): where the
  // triangle search may put its corners.
  contest::Loops _loops;
  unsigned _searchedVersion = 0;
  size_t _newestStart = 0;  // NoteClosing's
  // A box around each run of logged fixes (with the fix before it) and
  // their lowest height: runs far from a fix hold no track it closes on.
  struct FixBox {
    int lo[3], hi[3];
    int lowest;
  };
  std::vector<FixBox> _fixBoxes;
  std::vector<unsigned> _leagueChords;  // SearchLeagueWindow's, kept to reuse
  contest::Course _fai3Course;
  contest::Course _refinedCourse[TYPE_NUM];  // each kind's stored course as last refined
  contest::TriangleSearch _triangleSearch;
  std::optional<CPointGPS> _prevFAIFront, _prevFAIBack;
  std::optional<CPointGPS> _prevFAIPredictedFront, _prevFAIPredictedBack;
  CResult _resultArray[TYPE_NUM];

  // Written under _mainCS and the task lock.
  CPointGPS _pgpsClosePoint;
  CPointGPS _pgpsBestClosePoint;
  CPointGPS _pgpsNearPoint;
  std::atomic<double> _fTogo{0};
  std::atomic<double> _fBestTogo{0};
  double _uiFAIDist = 0;  // m, the optimiser's triangle
  std::atomic<bool> _bFAI{false};

  // Reserved waypoint 5's comment is written when the triangle changes, and
  // once when it goes.
  bool _needFillYesTriangle = true;
  bool _needFillNoTriangle = true;
  double _oldFAIDist = 0;

  // The glider: the newest fix given to Add, or GPS_INFO's position for
  // RefreshFAIOptimizer.
  double _gliderLatitude = 0, _gliderLongitude = 0;

  // Fix times since Reset: the last one, and the days added to unwrap them.
  bool _haveLast = false;
  unsigned _lastTime = 0;
  unsigned _dayOffset = 0;
  std::atomic<unsigned> _step{0};

  mutable Mutex _mainCS{"contest solver", LockRank::ContestSolver};
  mutable Mutex _traceCS{"contest trace", LockRank::ContestData};
  mutable Mutex _resultsCS{"contest results", LockRank::ContestData};
};
