/*
 * Runs each posted change on the shared record at once and queues it only while a pass is open;
 * applying replays the queue in posting order and empties it, so no change reaches the same copy
 * twice.
 */
#include "calc/PassRequests.h"

#include <atomic>
#include <utility>
#include <vector>

#include "core/DerivedInfo.h"
#include "core/Locks.h"

namespace {

// Both guarded by LockFlightData; passOpen is also read without it (tests).
std::vector<DerivedRequest> kept;
std::atomic<bool> passOpen{false};

}  // namespace

void PostDerivedRequest(DerivedRequest change) {
  if (!change) return;
  ScopeLock lock(CritSec_FlightData);
  change(CALCULATED_INFO);
  if (passOpen) kept.push_back(std::move(change));
}

void PassRequestsBegin() {
  kept.clear();
  passOpen = true;
}

void PassRequestsApply(DERIVED_INFO& copy) {
  for (const DerivedRequest& change : kept) change(copy);
  kept.clear();
}

void PassRequestsEnd() {
  kept.clear();
  passOpen = false;
}

bool PassRequestsOpen() { return passOpen; }
