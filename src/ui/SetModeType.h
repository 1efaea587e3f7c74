// Screen modes and pages: five mode groups, each with its own current page,
// and the steps between groups, pages and bottom-bar stripes.
#pragma once

constexpr int MODE_GROUPS = 5;
constexpr int MODE_PAGES = 25;

// The current mode group (0 to 4) and the current page of each group;
// ModeType[ModeIndex] is the page on screen. Written by the main thread,
// read by others through ScreenModeType.
extern short ModeIndex;
extern short ModeType[MODE_GROUPS];
// The MapSpaceMode of each page of each group; -1 where a group has none.
extern short ModeTable[MODE_GROUPS][MODE_PAGES];
extern short ModeTableTop[MODE_GROUPS];

// ModeType[ModeIndex], safe to read from any thread.
short ScreenModeType();

// Fills the mode table, starts every group on its first page, the list
// pages' sort modes and boxes.
void InitModeTable();
// The first enabled page of groups 1 to 3.
void SetInitialModeTypes();
// Shows page type modetype of mode group modeindex; outside the table, or
// on a page the group lacks, nothing happens.
void SetModeType(short modeindex, short modetype);
// Shows the group's current page; ERR-137 for a group outside 0 to 4.
void SetModeIndex(short modeindex);
void SelectMapSpace(short page);
void UnselectMapSpace(short page);
void NextModeType();
void PreviousModeType();
void NextModeIndex();
void PreviousModeIndex();
// The group step without showing the page.
void InfoPageChange(bool forward);
void BottomBarChange(bool forward);
void SoundModeIndex();
void BottomSounds();
void MultiMapSound();
