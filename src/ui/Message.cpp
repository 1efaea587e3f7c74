/*
 * Keeps timed text messages in a queue and shows the current ones joined in one window. AddMessage
 * appends to the waiting list; Render, called periodically, starts a message's time at its first
 * showing, moves expired ones to the history and rebuilds the joined text, which Resize puts in
 * the window, hiding it when the text is empty. Acknowledge retires messages early and Repeat
 * brings the latest one back. One mutex guards both lists.
 */
#include "ui/Message.h"

#include <algorithm>
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "lib/Clock.h"
#include "platform/font/FontSet.h"
#include "ui/WindowControl.h"

std::list<Message_t> Message::messages;
std::list<Message_t> Message::messagesHistory;
PixelRect Message::rcmsg;
WndMessage Message::WndMsg;
std::string Message::msgText;
bool Message::hidden = true;
int Message::nvisible = 0;
unsigned Message::startTime = 0;
Mutex Message::CritSec_Messages{"CritSec_Messages", LockRank::MessageList};
// A count rather than a flag, so blocks can nest: showing resumes when the last one is destroyed.
int Message::ScopeBlockRender::_Block = 0;

namespace {

void RepaintMainWindow() {
  if (SingleWindow* main = FormsMainWindow()) main->Invalidate();
}

}  // namespace

bool WndMessage::OnLButtonUp(const RasterPoint&) {
  // Type 0 matches every message. The window itself goes at a later Render, which finds the queue
  // empty while the window is still up.
  Message::Acknowledge(MSG_UNKNOWN);
  return true;
}

unsigned Message::Now() { return MonotonicClockMS() - startTime; }

void Message::Lock() { CritSec_Messages.lock(); }
void Message::Unlock() { CritSec_Messages.unlock(); }

void Message::Initialize(const PixelRect& rect) {
  nvisible = 0;
  hidden = true;
  startTime = MonotonicClockMS();
  {
    // Times count from the new start: messages still queued (a screen
    // re-initialisation) begin their showing again.
    ScopeLock lock(CritSec_Messages);
    for (Message_t& m : messages) m.tstart = m.texpiry = 0;
  }
  rcmsg = rect;
  msgText.clear();
  WndMsg.Create(FormsMainWindow(), rect);
  InitFont();
}

void Message::InitFont() {
  const ZVFont& font = ScreenLandscape ? ZVXInfoBigFont : MapWindowBoldFont;
  WndMsg.SetFont(&font);  // an undefined font is ignored: the old one stays
  WndMsg._TextColor = ZVColor::Grey(0);
  WndMsg._BkColor = ZVColor::Grey(255);
  WndMsg._BkBrush = ZVBrush{ZVColor::Grey(255)};
}

void Message::Destroy() {
  WndMsg.Destroy();
  hidden = true;
}

void Message::AddMessage(unsigned tshow, int type, const char* text) {
  if (text == nullptr) text = "";
  // The run-time log keeps what the pilot was told.
  StartupStore(". Message (%u ms, type %d): %s", tshow, type, text);
  ScopeLock lock(CritSec_Messages);
  const unsigned now = Now();
  // Equal start and expiry mean "not shown yet". Added at 1000 with tshow 5000 and first rendered
  // at 1250, a message expires at 6250 and leaves at the first Render after that.
  messages.push_back(Message_t{text, type, now, now, tshow});
}

bool Message::Acknowledge(int type) {
  StartupStore(". Messages acknowledged (type %d)", type);
  ScopeLock lock(CritSec_Messages);
  bool moved = false;
  for (auto it = messages.begin(); it != messages.end();) {
    if (type == MSG_UNKNOWN || it->type == type) {
      // Taken before the splice, since the moved element then belongs to the history and stepping
      // from it would walk that list.
      auto next = std::next(it);
      messagesHistory.splice(messagesHistory.begin(), messages, it);
      it = next;
      moved = true;
    } else {
      ++it;
    }
  }
  return moved;
}

void Message::Repeat(int) {
  ScopeLock lock(CritSec_Messages);
  if (messagesHistory.empty()) return;
  auto first = messagesHistory.begin();
  first->tstart = first->texpiry = Now();
  messages.splice(messages.end(), messagesHistory, first);
}

bool Message::Render() {
  // A blocked pass touches nothing: a message not shown yet still gets its full time later, while
  // one already shown keeps ageing.
  if (!GlobalRunning || ScopeBlockRender::isBlocked()) return false;
  ScopeLock lock(CritSec_Messages);
  const unsigned now = Now();
  msgText.clear();
  nvisible = 0;
  bool changed = false;
  for (auto it = messages.begin(); it != messages.end();) {
    auto next = std::next(it);
    if (it->type == MSG_UNKNOWN) {
      // Type 0 is dropped unshown and does not enter the history.
      messages.erase(it);
      changed = true;
    } else if (it->texpiry < now && it->tstart < it->texpiry) {
      // With its start, the log tells how long the pilot had it in view.
      StartupStore(". Message over, type %d: %s", it->type, it->text.c_str());
      messagesHistory.splice(messagesHistory.begin(), messages, it);
      changed = true;
    } else {
      if (it->texpiry == it->tstart) {
        it->texpiry = now + it->tshow;
        changed = true;
      }
      if (!msgText.empty()) msgText += "\r\n";
      msgText += it->text;
      ++nvisible;
    }
    it = next;
  }
  // New entries go in at the front, so the back is the oldest. One pass drops one entry at most.
  if (messagesHistory.size() > kHistorySize) messagesHistory.pop_back();
  // The second test catches a queue emptied outside this loop, by Acknowledge or Clear, while the
  // window is still up.
  if (changed || (!hidden && messages.empty())) {
    Resize();
    return true;
  }
  return false;
}

void Message::Resize() {
  if (!WndMsg.IsDefined()) {
    hidden = msgText.empty();
    return;
  }
  if (msgText.empty()) {
    if (!hidden) {
      WndMsg.Hide();
      RepaintMainWindow();
    }
    hidden = true;
    return;
  }
  WndMsg.SetWndText(msgText.c_str());
  const ZVFont* font = WndMsg.GetFont();
  const int h = font != nullptr ? int(font->GetHeight()) : 16;
  const int lines = nvisible > 0 ? nvisible + 1 : 2;
  const int height = std::min(int(0.8 * rcmsg.GetHeight()), h * lines);
  const int c = int(0.9 * rcmsg.GetWidth()) / 2;
  const int cx = (rcmsg.left + rcmsg.right) / 2;
  const int cy = (rcmsg.top + rcmsg.bottom) / 2;
  // For an 800 by 480 area at the origin, font height 20 and two messages, the height is min(384,
  // 60) = 60 and the window spans 40,210 to 760,270. Adding the height to the top keeps odd
  // heights exact.
  const PixelRect rc{cx - c, cy - height / 2, cx + c, cy - height / 2 + height};
  WndMsg.BringToTop();
  MoveWindow(WndMsg, rc);
  WndMsg.Show();
  hidden = false;
  RepaintMainWindow();
}

std::list<Message_t> Message::Waiting() {
  ScopeLock lock(CritSec_Messages);
  return messages;
}

std::list<Message_t> Message::History() {
  ScopeLock lock(CritSec_Messages);
  return messagesHistory;
}

void Message::Clear() {
  ScopeLock lock(CritSec_Messages);
  messages.clear();
  messagesHistory.clear();
  // The hidden flag stays as it is, so the next Render still sees a window to take down.
  msgText.clear();
  nvisible = 0;
}

void MSG_NotEnoughMemory() { DoStatusMessage(MsgToken(1663), MsgToken(1662)); }
