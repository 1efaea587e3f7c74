/*
 * Talks to the logger over a serial port in three layers: VLA_SYS takes over and returns the port,
 * VLA_XFR sends commands and moves CRC-checked blocks, and VLAPI runs the session. open comes
 * first, because it stops the receive thread and saves the port's settings; close puts them back.
 * vlpresent records that a connection was made, and close does nothing without it. Waiting is done
 * by polling serial_in against a millisecond clock.
 */
#include "devices/VolksloggerLink.h"

#include <cstring>

#include "comm/ComPort.h"
#include "comm/DevBase.h"
#include "lib/Clock.h"
#include "lib/Crc16.h"

namespace {

constexpr uint8_t CAN = 0x18;
constexpr uint8_t ENQ = 0x05;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t DLE = 0x10;
constexpr uint8_t STX = 0x02;
constexpr uint8_t ETX = 0x03;
constexpr uint8_t WAKE = 'R';
constexpr uint8_t READY = 'L';

constexpr long kImageSize = DBB::FrmEnd;

// The clock has passed deadline (unsigned milliseconds, across the wrap).
bool Passed(unsigned now, unsigned deadline) { return static_cast<int>(now - deadline) > 0; }

}  // namespace

// ---- the port

VLA_ERROR VLA_SYS::serial_open_port() {
  // A second open would otherwise save 9600 baud and 500 ms as the settings to restore.
  if (taken_) return VLA_ERR_NOERR;
  // The receive thread has to stop first, or it would compete for the logger's answers.
  DevBase::StopRxThread(device, 0, nullptr);
  timeoutSet_ = DevBase::SetRxTimeout(device, 500, lastTimeout_, 0, nullptr);
  lLastBaudrate = device != nullptr && device->Com != nullptr ? device->Com->SetBaudrate(9600) : 0;
  taken_ = true;
  return VLA_ERR_NOERR;
}

VLA_ERROR VLA_SYS::serial_close_port() {
  if (!taken_) return VLA_ERR_NOERR;
  // A saved rate of 0 means there is no earlier rate to go back to.
  if (device != nullptr && device->Com != nullptr && lLastBaudrate != 0) device->Com->SetBaudrate(lLastBaudrate);
  int ignored = 0;
  if (timeoutSet_) DevBase::SetRxTimeout(device, lastTimeout_, ignored, 0, nullptr);
  // Started last, so the thread runs with the restored rate and timeout.
  DevBase::StartRxThread(device, 0, nullptr);
  taken_ = false;
  return VLA_ERR_NOERR;
}

VLA_ERROR VLA_SYS::serial_out(uint8_t outbyte) {
  if (device != nullptr && device->Com != nullptr) device->Com->PutChar(outbyte);
  return VLA_ERR_NOERR;
}

VLA_ERROR VLA_SYS::serial_in(uint8_t* inbyte) {
  // A missing device or port looks like a quiet line, so callers run into their own time limits.
  const int c = device != nullptr && device->Com != nullptr ? device->Com->GetChar() : -1;
  if (c < 0) return VLA_ERR_NOCHAR;
  *inbyte = static_cast<uint8_t>(c);
  return VLA_ERR_NOERR;
}

VLA_ERROR VLA_SYS::serial_empty_io_buffers() {
  if (device != nullptr && device->Com != nullptr) device->Com->Flush();
  return VLA_ERR_NOERR;
}

VLA_ERROR VLA_SYS::serial_set_baudrate(long baudrate) {
  if (device != nullptr && device->Com != nullptr && baudrate > 0) {
    device->Com->SetBaudrate(static_cast<unsigned long>(baudrate));
  }
  return VLA_ERR_NOERR;
}

void VLA_SYS::wait_ms(long t) {
  if (t > 0) zv::SleepMS(static_cast<unsigned>(t));
}

long VLA_SYS::get_timer_s() { return static_cast<long>(MonotonicClockMS() / 1000); }

unsigned VLA_SYS::get_timer_ms() { return MonotonicClockMS(); }

// ---- transfers

