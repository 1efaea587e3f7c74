// Character monitor of one port for the terminal dialog: the last 50 lines
// received on the monitored slot.
#pragma once

#include <atomic>

constexpr int CC_NUMBUFLINES = 50;
constexpr int CC_LINELEN = 160;

extern char ComCheckBuffer[CC_NUMBUFLINES][CC_LINELEN + 1];
extern int ComCheck_LastLine;          // line being filled
extern bool ComCheck_BufferFull;       // the ring has wrapped
extern std::atomic<int> ComCheck_ActivePort;  // slot monitored, -1 none
extern std::atomic<int> ComCheck_Reset;       // slot to switch to at the next character, -1 none

// A consistent copy of the ring, taken while the receive thread may write it.
struct ComCheckSnapshot {
  char lines[CC_NUMBUFLINES][CC_LINELEN + 1];
  int lastLine;
  bool full;
  bool resetPending;
};
void ComCheck_Copy(ComCheckSnapshot& copy);

void ComCheck_Init();
void ComCheck_NewLine();
void ComCheck_AddChar(char c);
