/*
 * Packs a task into a fixed-size binary declaration and exchanges checksummed frames with the
 * recorder over the slot's port. On the way out, IMIWaypoint fills the records, Pack lays them out
 * as bytes, Encode adds header and CRC, and Send writes the frame. On the way in, Receive feeds
 * the port's bytes to the parser until a frame is complete, and SendRet joins both directions with
 * retries. Connection flag, serial number and parser are static, so all slots share them.
 * DeclareTask reaches DeclarationWrite only if Connect returns true; Connect sends nothing and
 * returns false.
 */
#include "devices/DevIMI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "devices/DeclarePort.h"
#include "lib/Clock.h"
#include "lib/Crc16.h"
#include "lib/TextParse.h"
#include "navdb/waypoints/Waypoint.h"

bool CDevIMI::_connected = false;
CDevIMI::TDeviceInfo CDevIMI::_info{};
CDevIMI::IMIWORD CDevIMI::_serialNumber = 0;
CDevIMI::CMsgParser CDevIMI::_parser;

namespace {

using IMIBYTE = CDevIMI::IMIBYTE;
using IMIWORD = CDevIMI::IMIWORD;
using IMIDWORD = CDevIMI::IMIDWORD;

constexpr unsigned kHeaderEnd = 12;  // sync and header: the payload starts here
// Below 2^18 (262144), so a capped radius fits the 18 bits that R1 and R2 get in the packed zone.
constexpr IMIDWORD kMaxRadius = 250000;

// Low byte first, and bits above the sixteenth are dropped. Only the frame's CRC is stored the
// other way round.
void Put16(IMIBYTE* p, unsigned v) {
  p[0] = static_cast<IMIBYTE>(v);
  p[1] = static_cast<IMIBYTE>(v >> 8);
}

void Put32(IMIBYTE* p, IMIDWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<IMIBYTE>(v >> (8 * i));
}

unsigned Get16(const IMIBYTE* p) { return p[0] | (p[1] << 8); }

// Without a port or a known rate it answers 4800, so the timeout formulas never divide by 0.
unsigned BaudOf(PDeviceDescriptor_t d) {
  const unsigned long baud = d != nullptr && d->Com != nullptr ? d->Com->GetBaudrate() : 0;
  return baud != 0 ? static_cast<unsigned>(baud) : 4800;
}

// Metres as the record codes them: truncated, at most 250 km.
IMIDWORD Radius(double metres) {
  // Written as a negation so that NaN gives 0 as well.
  if (!(metres > 0)) return 0;
  return metres >= kMaxRadius ? kMaxRadius : static_cast<IMIDWORD>(metres);
}

// Whole degrees of an angle in [0, 360).
int Degrees360(double angle) {
  if (!std::isfinite(angle)) return 0;
  // The remainder by 3600 keeps a huge angle within the range of long, and as 3600 is a multiple
  // of 360 the direction is unchanged. The second step lifts negatives: -90 becomes 270.
  const long whole = static_cast<long>(std::fmod(angle, 3600.0));
  return static_cast<int>(((whole % 360) + 360) % 360);
}

// Splits a signed angle into sign, whole degrees and thousandths of a minute: -12.25 gives 1, 12
// and 15000. NaN or a size above 360 leaves the default angle.
CDevIMI::TAngle Angle(double value) {
  CDevIMI::TAngle a;
  const double size = std::fabs(value);
  if (!(size <= 360)) return a;
  a.sign = value < 0 ? 1 : 0;
  a.degrees = static_cast<IMIDWORD>(size);
  a.milliminutes = static_cast<IMIDWORD>((size - a.degrees) * 60000);
  return a;
}

// The sector or circle of a start or finish kind (0 circle, 1 line, 2 sector).
void LineKind(int kind, CDevIMI::TObservationZone& oz) {
  // A1 is half the opening angle in tenths of a degree: 1800 is 180 degrees to either side, a full
  // circle, and 450 is a 90-degree sector. Another kind leaves the zone as it was.
  if (kind == 0) oz.A1 = 1800;
  if (kind == 1) oz.line_only = 1;
  if (kind == 2) oz.A1 = 450;
}

}  // namespace

