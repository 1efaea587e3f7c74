// Page selection by mode group and page type.
#pragma once

// The current mode group (0 to 4) and the current page type of each group;
// ModeType[ModeIndex] is the page on screen. Written by the main thread,
// read by others through ScreenModeType.
extern short ModeIndex;
extern short ModeType[5];

// ModeType[ModeIndex], safe to read from any thread.
short ScreenModeType();

// Shows page type modetype of mode group modeindex.
void SetModeType(short modeindex, short modetype);
// Builds the table of mode groups and page types and starts on the moving
// map; the pages are not built yet, so there is no table to fill.
void InitModeTable();

// Page and group stepping, the bottom bar and their sounds.
void NextModeType();
void PreviousModeType();
void NextModeIndex();
void PreviousModeIndex();
void SoundModeIndex();
void BottomBarChange(bool forward);
void BottomSounds();
