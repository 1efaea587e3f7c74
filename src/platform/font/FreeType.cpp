/*
 * Holds the single FreeType library handle and opens font faces from it. Initialise has to run
 * before Load, which otherwise returns null, and repeated calls to Initialise or Deinitialise do
 * nothing.
 */
#include "platform/font/FreeType.h"

#include <cstdio>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace FreeType {

bool mono = true;

namespace {
FT_Library library = nullptr;
unsigned generation = 1;
}

// Never destroyed: fonts that are globals may release their faces at exit.
Mutex& GetMutex() {
  static Mutex* mutex = new Mutex("freetype", LockRank::FreeType);
  return *mutex;
}

void Initialise() {
  if (library != nullptr) return;
  if (FT_Init_FreeType(&library) != 0) {
    std::fputs("FT_Init_FreeType() failed\n", stderr);
    std::abort();
  }
}

void Deinitialise() {
  if (library == nullptr) return;
  ScopeLock lock(GetMutex());
  FT_Done_FreeType(library);
  library = nullptr;
  // FT_Done_FreeType has destroyed the faces too, so a holder whose stored generation differs must
  // drop its pointer without releasing it.
  ++generation;
}

bool IsInitialised() { return library != nullptr; }
unsigned Generation() { return generation; }

FT_FaceRec_* Load(const char* path) {
  if (library == nullptr || path == nullptr) return nullptr;
  ScopeLock lock(GetMutex());
  FT_Face face = nullptr;
  if (FT_New_Face(library, path, 0, &face) != 0) return nullptr;
  return face;
}

}  // namespace FreeType
