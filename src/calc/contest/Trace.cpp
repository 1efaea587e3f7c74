/*
 * Keeps a list of fixes and thins it by repeatedly taking out the point that is cheapest to lose.
 * Both forms of Push lead to Append, which links the fix at the back, prices the point before it
 * and, with a time limit set, cuts old points off the front. The size limit takes effect only when
 * Compress is called. A point's cost is its key in an ordered set, so a point leaves the set
 * before its cost changes and is inserted again afterwards.
 */
#include "calc/contest/Trace.h"

#include "core/RuntimeLog.h"

namespace {

// The consistency errors of the cost order are logged a few times in a run,
// not on every fix.
unsigned windowErrors = 0;
unsigned neighbourErrors = 0;
constexpr unsigned kMaxErrorLogs = 11;

}  // namespace

void CTrace::CPoint::Set(const CPointGPSSmart& gps, CPoint* prev, uint64_t seq, const unsigned* prevDistance) {
  _gps = gps;
  _seq = seq;
  _prev = prev;
  _next = nullptr;
  _distanceCost = _timeCost = 0;
  _prevDistance = 0;
  if (prev == nullptr) return;
  _prevDistance = prevDistance != nullptr ? *prevDistance : ChordDistance(prev->GPS(), GPS());
  prev->_next = this;
}

// Needs both neighbours, and must not run on a point that is in the cost order, since it changes
// the key. With 100 m in, 120 m out and a chord of 200 m past the point, the cost is 20 m.
void CTrace::CPoint::AssessCost(unsigned algorithm) {
  // Truncated chords may make the path through this point one metre
  // shorter than the chord past it: signed, then clamped.
  const int64_t cost = static_cast<int64_t>(_prevDistance) + _next->_prevDistance -
                       ChordDistance(_prev->GPS(), _next->GPS());
  _distanceCost = cost > 0 ? static_cast<unsigned>(cost) : 0;
  // The times are compared first because the result is unsigned: a clock that stands still or runs
  // back gives 0, not a huge cost.
  _timeCost = (algorithm & ALGORITHM_TIME_DELTA) && GPS().Time() > _prev->GPS().Time()
                  ? GPS().Time() - _prev->GPS().Time()
                  : 0;
}

uint64_t CTrace::CPoint::Cost(unsigned algorithm) const {
  // Distance times time: kilometres over hours overflow 32 bits.
  if (algorithm & ALGORITHM_TIME_DELTA) return static_cast<uint64_t>(_distanceCost) * _timeCost;
  return _distanceCost;
}

// Cheapest first; between equal costs the shorter time, then the later fix. _seq differs for each
// point appended, so no two points compare equal and the set refuses none as a duplicate.
bool CTrace::CostLess::operator()(const CPoint& a, const CPoint& b) const {
  const uint64_t ca = a.Cost(algorithm), cb = b.Cost(algorithm);
  if (ca != cb) return ca < cb;
  if (a._timeCost != b._timeCost) return a._timeCost < b._timeCost;
  if (a.GPS().Time() != b.GPS().Time()) return a.GPS().Time() > b.GPS().Time();
  return a._seq > b._seq;
}

CTrace::CTrace(unsigned maxSize, unsigned timeLimit, unsigned algorithm)
    : _maxSize(maxSize), _timeLimit(timeLimit), _algorithm(algorithm), _compressionCostSet(CostLess{algorithm}) {}

CTrace::~CTrace() {
  Clear();
  for (CPoint* p : _pool) delete p;
}

CTrace::CPoint* CTrace::NewPoint() {
  if (_pool.empty()) return new CPoint;
  CPoint* p = _pool.back();
  _pool.pop_back();
  return p;
}

void CTrace::FreePoint(CPoint* point) {
  point->_gps.reset();
  _pool.push_back(point);
}

bool CTrace::Unlink(CPoint* point) {
  if (!point->_hook.is_linked()) return false;
  _compressionCostSet.erase(_compressionCostSet.iterator_to(*point));
  return true;
}

