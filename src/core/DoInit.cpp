/*
 * Keeps the one-shot flags and re-arms them singly or together within the used range.
 */
#include "core/DoInit.h"

// Five groups of 20 give 100 entries; a missing one would start false.
bool DoInit[DOINIT_SIZE] = {
#define ZV_T4 true, true, true, true
#define ZV_T20 ZV_T4, ZV_T4, ZV_T4, ZV_T4, ZV_T4
    ZV_T20, ZV_T20, ZV_T20, ZV_T20, ZV_T20,
#undef ZV_T20
#undef ZV_T4
};

bool Valid_DoInit_Position(int position) {
  return position >= 0 && position <= MDI_LAST_DOINIT;
}

void Reset_All_DoInits() {
  for (int i = MDI_FIRST_DOINIT; i <= MDI_LAST_DOINIT; ++i) DoInit[i] = true;
}

void Reset_Single_DoInits(int position) {
  if (Valid_DoInit_Position(position)) DoInit[position] = true;
}
