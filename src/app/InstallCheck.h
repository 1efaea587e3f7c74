// Checks at start that the installation is complete and writable; the
// start-up dialog decides what a failure means.
#pragma once

bool CheckRootDir();           // the user data directory exists
bool CheckDataDir();           // system "_System/_SYSTEM"
bool CheckLanguageDir();       // user "_Language/_LANGUAGE"
bool CheckLanguageEngMsg();    // user "_Language/ENG_MSG.TXT"
bool CheckSystemDefaultMenu(); // system "_System/DEFAULT_MENU.TXT"
bool CheckSystemBitmaps();     // system "_System/_Bitmaps/_BITMAPSH"
bool CheckPolarsDir();         // user "_Polars/_POLARS" and "_Polars/Default.plr"
// Writes and deletes "EmptyTest.txt" in the user data directory.
bool CheckFilesystemWritable();
// True once after the information text (system "_System/CREDITS.TXT")
// carries a new version mark; the mark shown last is kept in
// "_Configuration/LASTINFO.TXT".
bool CheckInfoUpdated();
void InstallSystem();

// ". Free ram=%u K  storage=%u K" to the run-time log.
void StartupLogFreeRamAndStorage();