void CTrace::Clear() {
  _compressionCostSet.clear();
  for (CPoint* p = _front; p != nullptr;) {
    CPoint* next = p->_next;
    FreePoint(p);
    p = next;
  }
  _front = _back = nullptr;
  _valid = true;
  _size = 0;
  _analyzedPointCount = 0;
}

void CTrace::Push(const CPointGPSSmart& gps) { Append(gps, nullptr); }

void CTrace::Push(const CPoint& source) {
  // The known distance holds only when the source's predecessor is the fix now at the back here.
  // Copying A, B, C in turn reuses B to C; leaving out B makes Append measure A to C.
  const bool inOrder = _back != nullptr && source._prev != nullptr && source._prev->_gps == _back->_gps;
  Append(source._gps, inOrder ? &source._prevDistance : nullptr);
}

void CTrace::Append(const CPointGPSSmart& gps, const unsigned* prevDistance) {
  ++_analyzedPointCount;
  if (!_valid || !gps) return;
  CPoint* point = NewPoint();
  point->Set(gps, _back, _nextSeq++, prevDistance);
  CPoint* before = _back;
  _back = point;
  ++_size;
  if (_front == nullptr) _front = point;
  // The point before has both neighbours now: it joins the cost order
  // before the window may make it the front (which takes it out again).
  if (before != nullptr && before->_prev != nullptr) {
    before->AssessCost(_algorithm);
    _compressionCostSet.insert(*before);
  }
  if (_timeLimit != 0) TrimToWindow();
}

void CTrace::TrimToWindow() {
  const unsigned newest = _back->GPS().Time();
  // The middle test keeps the unsigned difference from wrapping when time runs back. With a limit
  // of 100 and the newest at 1000, a front at 899 goes and one at 900 stays.
  while (_front != _back && newest > _front->GPS().Time() && newest - _front->GPS().Time() > _timeLimit) {
    CPoint* old = _front;
    CPoint* next = old->_next;
    if (next != _back && !Unlink(next)) {
      if (windowErrors < kMaxErrorLogs) {
        ++windowErrors;
        StartupStore("%s:%u - ERROR: next not found!!", __FILE__, __LINE__);
      }
      _valid = false;
      return;
    }
    FreePoint(old);
    next->_prev = nullptr;
    next->_prevDistance = next->_distanceCost = next->_timeCost = 0;
    _front = next;
    --_size;
  }
}

void CTrace::Compress(unsigned maxSize) {
  if (maxSize != 0) _maxSize = maxSize;
  if (!_valid) return;
  while (_size > _maxSize) {
    // With just the front and the back left there is nothing to remove, so a limit below 2 ends
    // here.
    if (_compressionCostSet.empty()) {
      StartupStore("%s:%u - ERROR: _compressionCostSet is empty !!", __FILE__, __LINE__);
      return;
    }
    CPoint* worst = &*_compressionCostSet.begin();
    _compressionCostSet.erase(_compressionCostSet.begin());
    CPoint* prev = worst->_prev;
    CPoint* next = worst->_next;
    // Their costs are about to change: out of the order first.
    if (prev->_prev != nullptr && !Unlink(prev)) {
      if (neighbourErrors < kMaxErrorLogs) {
        ++neighbourErrors;
        StartupStore("%s:%u - ERROR: preWorst not found!!", __FILE__, __LINE__);
      }
      return;
    }
    if (next->_next != nullptr && !Unlink(next)) {
      if (neighbourErrors < kMaxErrorLogs) {
        ++neighbourErrors;
        StartupStore("%s:%u - ERROR: postWorst not found!!", __FILE__, __LINE__);
      }
      return;
    }
    prev->_next = next;
    next->_prev = prev;
    // Must precede both AssessCost calls: prev reads this as its way out, next as its way in.
    next->_prevDistance = ChordDistance(prev->GPS(), next->GPS());
    FreePoint(worst);
    --_size;
    if (prev->_prev != nullptr) {
      prev->AssessCost(_algorithm);
      _compressionCostSet.insert(*prev);
    }
    if (next->_next != nullptr) {
      next->AssessCost(_algorithm);
      _compressionCostSet.insert(*next);
    }
  }
}
