/*
 * Keeps recently received text as lines in a ring that a reader copies out whole. ComCheck_AddChar
 * first carries out a pending slot switch, which empties the ring, then stores the character or
 * starts a new line. One lock guards the ring, its position and the line-end state.
 */
#include "comm/ComCheck.h"

#include <cstring>
#include <mutex>

#include "core/RuntimeLog.h"

char ComCheckBuffer[CC_NUMBUFLINES][CC_LINELEN + 1];
int ComCheck_LastLine = 0;
bool ComCheck_BufferFull = false;
std::atomic<int> ComCheck_ActivePort{-1};
std::atomic<int> ComCheck_Reset{-1};

namespace {
// The ring's own lock: the receive thread writes it while the terminal
// copies it. Nothing is taken inside.
std::mutex& RingMutex() {
  static std::mutex m;
  return m;
}
char lastChar = 0;
int lineLength = 0;
}  // namespace

void ComCheck_Copy(ComCheckSnapshot& copy) {
  std::lock_guard<std::mutex> lock(RingMutex());
  std::memcpy(copy.lines, ComCheckBuffer, sizeof copy.lines);
  copy.lastLine = ComCheck_LastLine;
  copy.full = ComCheck_BufferFull;
  copy.resetPending = ComCheck_Reset.load() >= 0;
}

void ComCheck_Init() {
  StartupStore(". ComCheck Init");
  std::lock_guard<std::mutex> lock(RingMutex());
  std::memset(ComCheckBuffer, 0, sizeof ComCheckBuffer);
  ComCheck_LastLine = 0;
  ComCheck_BufferFull = false;
  lastChar = 0;
  lineLength = 0;
  ComCheck_ActivePort = -1;
}

namespace {
void NewLineLocked() {
  if (++ComCheck_LastLine >= CC_NUMBUFLINES) {
    ComCheck_LastLine = 0;
    ComCheck_BufferFull = true;
  }
  std::memset(ComCheckBuffer[ComCheck_LastLine], 0, CC_LINELEN + 1);
  lineLength = 0;
}
}  // namespace

void ComCheck_NewLine() {
  std::lock_guard<std::mutex> lock(RingMutex());
  NewLineLocked();
}

void ComCheck_AddChar(char c) {
  if (static_cast<unsigned char>(c) & 0x80) c = '?';
  // The exchange consumes a request once. This must precede the lock below, since ComCheck_Init
  // takes the same non-recursive mutex.
  const int reset = ComCheck_Reset.exchange(-1);
  if (reset >= 0) {
    ComCheck_Init();
    ComCheck_ActivePort = reset;
  }
  std::lock_guard<std::mutex> lock(RingMutex());
  // In CR LF the CR has already ended the line, so the LF adds no empty one.
  if (c == '\n' && lastChar == '\r') {
    lastChar = c;
    return;
  }
  if (c == '\r' || c == '\n' || lineLength >= CC_LINELEN) {
    NewLineLocked();
  } else {
    ComCheckBuffer[ComCheck_LastLine][lineLength++] = c;
  }
  lastChar = c;
}
