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

void ComCheck_Init();
void ComCheck_NewLine();
void ComCheck_AddChar(char c);
