/*
 * Carries out short text commands that change display settings while the program runs. Sysop takes
 * the command from the first three letters, checks the whole argument, and only then writes the
 * global and logs it. The result does not mean success: DPI, DTQ, LCD and VAR return false even
 * when they took effect, while SYSOP, TST and an accepted RES return true.
 */
#include "ui/SysOpMode.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "ui/AppHooks.h"

bool SysOpMode = false;

namespace {

constexpr const char* kEnd = "\r\n";

// The digits after the code as a number; false when there are none or
// anything else follows. Checked whole, before any narrowing, so "DPI67536"
// is not taken for 2000.
bool ParseArgument(const char* text, long& value) {
  if (*text == '\0') return false;
  for (const char* p = text; *p; ++p) {
    // The cast matters: isdigit is undefined for a negative char.
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
  }
  // Nine digits reach at most 999999999, which fits a 32-bit long, so strtol cannot overflow.
  if (strlen(text) > 9) return false;  // beyond every range
  value = strtol(text, nullptr, 10);
  return true;
}

// Takes exactly four digits, so smaller sizes need leading zeros: "0800" is 800. A terminator is
// no digit and ends the reading.
bool ParseSize(const char* text, int& value) {
  for (int i = 0; i < 4; ++i) {
    if (!isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  value = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  return true;
}

void Invalid() { StartupStore(". SYSOP invalid argument%s", kEnd); }

}  // namespace

bool Sysop(const char* command) {
  // Three characters at least, so command + 3 points at worst to the terminator.
  if (command == nullptr || strlen(command) < 3) {
    StartupStore(". SYSOP: null or too short command: <%s>%s", command ? command : "", kEnd);
    return false;
  }
  if (strcmp(command, "SYSOP") == 0) {
    DoStatusMessage("SYSOP MODE ACTIVATED!");
    SysOpMode = true;
    StartupStore(". SYSOP MODE ACTIVATED%s", kEnd);
    return true;
  }
  StartupStore(". SYSOP: command: <%s>%s", command, kEnd);
  const size_t length = strlen(command);
  const char* argument = command + 3;
  long value = 0;

  if (strncmp(command, "DPI", 3) == 0) {
    // 0 is accepted and gives the density back to the model's default. The value is used at the
    // next InitZVScreen.
    if (!ParseArgument(argument, value) || value > 2000) return Invalid(), false;
    DpiSize = int(value);
    StartupStore(". SYSOP DPI=%d%s", DpiSize, kEnd);
    return false;
  }
  if (strncmp(command, "DTQ", 3) == 0) {
    // 0 lets TerrainQuantization choose by model and scale again.
    if (!ParseArgument(argument, value) || value > 16) return Invalid(), false;
    CommandQuantization = unsigned(value);
    StartupStore(". SYSOP QUANTIZATION=%u%s", CommandQuantization, kEnd);
    return false;
  }
  if (strncmp(command, "LCD", 3) == 0) {
    if (length <= 4 || !ParseArgument(argument, value) || value < 20 || value > 240) return Invalid(), false;
    LcdSize = static_cast<unsigned short>(value);
    StartupStore(". SYSOP change LcdSize to %d%s", int(LcdSize), kEnd);
    return false;
  }
  if (strncmp(command, "RES", 3) == 0) {
    int width = 0, height = 0;
    // "RES0800X0480" fits: 12 characters, X at index 7, digits from 3 and from 8. The length is
    // tested first, so the later reads stay inside the string.
    if (length != 12 || command[7] != 'X' || !ParseSize(command + 3, width) || !ParseSize(command + 8, height)) {
      return Invalid(), false;
    }
    if (width < 201 || width > 3999 || height < 201 || height > 3999) {
      StartupStore(". SYSOP invalid change screen resolution %d x %d%s", width, height, kEnd);
      return false;
    }
    StartupStore(". SYSOP change screen resolution to %d x %d%s", width, height, kEnd);
    ResizeMainWindow(unsigned(width), unsigned(height));
    return true;
  }
  if (strcmp(command, "TST") == 0) {
    // A toggle: sending TST again restores the former state.
    DrawBottom = !DrawBottom;
    StartupStore(". SYSOP TST EXECUTED%s", kEnd);
    return true;
  }
  if (strncmp(command, "VAR", 3) == 0) {
    if (!ParseArgument(argument, value) || value < 1 || value > 9998) return Invalid(), false;
    // Holds until the next InitZVScreen, which classes the window anew.
    ScreenGeometry = int(value);
    StartupStore(". SYSOP VAR=%d%s", ScreenGeometry, kEnd);
    return false;
  }
  return false;
}