// Thousandths of a minute take bits 0 to 15 (at most 59999, so they fit), degrees bits 16 to 23,
// the sign bit 24. -12.25 degrees packs to 0x010C3A98.
CDevIMI::IMIDWORD CDevIMI::TAngle::Pack() const {
  return (milliminutes & 0xFFFF) | ((degrees & 0xFF) << 16) | ((sign & 1) << 24);
}

// The first two words are filled exactly: 3 + 11 + 18 bits, then 1 + 1 + 1 + 11 + 18. The third
// uses 26 bits and its top six stay 0. The masks keep an oversized value from spilling into its
// neighbour.
void CDevIMI::TObservationZone::Pack(IMIBYTE out[12]) const {
  Put32(out, (style & 0x7) | ((A1 & 0x7FF) << 3) | ((R1 & 0x3FFFF) << 14));
  Put32(out + 4, (reduce & 1) | ((move & 1) << 1) | ((line_only & 1) << 2) | ((A2 & 0x7FF) << 3) |
                     ((R2 & 0x3FFFF) << 14));
  Put32(out + 8, (A12 & 0xFFF) | ((maxAlt & 0x3FFF) << 12));
}

// Longitude comes before latitude. The name starts at byte 8 and has to end before byte 20, where
// the zone's 12 bytes begin.
void CDevIMI::TWaypoint::Pack(IMIBYTE out[32]) const {
  Put32(out, lon.Pack());
  Put32(out + 4, lat.Pack());
  std::memcpy(out + 8, name, sizeof name);
  oz.Pack(out + 20);
}

void CDevIMI::TDeclaration::Pack(IMIBYTE out[kDeclarationSize]) const {
  // The texts do not cover the whole record, so the gaps between them go out as zeros only because
  // of this.
  std::memset(out, 0, kDeclarationSize);
  std::memcpy(out + 16, plt, sizeof plt);
  std::memcpy(out + 84, gty, sizeof gty);
  std::memcpy(out + 104, gid, sizeof gid);
  std::memcpy(out + 116, cid, sizeof cid);
  std::memcpy(out + 120, ccl, sizeof ccl);
  std::memcpy(out + 180, tskName, sizeof tskName);
  // Waypoint records follow from byte 256 at 32 bytes each, so record 3 starts at 352.
  for (unsigned i = 0; i < kDeclarationWaypoints; ++i) wp[i].Pack(out + 256 + 32 * i);
}

// A result of 0xFFFF is replaced by 0xAAAA. Encode and Check both go through this function, so the
// two directions agree on the substitute.
CDevIMI::IMIWORD CDevIMI::CRC16Checksum(const void* message, unsigned bytes) {
  const IMIWORD crc = Crc16Update(0xFFFF, message, bytes);
  return crc == 0xFFFF ? 0xAAAA : crc;
}

// Returns the frame's length, which is what must be written, not the size of out. A payload above
// the maximum is cut, and the length field carries the cut size.
unsigned CDevIMI::Encode(const TMsg& msg, IMIBYTE out[IMICOMM_MAX_MSG_SIZE]) {
  const unsigned size = std::min<unsigned>(msg.payloadSize, COMM_MAX_PAYLOAD_SIZE);
  out[0] = msg.syncChar1;
  out[1] = msg.syncChar2;
  Put16(out + 2, msg.sn);
  out[4] = msg.msgID;
  out[5] = msg.parameter1;
  Put16(out + 6, msg.parameter2);
  Put16(out + 8, msg.parameter3);
  Put16(out + 10, size);
  std::memcpy(out + kHeaderEnd, msg.payload, size);
  // The sync characters are not covered by the CRC; it runs from the serial number to the last
  // payload byte.
  const IMIWORD crc = CRC16Checksum(out + IMICOMM_SYNC_LEN, kHeaderEnd - IMICOMM_SYNC_LEN + size);
  // High byte first, unlike the header fields: 0x1234 goes out as 0x12, 0x34.
  out[kHeaderEnd + size] = static_cast<IMIBYTE>(crc >> 8);
  out[kHeaderEnd + size + 1] = static_cast<IMIBYTE>(crc);
  return kHeaderEnd + size + IMICOMM_CRC_LEN;
}

