/*
 * Turns the joined command line into start-up settings held in globals. ZEVAROGetOpts asks for
 * each option by name; for a number, NumericOption converts the text that OptionValue cuts out of
 * the line, and ZEVAROGetOpts checks the range before it stores anything. A number out of range
 * leaves its global as it was and, except for the screen size, is logged. Options may come in any
 * order.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "lib/UTF8.h"
#include "ui/SysOpMode.h"

namespace {

const char kHelp[] =
    "\n **************** ZEVARO command line help ******************\n"
    " -help\n"
    " -profile=filename\n"
    "          load filename as StartProfileFile\n"
    " -x=n -y=n\n"
    "          use specified screen resolution, example -x=480 -y=272\n"
    " -lcdsize=n\n"
    "          assume monitor size is n inches. The value must be multiplied by 10\n"
    "          and must be integer. Example for 4.5 inches, use -lcdsize=45 \n"
    " -dpi=n\n"
    "          assume screen density has n dpi , example -dpi=144\n"
    "          This value ovverrides -lcdsize\n"
    " -refdpi=n\n"
    "          set reference DPI, default to 80.\n"
    " -quant=n\n"
    "          force terrain quantization=n\n"
    " -sysop\n"
    "          start with sysop mode active\n"
    "\n";

// The value of the first occurrence of option: after a double quote up to
// the next one (or the end), else up to the first blank. False when the
// option is absent or its value empty.
bool OptionValue(const char* line, const char* option, std::string& value) {
  // The dash is part of the option searched for, which keeps -dpi= from matching inside -refdpi=.
  // In the line -profile="my file.prf" -x=480 the values are my file.prf and 480.
  const char* p = std::strstr(line, option);
  if (p == nullptr) return false;
  p += std::strlen(option);
  const char* end;
  if (*p == '"') {
    ++p;
    end = std::strchr(p, '"');
  } else {
    end = std::strchr(p, ' ');
  }
  value.assign(p, end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p));
  return !value.empty();
}

// A number of at most 9 characters; what is no number reads as 0.
bool NumericOption(const char* line, const char* option, int& number) {
  std::string value;
  if (!OptionValue(line, option, value)) return false;
  // Nine characters give at most 999999999, which fits an int, so atoi cannot overflow.
  number = std::atoi(value.substr(0, 9).c_str());
  return true;
}

}  // namespace

bool ZEVAROGetOpts(const char* MyCommandLine) {
  CommandResolution = false;
  if (MyCommandLine == nullptr) return true;

  if (std::strstr(MyCommandLine, "-sysop") != nullptr) SysOpMode = true;
  // Help ends the parsing here: of the other options only -sysop has taken effect by then.
  if (std::strstr(MyCommandLine, "-help") != nullptr) {
    std::fputs(kHelp, stderr);
    return false;
  }

  std::string profile;
  // A name of one character is ignored, and startProfileFile keeps its value.
  if (OptionValue(MyCommandLine, "-profile=", profile) && profile.size() >= 2) {
    CopyTruncateString(startProfileFile, profile.c_str());
  }

  // Without -y= the height stays 0 and fails the lower limit of 100, so -x= alone changes nothing.
  // With -x=480 -y=272 both sizes are set and CommandResolution becomes true.
  int x = 0, y = 0;
  const bool haveX = NumericOption(MyCommandLine, "-x=", x);
  NumericOption(MyCommandLine, "-y=", y);
  if (haveX && x >= 100 && x <= 5000 && y >= 100 && y <= 5000) {
    ScreenSizeX = x;
    ScreenSizeY = y;
    CommandResolution = true;
    StartupStore(". CommandLine ScreenSize x=%d y=%d", x, y);
  }

  // n has no value until NumericOption returns true, so it may be read only inside the branches
  // below.
  int n;
  if (NumericOption(MyCommandLine, "-lcdsize=", n)) {
    // The number is in tenths of an inch: 45 means 4.5 inches, and the limits are 2 and 24 inches.
    if (n >= 20 && n <= 240) {
      StartupStore(". CommandLine monitor size=%d inches", n);
      LcdSize = static_cast<unsigned short>(n);
    } else {
      StartupStore(". CommandLine monitor size=%d is out of range", n);
    }
  }
  if (NumericOption(MyCommandLine, "-dpi=", n)) {
    if (n >= 40 && n <= 2000) {
      StartupStore(". CommandLine dpi=%d inches", n);
      DpiSize = n;
    } else {
      StartupStore(". CommandLine dpi=%d is out of range", n);
    }
  }
  if (NumericOption(MyCommandLine, "-refdpi=", n)) {
    if (n >= 10 && n <= 500) {
      StartupStore(". CommandLine refdpi=%d inches", n);
      ReferenceDpi = n;
    } else {
      StartupStore(". CommandLine refdpi=%d is out of range", n);
    }
  }
  if (NumericOption(MyCommandLine, "-quant=", n)) {
    if (n >= 1 && n <= 16) {
      StartupStore(". CommandLine terrain quantization=%d ", n);
      CommandQuantization = static_cast<unsigned>(n);
    } else {
      StartupStore(". CommandLine quant=%d is out of range 1-16", n);
    }
  }
  return true;
}
