// The on-screen message queue: any thread adds, the main thread's timer
// shows the current messages together in one window over the map.
#pragma once

#include <list>
#include <string>

#include "core/Locks.h"
#include "lib/PixelTypes.h"
#include "ui/WndTextLabel.h"

enum {
  MSG_UNKNOWN = 0,
  MSG_AIRSPACE = 1,
  MSG_USERINTERFACE = 2,
  MSG_GLIDECOMPUTER = 3,  // the glide computer's messages
  MSG_COMMS = 4,
  MSG_ALARM = 5,          // the altitude alarms
};

struct Message_t {
  std::string text;   // already translated
  int type = MSG_UNKNOWN;
  unsigned tstart = 0;   // ms of the message clock: added or called back
  unsigned texpiry = 0;  // equal to tstart until first shown
  unsigned tshow = 0;    // how long it is shown from its first showing
};

// The message window: a tap dismisses every message shown.
class WndMessage : public WndTextEdit {
public:
  bool OnLButtonDown(const RasterPoint&) override { return true; }
  bool OnLButtonUp(const RasterPoint&) override;
};

class Message {
public:
  static constexpr size_t kHistorySize = 20;

  // Queues a text shown for tshow milliseconds; any thread.
  static void AddMessage(unsigned tshow, int type, const char* text);
  // Moves the waiting or visible messages of a type (0: all) to the history;
  // true when one was moved.
  static bool Acknowledge(int type);
  // Shows the most recent message of the history again.
  static void Repeat(int type);
  // Updates and shows the queue (the main window's timer); true when the
  // window changed.
  static bool Render();
  // Creates the message window over that rectangle and starts the clock.
  static void Initialize(const PixelRect& rect);
  static void InitFont();
  static void Destroy();
  // CritSec_Messages, so a caller can add several messages as one.
  static void Lock();
  static void Unlock();

  // While one is alive the queue is not shown (a modal form holds one).
  class ScopeBlockRender {
  public:
    ScopeBlockRender() { ++_Block; }
    ~ScopeBlockRender() { --_Block; }
    ScopeBlockRender(const ScopeBlockRender&) = delete;
    ScopeBlockRender& operator=(const ScopeBlockRender&) = delete;
    static bool isBlocked() { return _Block > 0; }

  private:
    static int _Block;
  };

  // For the tests: copies of the lists and the window.
  static std::list<Message_t> Waiting();
  static std::list<Message_t> History();
  static const WndMessage& Window() { return WndMsg; }
  static const std::string& ShownText() { return msgText; }
  // Empties both lists.
  static void Clear();

private:
  static void Resize();
  static unsigned Now();

  static std::list<Message_t> messages;
  static std::list<Message_t> messagesHistory;
  static PixelRect rcmsg;
  static WndMessage WndMsg;
  static std::string msgText;
  static bool hidden;
  static int nvisible;
  static unsigned startTime;
  static Mutex CritSec_Messages;
};

// The not-enough-memory status message with its sound.
void MSG_NotEnoughMemory();