void CDevIMI::CMsgParser::Reset() {
  _state = STATE_NOT_SYNC;
  _msgBufferPos = 0;
  _msgBytesLeft = 0;
}

// The length is checked against the frame's own length field before the CRC is read, so the CRC is
// taken from the right two bytes.
bool CDevIMI::CMsgParser::Check(const IMIBYTE msg[], IMIDWORD size) {
  if (size < kHeaderEnd + IMICOMM_CRC_LEN) return false;
  const unsigned payloadSize = Get16(msg + 10);
  if (size != payloadSize + kHeaderEnd + IMICOMM_CRC_LEN) return false;
  const unsigned received = (msg[size - 2] << 8) | msg[size - 1];
  return received == CRC16Checksum(msg + IMICOMM_SYNC_LEN, size - IMICOMM_SYNC_LEN - IMICOMM_CRC_LEN);
}

// State is kept between calls, so a frame may arrive split over several reads. If several frames
// complete in one call, the last valid one is returned. The result points into the parser's own
// message, which the next valid frame overwrites.
const CDevIMI::TMsg* CDevIMI::CMsgParser::Parse(const IMIBYTE buffer[], IMIDWORD size) {
  const TMsg* found = nullptr;
  for (IMIDWORD i = 0; i < size; ++i) {
    const IMIBYTE byte = buffer[i];
    if (_state == STATE_NOT_SYNC) {
      if (byte == IMICOMM_SYNC_CHAR1 && _msgBufferPos == 0) {
        _msgBuffer[_msgBufferPos++] = byte;
      } else if (byte == IMICOMM_SYNC_CHAR2 && _msgBufferPos == 1) {
        _msgBuffer[_msgBufferPos++] = byte;
        _state = STATE_COMM_MSG;
      } else {
        _msgBufferPos = 0;
      }
      continue;
    }
    if (_msgBufferPos < kHeaderEnd) {
      _msgBuffer[_msgBufferPos++] = byte;
      continue;
    }
    if (_msgBufferPos == kHeaderEnd) {
      // Looked at when the first byte after the header arrives. A length above the maximum cannot
      // fit the buffer, so the frame is given up and the search for sync starts over.
      const unsigned payloadSize = Get16(_msgBuffer + 10);
      if (payloadSize > COMM_MAX_PAYLOAD_SIZE) {
        Reset();
        continue;
      }
      // Payload plus two CRC bytes are due, less the one in hand: for a payload of 4, five are
      // still to come.
      _msgBytesLeft = payloadSize + 1;
      _msgBuffer[_msgBufferPos++] = byte;
      continue;
    }
    --_msgBytesLeft;
    if (_msgBufferPos < IMICOMM_MAX_MSG_SIZE) _msgBuffer[_msgBufferPos++] = byte;
    if (_msgBytesLeft > 0) continue;
    // Complete: copied out, as the next frame may follow in the same bytes.
    if (_msgBufferPos > 13 && _msgBuffer[0] == IMICOMM_SYNC_CHAR1 && _msgBuffer[1] == IMICOMM_SYNC_CHAR2 &&
        Check(_msgBuffer, _msgBufferPos)) {
      const IMIBYTE* m = _msgBuffer;
      _msg.syncChar1 = m[0];
      _msg.syncChar2 = m[1];
      _msg.sn = static_cast<IMIWORD>(Get16(m + 2));
      _msg.msgID = m[4];
      _msg.parameter1 = m[5];
      _msg.parameter2 = static_cast<IMIWORD>(Get16(m + 6));
      _msg.parameter3 = static_cast<IMIWORD>(Get16(m + 8));
      _msg.payloadSize = static_cast<IMIWORD>(Get16(m + 10));
      // The length was limited when the header was complete, so the copy stays within the payload
      // buffer.
      std::memcpy(_msg.payload, m + kHeaderEnd, _msg.payloadSize);
      _msg.crc16 = static_cast<IMIWORD>((m[_msgBufferPos - 2] << 8) | m[_msgBufferPos - 1]);
      found = &_msg;
    }
    // Valid or not, the frame is finished; a corrupt one is dropped without notice and the caller
    // just keeps waiting.
    Reset();
  }
  return found;
}

