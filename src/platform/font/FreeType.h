// The FreeType library of the whole program and the lock that serialises
// every use of its faces (they are not safe for concurrent use).
#pragma once

#include "core/Locks.h"

struct FT_FaceRec_;

namespace FreeType {

// Monochrome rendering (ink or no ink) for the e-paper screen.
extern bool mono;

// Aborts the program when the library cannot be created.
void Initialise();
void Deinitialise();
bool IsInitialised();
// Counts library lifetimes: a face of an earlier library is gone with it.
unsigned Generation();
// Face 0 of the file, or null on any error.
FT_FaceRec_* Load(const char* path);

Mutex& GetMutex();

}  // namespace FreeType
