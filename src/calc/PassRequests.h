// Changes to the derived record asked for by other threads (a task restart,
// later the wind entered by the pilot and the values set by events and
// dialogs).
//
// The calculation thread works on its own copy of CALCULATED_INFO and writes
// that copy back whole, so a field written straight into the shared record
// while a pass runs would be undone by the pass's write-back. A request is
// therefore applied twice, once to each record: to CALCULATED_INFO at once,
// and, when a pass has taken its copy and not yet written it back for the
// last time, to that copy just before each of its write-backs. Copies taken
// after the request see it through CALCULATED_INFO.
#pragma once

#include <functional>

struct DERIVED_INFO;

// The change to make. It runs under LockFlightData, exactly once on each
// record it reaches, and must take no lock.
using DerivedRequest = std::function<void(DERIVED_INFO&)>;

// Any thread. Takes LockFlightData, so a caller that holds LockTaskData (or
// any lock ranked after flight data) must already hold LockFlightData.
void PostDerivedRequest(DerivedRequest change);

// The calculation thread, each under LockFlightData:
// after taking its copy of CALCULATED_INFO: requests from now on are kept for it;
void PassRequestsBegin();
// before writing the copy back: applies the requests kept since the copy was
// taken or last written back;
void PassRequestsApply(DERIVED_INFO& copy);
// after the copy's last write-back, or when the copy is dropped unwritten.
void PassRequestsEnd();

// A pass's copy is out (between PassRequestsBegin and PassRequestsEnd); for
// tests that post while a pass runs.
bool PassRequestsOpen();