bool CDevIMI::Send(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[], IMIBYTE msgID, const void* payload,
                   IMIWORD payloadSize, IMIBYTE parameter1, IMIWORD parameter2, IMIWORD parameter3) {
  // A null payload is refused even when its size is 0, so a message without content still needs a
  // valid pointer.
  if (payload == nullptr || payloadSize > COMM_MAX_PAYLOAD_SIZE) return false;
  // One message shared by all calls, cleared each time; two threads must not send at once.
  static TMsg msg;
  std::memset(&msg, 0, sizeof msg);
  msg.syncChar1 = IMICOMM_SYNC_CHAR1;
  msg.syncChar2 = IMICOMM_SYNC_CHAR2;
  msg.sn = _serialNumber;
  msg.msgID = msgID;
  msg.parameter1 = parameter1;
  msg.parameter2 = parameter2;
  msg.parameter3 = parameter3;
  msg.payloadSize = payloadSize;
  std::memcpy(msg.payload, payload, payloadSize);
  IMIBYTE frame[IMICOMM_MAX_MSG_SIZE];
  const unsigned length = Encode(msg, frame);
  if (!ComWrite(d, frame, length, errBufSize, errBuf)) return false;
  // Waits until the frame went out: discarding the output would cut it.
  d->Com->Purge();
  return true;
}

// Waits for one frame and returns it, or null on timeout. The port's read timeout is changed for
// the wait and put back afterwards; if that fails, a received message is discarded too.
const CDevIMI::TMsg* CDevIMI::Receive(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[],
                                      unsigned extraTimeout, unsigned expectedPayloadSize) {
  const unsigned size = std::min(expectedPayloadSize, COMM_MAX_PAYLOAD_SIZE);
  // Milliseconds at ten bits per byte, with 14 bytes added to the payload: an empty reply at 4800
  // baud gets 140000 / 4800 = 29 ms on top of extraTimeout.
  const unsigned timeout = extraTimeout + ((size + 4) * 10000 + 100000) / BaudOf(d);
  int saved = 0;
  if (!SetRxTimeout(d, static_cast<int>(timeout), saved, errBufSize, errBuf)) return nullptr;

  const TMsg* msg = nullptr;
  const unsigned start = MonotonicClockMS();
  while (MonotonicClockMS() - start <= timeout) {
    IMIBYTE buffer[64];
    const size_t n = d->Com->Read(buffer, sizeof buffer);
    msg = _parser.Parse(buffer, static_cast<IMIDWORD>(n));
    if (msg == nullptr) continue;
    // These two answers end the wait at once but count as no reply, so SendRet goes on to its next
    // attempt.
    if (msg->msgID == MSG_ACK_NOTCONFIG || msg->msgID == MSG_CFG_KEEPCONFIG) msg = nullptr;
    break;
  }
  int ignored = 0;
  if (!SetRxTimeout(d, saved, ignored, errBufSize, errBuf)) return nullptr;
  return msg;
}

