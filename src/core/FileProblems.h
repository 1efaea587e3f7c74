// Problems with the pilot's files met while reading them (a damaged settings
// file, a waypoint or airspace file that gave nothing): noted where they are
// found, in any layer, and shown to the pilot by the start-up once the screen
// is up, or after a reload of the data files.
#pragma once

#include <string>

// path: the file (only its name is shown); token: the text of what happened;
// extra: a text after it (another file name), may be null.
void NoteFileProblem(const char* path, unsigned token, const char* extra = nullptr);
// The problems noted since the last call, one line each ("NAME: what"),
// in the language loaded now; empty when there were none.
std::string TakeFileProblems();
