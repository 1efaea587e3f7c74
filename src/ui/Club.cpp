/*
 * Club mode hangs on a file's presence, tested afresh at each call; its content is not read.
 */
#include "ui/Club.h"

#include "core/DataPath.h"
#include "core/Language.h"
#include "lib/FileSystem.h"
#include "core/MessageBox.h"

bool CheckClubVersion() {
  char path[MAX_PATH];
  return LocalPath(path, "CLUB") && zv::filesystem::isFile(path);
}

void ClubForbiddenMsg() { MessageBoxX(MsgToken(503), "CLUB DEVICE", mbOk); }