// Makes up to retry attempts, a failed send counting as one, and returns the first reply with the
// wanted ID and payload size. The reply lives in the shared parser, so use it before receiving
// again.
const CDevIMI::TMsg* CDevIMI::SendRet(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[], IMIBYTE msgID,
                                      const void* payload, IMIWORD payloadSize, IMIBYTE reMsgID,
                                      IMIWORD retPayloadSize, IMIBYTE parameter1, IMIWORD parameter2,
                                      IMIWORD parameter3, unsigned timeout, int retry) {
  // The time for the outgoing frame is added as well, by the same formula as in Receive.
  const unsigned extra = timeout + ((payloadSize + 4u) * 10000 + 100000) / BaudOf(d);
  for (int attempt = 0; attempt < retry; ++attempt) {
    if (!Send(d, errBufSize, errBuf, msgID, payload, payloadSize, parameter1, parameter2, parameter3)) continue;
    const TMsg* reply = Receive(d, errBufSize, errBuf, extra, retPayloadSize);
    if (reply != nullptr && reply->msgID == reMsgID &&
        (retPayloadSize == 0xFFFF || reply->payloadSize == retPayloadSize)) {
      return reply;
    }
  }
  return nullptr;
}

// Fills one record from the task. For three points there are five records: 0 and 1 hold the first
// point, 2 the second, 3 and 4 the third. Zones go only into records 1 to 3. An empty task, an
// index past the last record or a missing waypoint leaves the record at its defaults or without a
// zone.
void CDevIMI::IMIWaypoint(const Declaration_t& decl, unsigned imiIdx, TWaypoint& wp) {
  wp = TWaypoint{};
  const unsigned n = decl.num_waypoints > 0 ? static_cast<unsigned>(decl.num_waypoints) : 0;
  if (n == 0 || imiIdx > n + 1) return;
  // Slot 0 and slot n + 1 take the first and the last task point.
  const unsigned point = imiIdx == 0 ? 0 : imiIdx > n ? n - 1 : imiIdx - 1;
  const WAYPOINT* w = decl.waypoint[point];
  if (w == nullptr) return;
  TCHAR2usascii(w->Name, wp.name, 12);
  wp.lat = Angle(w->Latitude);
  wp.lon = Angle(w->Longitude);
  if (imiIdx == 0 || imiIdx == n + 1) return;  // take-off and landing have no zone

  const DeclarationZones& z = decl.zones;
  TObservationZone& oz = wp.oz;
  // The style tells the zone's role: 3 start, 4 finish, 1 assigned area, 2 other turn point. The
  // start is tested first, so it wins in a task of one point.
  if (imiIdx == 1) {
    oz.style = 3;
    LineKind(z.StartLine, oz);
    oz.R1 = Radius(z.StartRadius);
  } else if (imiIdx == n) {
    oz.style = 4;
    LineKind(z.FinishLine, oz);
    oz.R1 = Radius(z.FinishRadius);
  } else if (z.AATEnabled) {
    const DeclarationPoint& p = decl.point[point];
    oz.style = 1;
    if (p.AATType == 0) {
      oz.A1 = 1800;
      oz.R1 = Radius(p.AATCircleRadius);
    } else if (p.AATType == 1) {
      // Half the sector's width in tenths of a degree, hence times 5. From 350 to 20 degrees the
      // width is 30, so A1 is 150.
      oz.A1 = (Degrees360(p.AATFinishRadial + 360 - p.AATStartRadial) * 5) & 0x7FF;
      const int start = std::isfinite(p.AATStartRadial) ? static_cast<int>(std::fmod(10 * p.AATStartRadial, 3600.0)) : 0;
      // The sector's middle turned by 180 degrees, in tenths within 0 to 3599. For 350 to 20
      // degrees: 3500 + 150 + 1800 = 5450, which wraps to 1850, opposite the middle at 5 degrees.
      oz.A12 = static_cast<IMIDWORD>(((start + static_cast<int>(oz.A1) + 1800) % 3600 + 3600) % 3600);
      oz.R1 = Radius(p.AATSectorRadius);
    }
  } else {
    oz.style = 2;
    if (z.SectorType == 0) {
      oz.A1 = 1800;
      oz.R1 = Radius(z.SectorRadius);
    } else if (z.SectorType == 1) {
      oz.A1 = 450;
      oz.R1 = Radius(z.SectorRadius);
    } else if (z.SectorType == 2) {
      // Two shapes at once: a 90-degree sector out to 10 km and a full circle of 500 m. The task's
      // own sector radius is not used here.
      oz.A1 = 450;
      oz.R1 = 10000;
      oz.A2 = 1800;
      oz.R2 = 500;
    }
  }
}

