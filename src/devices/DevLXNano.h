// "LX Colibri/Nano": the LX sentences of "LX", and the task declaration in
// the logger's byte-oriented command mode (a 350-byte declaration record and
// a 10-byte competition-class record, each with a CRC-8 and acknowledged).
#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/DevLX.h"

struct _WAYPOINT_INFO;

class DevLXNano : public DevLX {
public:
  static constexpr const char* GetName() { return "LX Colibri/Nano"; }

  // Protocol bytes.
  static constexpr uint8_t PKT_SYN = 0x16;
  static constexpr uint8_t PKT_STX = 0x02;
  static constexpr uint8_t PKT_ACK = 0x06;
  static constexpr uint8_t PKT_PCWRITE = 0xCA;
  static constexpr uint8_t PKT_CCWRITE = 0xD0;

  // The declaration record as the logger stores it.
  class Decl {
  public:
    enum WpType { tp_undef = 0, tp_regular = 1, tp_landing = 2, tp_takeoff = 3 };
    // Text slots: 0 to 11 the task points' names, the flight's texts below.
    enum StrId { fl_pilot = -1, fl_glider = -2, fl_reg_num = -3, fl_cmp_num = -4, fl_observer = -5, fl_gps = -6 };
    static constexpr int kTaskPoints = 12;
    static constexpr size_t kSize = 350;

    void SetString(StrId id, const char* text);
    // Task point idx of the kind, at the waypoint's position and with its
    // name; without a waypoint at 0, 0, named by its kind.
    void SetWaypoint(const _WAYPOINT_INFO* wp, WpType type, int idx);
    // The wire form, big-endian and unpadded, CRC last: kSize bytes.
    size_t ToStream(uint8_t* buffer) const;

    // Flight information.
    uint8_t flag = 0;
    uint16_t oo_id = 0;
    char pilot[19] = {};
    char glider[12] = {};
    char reg_num[8] = {};
    char cmp_num[4] = {};
    uint8_t cmp_cls = 0;
    char observer[10] = {};
    uint8_t gpsdatum = 0;
    uint8_t fix_accuracy = 0;
    char gps[60] = {};
    // Task.
    uint8_t task_flag = 0;
    int32_t input_time = 0;
    uint8_t di = 0, mi = 0, yi = 0;
    uint8_t fd = 0, fm = 0, fy = 0;
    int16_t taskid = 0;
    int8_t num_of_tp = 0;
    uint8_t tpt[kTaskPoints] = {};
    int32_t lon[kTaskPoints] = {};  // thousandths of a minute, east positive
    int32_t lat[kTaskPoints] = {};  // north positive
    char name[kTaskPoints][9] = {};
  };

  // The competition-class record: a name of 8 characters and its CRC-8.
  class Class {
  public:
    static constexpr size_t kSize = 10;
    void SetName(const char* text);
    size_t ToStream(uint8_t* buffer) const;
    char name[9] = {};
  };

  // CRC-8, polynomial 0x69, most significant bit first, from crc.
  static uint8_t CalcCrc(uint8_t crc, const uint8_t* data, size_t length);
  // The text in printable ASCII: copied (at most outSize - 1 bytes, whole
  // characters), every byte outside 32 to 126 replaced by "?". false for an
  // outSize of 0.
  static bool Wide2LxAscii(const char* input, int outSize, char* output);

  static bool FillFlight(const Declaration_t& decl, Decl& lxDecl, unsigned errBufSize, char errBuf[]);
  static bool FillTask(const Declaration_t& decl, Decl& lxDecl, unsigned errBufSize, char errBuf[]);
  static bool StartCMDMode(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool StartNMEAMode(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool WriteDecl(PDeviceDescriptor_t d, const Decl& lxDecl, unsigned errBufSize, char errBuf[]);
  static bool WriteClass(PDeviceDescriptor_t d, const Class& lxClass, unsigned errBufSize, char errBuf[]);

  static bool DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char* errBuf);

protected:
  // The record and the class record of a declaration; false (with the text)
  // when it cannot be declared.
  static bool FillRecords(const Declaration_t* decl, Decl& lxDecl, Class& lxClass, unsigned errBufSize,
                          char errBuf[]);
  // Command mode, records, NMEA mode; the MiniMap's display first connects
  // the line through and the logger's rate is searched.
  static bool Declare(PDeviceDescriptor_t d, const Declaration_t* decl, bool miniMap, unsigned errBufSize,
                      char errBuf[]);
};