VLA_ERROR VLA_XFR::connect(int32_t waittime, int) {
  serial_empty_io_buffers();
  for (int i = 0; i < 10; ++i) {
    serial_out(CAN);
    wait_ms(1);
  }
  // waittime is in seconds. The same deadline covers the wake-up and the counting of ready signs.
  const unsigned deadline = get_timer_ms() + static_cast<unsigned>(waittime) * 1000;
  VLA_ERROR result = VLA_ERR_NOERR;
  uint8_t c = 0;
  for (;;) {
    serial_out(WAKE);
    wait_ms(30);
    if (Passed(get_timer_ms(), deadline)) {
      result = VLA_ERR_NOANSWER;
      break;
    }
    if (serial_in(&c) != VLA_ERR_NOERR || c != READY) continue;
    // The ready sign came: more of them, or the line falling quiet, connect.
    int counted = 1;
    bool done = false;
    // Ends well on the fourth counted sign or when the second read of a pass finds nothing. A byte
    // taken by that second read is dropped uncounted. Any other character at the first read means
    // this is not a logger's ready sign.
    while (!done) {
      if (serial_in(&c) == VLA_ERR_NOERR) {
        if (c != READY) {
          result = VLA_ERR_NOANSWER;
          break;
        }
        if (++counted > 3) break;
      }
      if (Passed(get_timer_ms(), deadline)) {
        result = VLA_ERR_TIMEOUT;
        break;
      }
      done = serial_in(&c) != VLA_ERR_NOERR;
    }
    break;
  }
  // Lets leftover ready signs arrive and discards them, so they are not taken for the answer to
  // the next command.
  wait_ms(300);
  serial_empty_io_buffers();
  return result;
}

// Sends CANs, ENQ and a fixed frame of eight bytes with its CRC, high byte first. Returns the
// logger's answer byte, or 0xFF when none came within four seconds.
int VLA_XFR::sendcommand(uint8_t cmd, uint8_t param1, uint8_t param2) {
  wait_ms(100);
  serial_empty_io_buffers();
  for (int i = 0; i < 6; ++i) {
    serial_out(CAN);
    wait_ms(2);
  }
  serial_out(ENQ);
  wait_ms(2);
  const uint8_t frame[8] = {cmd, param1, param2, 0, 0, 0, 0, 0};
  for (uint8_t b : frame) {
    serial_out(b);
    wait_ms(2);
  }
  const uint16_t crc = crcCalc(frame, sizeof frame);
  serial_out(static_cast<uint8_t>(crc >> 8));
  wait_ms(2);
  serial_out(static_cast<uint8_t>(crc));
  wait_ms(2);

  const unsigned start = get_timer_ms();
  uint8_t answer = 0;
  for (;;) {
    const bool came = serial_in(&answer) == VLA_ERR_NOERR;
    // The clock is read after serial_in, which may itself block, so a byte that arrives too late
    // also counts as no answer.
    const bool late = get_timer_ms() - start >= 4000;
    if (came) return late ? 0xFF : answer;
    if (late) return 0xFF;
  }
}