bool CDevIMI::DeclarationWrite(PDeviceDescriptor_t d, const Declaration_t& decl, unsigned errBufSize,
                               char errBuf[]) {
  if (!_connected) {
    DeclareError(1411, errBufSize, errBuf);
    return false;
  }
  TDeclaration declaration;
  TCHAR2usascii(decl.PilotName, declaration.plt, sizeof declaration.plt);
  TCHAR2usascii(decl.AircraftType, declaration.gty, sizeof declaration.gty);
  TCHAR2usascii(decl.AircraftRego, declaration.gid, sizeof declaration.gid);
  TCHAR2usascii(decl.CompetitionID, declaration.cid, sizeof declaration.cid);
  TCHAR2usascii(decl.CompetitionClass, declaration.ccl, sizeof declaration.ccl);
  TCHAR2usascii(decl.zones.TaskName, declaration.tskName, sizeof declaration.tskName);
  // Two records are held back for take-off and landing, so the loop below, which fills n + 2 of
  // them, stays within the array.
  const unsigned n = std::min<unsigned>(decl.num_waypoints > 0 ? decl.num_waypoints : 0, kDeclarationWaypoints - 2);
  for (unsigned i = 0; i <= n + 1; ++i) IMIWaypoint(decl, i, declaration.wp[i]);

  IMIBYTE bytes[kDeclarationSize];
  declaration.Pack(bytes);
  // Success is an acknowledgement with an empty payload; there are four attempts, each with 500 ms
  // added to the computed transfer times.
  const TMsg* reply = SendRet(d, errBufSize, errBuf, MSG_DECLARATION, bytes, kDeclarationSize, MSG_ACK_SUCCESS, 0,
                              255, 0, 0, 500, 4);
  // A more specific message already in the buffer is kept.
  if (reply == nullptr && errBuf != nullptr && errBufSize > 0 && errBuf[0] == '\0') {
    DeclareError(1415, errBufSize, errBuf);
  }
  return reply != nullptr;
}

bool CDevIMI::Connect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  if (_connected) return false;
  _info = TDeviceInfo{};
  _serialNumber = 0;
  _parser.Reset();
  // No handshake is published: nothing is sent, the recorder stays
  // unconnected.
  if (errBuf != nullptr && errBufSize > 0 && errBuf[0] == '\0') {
    DeclareError(1414, errBufSize, errBuf);
  } else {
    BaudOf(d);
  }
  return false;
}

bool CDevIMI::Disconnect(PDeviceDescriptor_t, unsigned, char[]) { return false; }

bool CDevIMI::DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char errBuf[]) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  // Checked before the port is touched, so a task outside 2 to 13 points does not interrupt
  // reception.
  if (!CheckWPCount(*decl, 2, 13, errBufSize, errBuf)) return false;
  DeclarePort port(d);
  if (!port.Stop(errBufSize, errBuf)) return false;
  if (!port.SetTimeout(2000, errBufSize, errBuf)) return false;  // the port is given back on the way out

  ShowProgress(decl_enable);
  if (Connect(d, errBufSize, errBuf)) {
    ShowProgress(decl_send);
    DeclarationWrite(d, *decl, errBufSize, errBuf);
  }
  ShowProgress(decl_disable);
  // No error buffer is passed, so the message already in errBuf survives.
  port.Restore(0, nullptr);
  return false;
}

// The state is shared, so resetting one slot resets it for all.
void CDevIMI::Reset(PDeviceDescriptor_t) {
  _connected = false;
  _info = TDeviceInfo{};
  _serialNumber = 0;
  _parser.Reset();
}

// No ParseNMEA is set, so "$" lines are left to the slot's generic parser.
extern const DeviceDriver_t IMIDriver = {
    .Name = "IMI ERIXX",
    .Flags = dfGPS | dfLogger | dfBaroAlt,
    .ResetState = CDevIMI::Reset,
    .Ops =
        {
            .Declare = CDevIMI::DeclareTask,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
