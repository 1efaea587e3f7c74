// A compressed trace: a doubly linked list of timed points that never holds
// more than a set number. Each new fix is appended; when the list is too
// long, the point whose removal changes the flown distance least (weighted by
// the time it covers, when asked) goes, again and again, so the corners of the
// flight stay and the points along straight legs go. A time window, when
// set, drops points older than that before the newest.
//
// A trace has no lock of its own: its owner serialises every use. Its points
// come from a pool of its own and the cost order is intrusive, so a trace
// that is cleared and filled again allocates nothing.
#pragma once

#include <boost/intrusive/set.hpp>

#include <cstdint>
#include <vector>

#include "calc/contest/PointGPS.h"

class CTrace {
public:
  // Cost rules: the extra distance a point adds, and that times the seconds
  // since the point before it.
  enum : unsigned { ALGORITHM_DISTANCE = 0x0001, ALGORITHM_TIME_DELTA = 0x0100 };

  class CPoint {
  public:
    const CPointGPS& GPS() const { return *_gps; }
    const CPointGPSSmart& GPSSmart() const { return _gps; }
    const CPoint* Next() const { return _next; }
    const CPoint* Previous() const { return _prev; }

  private:
    friend class CTrace;
    CPoint() = default;
    // Fills a pooled point and links it after prev; the distance to prev
    // is measured unless given.
    void Set(const CPointGPSSmart& gps, CPoint* prev, uint64_t seq, const unsigned* prevDistance = nullptr);
    // With both neighbours in place: what this point costs to keep (the
    // time cost only under ALGORITHM_TIME_DELTA).
    void AssessCost(unsigned algorithm);
    uint64_t Cost(unsigned algorithm) const;

    boost::intrusive::set_member_hook<> _hook;  // in the cost order
    CPointGPSSmart _gps;
    unsigned _prevDistance = 0;  // m, to the point before
    unsigned _distanceCost = 0;  // m the path is longer through this point
    unsigned _timeCost = 0;      // s since the point before
    uint64_t _seq = 0;           // order of arrival: the later of two equal points goes first
    CPoint* _prev = nullptr;
    CPoint* _next = nullptr;
  };

  CTrace(unsigned maxSize, unsigned timeLimit, unsigned algorithm);
  ~CTrace();
  CTrace(const CTrace&) = delete;
  CTrace& operator=(const CTrace&) = delete;

  // Appends a fix.
  void Push(const CPointGPSSmart& gps);
  // Appends the fix of a point of another trace (the fix is shared); a
  // stretch copied in order keeps the distances already measured.
  void Push(const CPoint& point);
  // Removes the cheapest points until at most maxSize remain; maxSize 0
  // keeps the present limit, any other value becomes it. The front and the
  // back are never removed.
  void Compress(unsigned maxSize = 0);
  // Empty and valid again.
  void Clear();

  unsigned Size() const { return _size; }
  unsigned MaxSize() const { return _maxSize; }
  unsigned AnalyzedPointCount() const { return _analyzedPointCount; }
  // False after an inconsistency of the cost order (logged); such a trace
  // ignores new points until cleared.
  bool Valid() const { return _valid; }
  const CPoint* Front() const { return _front; }
  const CPoint* Back() const { return _back; }

private:
  struct CostLess {
    unsigned algorithm;
    bool operator()(const CPoint& a, const CPoint& b) const;
  };
  using CPointCostSet =
      boost::intrusive::set<CPoint, boost::intrusive::member_hook<CPoint, boost::intrusive::set_member_hook<>, &CPoint::_hook>,
                            boost::intrusive::compare<CostLess>>;

  void Append(const CPointGPSSmart& gps, const unsigned* prevDistance);
  void TrimToWindow();
  // Out of the cost order; false (an inconsistency) when it was not in it.
  bool Unlink(CPoint* point);
  CPoint* NewPoint();
  void FreePoint(CPoint* point);

  unsigned _maxSize;
  const unsigned _timeLimit;
  const unsigned _algorithm;
  bool _valid = true;
  unsigned _size = 0;
  unsigned _analyzedPointCount = 0;
  uint64_t _nextSeq = 0;
  // Every point with both neighbours, cheapest first; the front and the back
  // are never in it.
  CPointCostSet _compressionCostSet;
  CPoint* _front = nullptr;
  CPoint* _back = nullptr;
  std::vector<CPoint*> _pool;  // points free for reuse
};
