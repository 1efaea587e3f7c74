// "LX Nano 3": the LX sentences of "LX", and the task declaration as IGC
// header and task lines, one "$PLXVC" sentence per line, each confirmed by
// the logger.
#pragma once

#include <string>
#include <vector>

#include "devices/DevLX.h"

struct _WAYPOINT_INFO;

class DevLXNanoIII : public DevLX {
public:
  static constexpr const char* GetName() { return "LX Nano 3"; }

  class Decl {
  public:
    enum WpType { tp_undef = 0, tp_regular = 1, tp_landing = 2, tp_takeoff = 3 };
    // A point line: "C", degrees and thousandths of minutes of latitude and
    // longitude with their hemispheres, the name; without a waypoint 0, 0
    // and the kind's name.
    static std::string WpFormat(const _WAYPOINT_INFO* wp, WpType type);
  };
  // The competition-class record of the older loggers; not sent.
  class Class {
  public:
    void SetName(const char* text);
    char name[9] = {};
  };

  // The N + 8 lines of a declaration of N waypoints, line 1 first.
  static std::vector<std::string> DeclarationRows(const Declaration_t& decl);

  static bool DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char* errBuf);
  // "$", the text in printable ASCII, "*hh\r\n", each byte written alone.
  static bool SendNmea(PDeviceDescriptor_t d, const char* text, unsigned errBufSize, char errBuf[]);
  // One declaration line and the logger's confirmation of its number.
  static bool SendDecl(PDeviceDescriptor_t d, unsigned row, unsigned n_rows, const char* content,
                       unsigned errBufSize, char errBuf[]);
  static bool Wide2LxAscii(const char* input, int outSize, char* output);

private:
};
