// The command line: "-sysop", "-help", "-profile=", "-x=" and "-y=",
// "-lcdsize=", "-dpi=", "-refdpi=", "-quant=", each looked for anywhere in
// the joined arguments.
#pragma once

// False only when "-help" was found (the help text is then on stderr).
bool ZEVAROGetOpts(const char* MyCommandLine);