// Undoes the DLE framing: DLE STX starts the block, DLE ETX ends it and DLE DLE is one data byte.
// Returns the number of data bytes stored, 0 for an empty block and a negative value on failure.
// Unfilled buffer bytes stay 0xFF.
long VLA_XFR::readlog(uint8_t* buffer, int32_t maxlen) {
  if (buffer == nullptr || maxlen < 0) return -VLA_ERR_MISC;
  std::memset(buffer, 0xFF, static_cast<size_t>(maxlen));
  wait_ms(300);
  bool started = false, dlePending = false, complete = false;
  uint16_t crc = 0;
  long count = 0;
  // Bytes handled (escapes aside) and the time of the last one: a logger
  // that falls silent, or streams without a block end, ends the transfer.
  long handled = 0;
  unsigned lastByte = get_timer_ms();
  while (!complete) {
    // The buffer is full and the CRC has come out at zero, so one more pass is allowed for the end
    // mark and then the loop stops without it.
    const bool lastPass = count >= maxlen && crc == 0;
    serial_out(ACK);
    uint8_t c = 0;
    if (serial_in(&c) != VLA_ERR_NOERR) {
      if (get_timer_ms() - lastByte >= kByteWaitMS) return -VLA_ERR_TIMEOUT;
      if (lastPass) break;
      continue;
    }
    lastByte = get_timer_ms();
    bool data = false;
    if (c == DLE && !dlePending) {
      dlePending = true;
    } else if (dlePending && c == DLE) {
      data = true;
      dlePending = false;
    } else if (dlePending && c == STX) {
      started = true;
      crc = 0;
      dlePending = false;
      ++handled;
    } else if (dlePending && c == ETX && started) {
      complete = true;
      dlePending = false;
    } else {
      // An ordinary byte, or one after a DLE that forms no known mark. Before the block start it
      // counts only towards the limit on handled bytes.
      data = true;
      dlePending = false;
    }
    if (data) {
      ++handled;
      if (started) {
        // Counting and the CRC go on past the end of the buffer. With eight data bytes and room
        // for eight, count reaches 10: the two CRC bytes are checked but not stored, and 8 is
        // returned.
        if (count < maxlen) buffer[count] = c;
        ++count;
        crc = Crc16Update(crc, c);
      }
    }
    if (handled > static_cast<long>(maxlen) + kBlockSlack) return -VLA_ERR_TIMEOUT;
    if (lastPass) break;
  }
  wait_ms(100);
  // Running the CRC over the data and its own two CRC bytes leaves zero for an intact block.
  if (crc != 0) return -1;
  if (count <= 2) return 0;
  // The block's own CRC bytes are no data.
  for (long i = count - 2; i < count; ++i) {
    if (i < maxlen) buffer[i] = 0xFF;
  }
  return count - 2 < maxlen ? count - 2 : maxlen;
}

VLA_ERROR VLA_XFR::readinfo(uint8_t* buffer, int32_t buffersize) {
  // An answer of 0 accepts the command; the 0xFF of a silent logger is refused here too.
  if (sendcommand(0, 0, 0) != 0) return VLA_ERR_MISC;
  const long r = readlog(buffer, buffersize);
  if (r == -VLA_ERR_TIMEOUT) return VLA_ERR_TIMEOUT;
  return r > 0 ? VLA_ERR_NOERR : VLA_ERR_NODATA;
}

// Sends the image as it is, without the DLE escapes readlog undoes, then its CRC. The logger must
// send ACK twice: before the image and after the CRC. The first is read after the byte sendcommand
// has already taken.
VLA_ERROR VLA_XFR::dbbput(const uint8_t* dbbbuffer, int32_t dbbsize) {
  serial_empty_io_buffers();
  sendcommand(7, 0, 0);
  // Waits for the logger's ACK, at most wait ms without a byte.
  auto answer = [this](unsigned wait) {
    const unsigned start = get_timer_ms();
    uint8_t c = 0;
    while (serial_in(&c) != VLA_ERR_NOERR) {
      if (get_timer_ms() - start >= wait) return VLA_ERR_TIMEOUT;
    }
    return c == ACK ? VLA_ERR_NOERR : VLA_ERR_MISC;
  };
  VLA_ERROR err = answer(kByteWaitMS);
  if (err != VLA_ERR_NOERR) return err;
  wait_ms(100);
  if (device != nullptr && device->Com != nullptr && dbbsize > 0) {
    device->Com->Write(dbbbuffer, static_cast<size_t>(dbbsize));
  }
  const uint16_t crc = crcCalc(dbbbuffer, dbbsize > 0 ? static_cast<size_t>(dbbsize) : 0);
  serial_out(static_cast<uint8_t>(crc >> 8));
  wait_ms(1);
  serial_out(static_cast<uint8_t>(crc));
  wait_ms(1);
  return answer(kImageAckWaitMS);
}

