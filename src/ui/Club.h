// Club devices: the owner reserves some changes (the dialogs decide which).
#pragma once

// True when the file "CLUB" exists in the user data directory.
bool CheckClubVersion();
// Tells the pilot that the change is reserved to the club.
void ClubForbiddenMsg();
