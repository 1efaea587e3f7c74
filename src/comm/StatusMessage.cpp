#include "comm/StatusMessage.h"

#include <deque>
#include <string>

#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "platform/event/EventQueue.h"

const char* ComMsgToken(int token) {
  const char* text = token > 0 ? MsgToken(static_cast<unsigned>(token)) : "";
  if (text && text[0]) return text;
  // Built-in English while no language file is loaded.
  switch (token) {
    case 761: return "Failed to start Rx Thread";
    case 762: return "Unable to open port";
    case 875: return "Invalid GPS DATE received";
    default: return "";
  }
}

namespace {

struct PendingBox {
  std::string caption;
  std::string text;
  MsgType_t type;
};

// Boxes waiting for the main thread, oldest first. One queued callback per
// box takes the oldest, so nothing is owned by an event the queue may drop.
Mutex pendingMutex{"port message boxes", LockRank::Unranked};
std::deque<PendingBox> pending;
// A port failing over and over while the pilot has not answered stacks no
// more boxes than this: the rest go to the run-time log only.
constexpr size_t kMaxPendingBoxes = 8;

void ShowPendingBox(void*) {
  PendingBox box;
  {
    ScopeLock lock(pendingMutex);
    if (pending.empty()) return;
    box = std::move(pending.front());
    pending.pop_front();
  }
  MessageBoxX(box.text.c_str(), box.caption.c_str(), box.type);
}

}  // namespace

void ComShowMessage(const char* caption, const char* text, MsgType_t type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) {
    DoStatusMessage(text);
    return;
  }
  // The callers hold the comm lock or run on a receive thread: a modal box
  // here would stop every port until the pilot answers, so even the main
  // thread only queues it.
  if (event_queue == nullptr) {
    MessageBoxX(text, ZVGetText(caption), type);
    return;
  }
  {
    ScopeLock lock(pendingMutex);
    if (pending.size() >= kMaxPendingBoxes) {
      StartupStore(". Message box not shown (%s): %s", caption, text);
      return;
    }
    pending.push_back({ZVGetText(caption), text, type});
  }
  event_queue->Push(Event(ShowPendingBox, nullptr));
}
