// The team code popup: own code, the mate's code, range and bearings.
#pragma once

#include <cstddef>

void dlgTeamCodeShowModal();
// The mate's bearing relative to the track: "30°>", "<30°", "<>" within a
// degree either way.
void TeamRelativeBearingText(double mateBearing, double track, char* buffer, size_t size);
// A typed mate code: trailing blanks removed; a non-empty one is valid and
// makes the team mate the secondary target. Written under LockTaskData.
void SetTeammateCode(const char* code);