void VLA_XFR::set_databaud(long baud) {
  databaud = baud;
  switch (baud) {
    case 19200: databaudidx = 2; break;
    case 38400: databaudidx = 3; break;
    case 57600: databaudidx = 4; break;
    case 115200: databaudidx = 5; break;
    // Any unlisted rate falls back to 9600 with index 1, so the rate and its index always match.
    default:
      databaudidx = 1;
      databaud = 9600;
  }
}

// ---- the connection

VLAPI::~VLAPI() { close(true); }

VLA_ERROR VLAPI::open(bool connectit, int timeout, bool quiet, long sbaudrate) {
  VLA_ERROR err = serial_open_port();
  if (err != VLA_ERR_NOERR) return err;
  // Set after the port is taken, because serial_open_port saves the earlier rate.
  serial_set_baudrate(commandbaud);
  set_databaud(sbaudrate);
  if (connectit) {
    err = connect(timeout, quiet ? 1 : 0);
    if (err == VLA_ERR_NOERR) vlpresent = true;
  }
  if (err == VLA_ERR_COMM) serial_close_port();
  return err;
}

void VLAPI::close(bool reset) {
  if (!vlpresent) return;
  // The reset command needs the port, so it goes out before the port is handed back.
  if (reset) sendcommand(12, 0, 0);
  serial_close_port();
  vlpresent = false;
}

VLA_ERROR VLAPI::stillconnect() {
  // A short try of 4 seconds, then a longer one of 10 if that fails.
  VLA_ERROR err = connect(4, 1);
  if (err != VLA_ERR_NOERR) err = connect(10, 0);
  if (err == VLA_ERR_NOERR) vlpresent = true;
  return err;
}

VLA_ERROR VLAPI::read_info() {
  uint8_t buffer[8];
  const VLA_ERROR err = readinfo(buffer, sizeof buffer);
  if (err != VLA_ERR_NOERR) return err;
  // Two-byte numbers come high byte first: 1 and 44 give 300. The firmware byte holds two numbers
  // of four bits each: 0x42 is major 4, minor 2.
  vlinfo.sessionid = buffer[0] * 256u + buffer[1];
  vlinfo.vlserno = buffer[2] * 256u + buffer[3];
  vlinfo.fwmajor = buffer[4] >> 4;
  vlinfo.fwminor = buffer[4] & 0x0F;
  vlinfo.fwbuild = buffer[7];
  return VLA_ERR_NOERR;
}

// Closes each table before filling the next, since they share a cursor, and closes empty ones too.
// The put methods turn the texts in data to upper case, so the caller's data changes. The areas
// are copied last, when the directory is complete.
void VLAPI::BuildImage(VLAPI_DATA& data, uint8_t image[DBB::FrmEnd]) {
  DBB dbb;
  dbb.open_dbb();
  for (int i = 0; i < data.database.nwpts; ++i) {
    uint8_t record[13];
    data.database.wpts[i].put(record);
    dbb.add_ds(0, record);
  }
  dbb.close_db(0);
  for (int i = 0; i < data.database.npilots; ++i) {
    uint8_t record[16];
    data.database.pilots[i].put(record);
    dbb.add_ds(1, record);
  }
  dbb.close_db(1);
  for (int i = 0; i < data.database.nroutes; ++i) {
    uint8_t record[144];
    data.database.routes[i].put(record);
    dbb.add_ds(3, record);
  }
  dbb.close_db(3);
  data.declaration.put(&dbb);
  std::memcpy(image, dbb.block, sizeof dbb.block);
  std::memcpy(image + sizeof dbb.block, dbb.fdf, sizeof dbb.fdf);
}

VLA_ERROR VLAPI::write_db_and_declaration() {
  // Static, so the 16384 bytes stay off the stack; two calls at once would write to the same
  // buffer.
  static uint8_t image[kImageSize];
  BuildImage(*this, image);
  // The image is finished before connecting, so the upload follows the connection directly.
  const VLA_ERROR err = stillconnect();
  if (err != VLA_ERR_NOERR) return err;
  return dbbput(image, kImageSize);
}
