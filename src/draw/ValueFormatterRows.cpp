/*
 * Looks up a data option's title, giving "" when there is none.
 */
#include "draw/DataOptions.h"
#include "draw/ValueFormatter.h"

const char* ZVDataOptionTitle(int id) {
  if (id < 0 || id >= DATAOPTIONS_SIZE || !Data_Options[id].Title) return "";
  return Data_Options[id].Title;
}
