// The device terminal: the counters of one slot and the last lines it
// received, refreshed twice a second. It only reads the slot.
#pragma once

#include <string>
#include <vector>

struct ComCheckSnapshot;

// The slot shown (SelectedDevice); the argument is not read.
void dlgTerminal(int);

// The received lines a frame of `rows` rows shows under its counter line:
// none for fewer than two rows, oldest first, ending with the line being
// filled. Empty with nothing received (the caller shows "nothing yet").
std::vector<std::string> TerminalLines(const ComCheckSnapshot& ring, int rows);
