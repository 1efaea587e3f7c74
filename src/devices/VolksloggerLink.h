// The Volkslogger's transfer layer: the port taken from the receive thread
// (VLA_SYS), the wake-up, commands, DLE-framed blocks and the database write
// (VLA_XFR), and the connection to one logger with its data (VLAPI).
#pragma once

#include <cstddef>
#include <cstdint>

#include "comm/Device.h"
#include "devices/VolksloggerDB.h"

enum VLA_ERROR {
  VLA_ERR_NOERR = 0,
  VLA_ERR_FILE = 1,
  VLA_ERR_COMM = 2,
  VLA_ERR_MEM = 3,
  VLA_ERR_CRC = 4,
  VLA_ERR_NOCHAR = 5,
  VLA_ERR_NOANSWER = 6,
  VLA_ERR_BADFLIGHTID = 7,
  VLA_ERR_USERCANCELED = 8,
  VLA_ERR_BADCOMMAND = 9,
  VLA_ERR_NODATA = 10,
  VLA_ERR_NOFLIGHTS = 11,
  VLA_ERR_APINOTOPENED = 12,
  VLA_ERR_TIMEOUT = 13,
  VLA_ERR_MISC = 14,
};

// The port of the slot: every wait on the clock of lib/Clock.h.
class VLA_SYS {
public:
  enum VLS_TXT_ID { VLS_TXT_NIL = 0 };

  VLA_ERROR serial_open_port();
  VLA_ERROR serial_close_port();
  VLA_ERROR serial_out(uint8_t outbyte);
  VLA_ERROR serial_in(uint8_t* inbyte);
  VLA_ERROR serial_empty_io_buffers();
  VLA_ERROR serial_set_baudrate(long baudrate);
  void wait_ms(long t);
  long get_timer_s();
  // The clock in milliseconds, for the bounds.
  unsigned get_timer_ms();
  bool test_user_break() { return false; }
  void progress_reset() {}
  void progress_set(VLS_TXT_ID) {}
  void show(VLS_TXT_ID) {}
  void showwait(VLS_TXT_ID) {}

  PDeviceDescriptor_t device = nullptr;
  unsigned long lLastBaudrate = 0;

private:
  bool taken_ = false;
  bool timeoutSet_ = false;
  int lastTimeout_ = 0;
};

class VLA_XFR : public VLA_SYS {
public:
  static constexpr long commandbaud = 9600;

  // Wakes the logger: true (0) once it answers with its ready sign.
  VLA_ERROR connect(int32_t waittime, int quietmode = 0);
  // The logger's answer byte (0 accepted), 0xFF when none came within 4 s.
  int sendcommand(uint8_t cmd, uint8_t param1, uint8_t param2);
  // One DLE-framed block into buffer: its data length (at most maxlen), 0
  // for an empty block, -1 for a bad CRC, -VLA_ERR_TIMEOUT when the logger
  // falls silent or sends no block end.
  long readlog(uint8_t* buffer, int32_t maxlen);
  // Writes the database image.
  VLA_ERROR dbbput(const uint8_t* dbbbuffer, int32_t dbbsize);
  VLA_ERROR readinfo(uint8_t* buffer, int32_t buffersize);
  void set_databaud(long baud);

  long databaud = 9600;
  int databaudidx = 1;

  // The bounds of the waits for a byte (ms): any byte, and the answer to
  // the database image (the logger stores it first).
  static constexpr unsigned kByteWaitMS = 10000;
  static constexpr unsigned kImageAckWaitMS = 60000;
  // Bytes beyond the buffer a block may bring before its end.
  static constexpr long kBlockSlack = 64;
};

struct VLINFO {
  unsigned sessionid = 0;
  unsigned vlserno = 0;
  int fwmajor = 0;
  int fwminor = 0;
  int fwbuild = 0;
};

class VLAPI : public VLA_XFR, public VLAPI_DATA {
public:
  ~VLAPI();
  void set_device(PDeviceDescriptor_t d) { device = d; }
  VLA_ERROR open(bool connectit, int timeout, bool quiet, long sbaudrate);
  void close(bool reset);
  VLA_ERROR stillconnect();
  VLA_ERROR read_info();
  VLA_ERROR write_db_and_declaration();
  // The image write_db_and_declaration uploads.
  static void BuildImage(VLAPI_DATA& data, uint8_t image[DBB::FrmEnd]);

  bool vlpresent = false;
  VLINFO vlinfo;
};
