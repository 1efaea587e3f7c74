// "IMI ERIXX": a flight recorder that speaks framed binary messages ("E",
// "X", a header, up to 1024 bytes of payload, a CRC-16). Its NMEA output goes
// to the generic parser. No connection handshake is built (none is
// published), so Connect fails and no declaration reaches the recorder; the
// message layer and the declaration record behind it are complete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "comm/DevBase.h"

class CDevIMI : public DevBase {
public:
  // The connection state at its start; every install begins with it.
  static void Reset(PDeviceDescriptor_t d);
  using IMIBYTE = uint8_t;
  using IMICHAR = char;
  using IMIWORD = uint16_t;
  using IMISWORD = int16_t;
  using IMIDWORD = uint32_t;
  using IMIDATETIMESEC = uint32_t;

  static constexpr IMIBYTE IMICOMM_SYNC_CHAR1 = 'E';
  static constexpr IMIBYTE IMICOMM_SYNC_CHAR2 = 'X';
  static constexpr unsigned IMICOMM_SYNC_LEN = 2;
  static constexpr unsigned IMICOMM_CRC_LEN = 2;
  static constexpr unsigned COMM_MAX_PAYLOAD_SIZE = 1024;
  static constexpr unsigned IMICOMM_CONNECT_RETRIES_COUNT = 10;
  // The frame without its payload: sync, header (10 bytes) and CRC.
  static constexpr unsigned IMICOMM_MSG_HEADER_SIZE = 12;
  static constexpr unsigned IMICOMM_MAX_MSG_SIZE = COMM_MAX_PAYLOAD_SIZE + IMICOMM_MSG_HEADER_SIZE + IMICOMM_CRC_LEN;

  enum TMsgType : IMIBYTE {
    MSG_ACK_SUCCESS = 0,
    MSG_ACK_FAILURE = 1,
    MSG_ACK_LOGGING = 2,
    MSG_ACK_NOTCONFIG = 3,
    MSG_ACK_INVSTATE = 4,
    MSG_CFG_HELLO = 16,
    MSG_CFG_BYE = 17,
    MSG_CFG_FORCESTOP = 18,
    MSG_CFG_STARTCONFIG = 19,
    MSG_CFG_DEVICEINFO = 20,
    MSG_CFG_KEEPCONFIG = 21,
    MSG_CFG_CONFIG_ID = 22,
    MSG_CFG_DEFAULTOZ = 23,
    MSG_DECLARATION = 32,
    MSG_FLIGHT_INFO = 64,
    MSG_FLIGHT_DELETEALL = 66,
  };

  // A message as the fields of its frame (little-endian on the wire, the CRC
  // high byte first).
  struct TMsg {
    IMIBYTE syncChar1, syncChar2;
    IMIWORD sn;
    IMIBYTE msgID;
    IMIBYTE parameter1;
    IMIWORD parameter2;
    IMIWORD parameter3;
    IMIWORD payloadSize;
    IMIBYTE payload[COMM_MAX_PAYLOAD_SIZE];
    IMIWORD crc16;
  };

  // The recorder's device information (64 bytes on the wire).
  struct TDeviceInfo {
    IMIBYTE device, tampered, hwVersion, swVersion, gps, sensor, flash, eeprom;
    IMIDWORD flashSize, eepromSize;
    IMISWORD sensor0Offset, sensor8kOffset;
    IMIWORD buildNumber;
    IMIBYTE reserved[42];
  };

  // A coordinate: milliminutes bits 0 to 15, degrees 16 to 23, sign bit 24
  // (south or west).
  struct TAngle {
    IMIDWORD milliminutes = 0, degrees = 0, sign = 0;
    IMIDWORD Pack() const;
  };

  // Angles in tenths of a degree (A1, A2 half-angles: 1800 a full circle),
  // radii in metres (at most 250000). Styles: 1 assigned area, 2 turn
  // point, 3 start, 4 finish.
  struct TObservationZone {
    IMIDWORD style = 0, A1 = 0, R1 = 0;
    IMIDWORD reduce = 0, move = 0, line_only = 0, A2 = 0, R2 = 0;
    IMIDWORD A12 = 0, maxAlt = 0;
    void Pack(IMIBYTE out[12]) const;
  };

  struct TWaypoint {
    TAngle lon, lat;
    IMICHAR name[12] = {};
    TObservationZone oz;
    void Pack(IMIBYTE out[32]) const;
  };

  static constexpr unsigned kDeclarationSize = 768;
  static constexpr unsigned kDeclarationWaypoints = 15;

  // The declaration (768 bytes): the header's texts (the other header
  // fields are sent as 0), the waypoint table, and a CRC sent as 0.
  struct TDeclaration {
    IMICHAR plt[30] = {}, gty[20] = {}, gid[12] = {}, cid[4] = {}, ccl[20] = {}, tskName[30] = {};
    TWaypoint wp[kDeclarationWaypoints];
    void Pack(IMIBYTE out[kDeclarationSize]) const;
  };

  // Finds frames in a byte stream.
  class CMsgParser {
  public:
    enum TState { STATE_NOT_SYNC = 0, STATE_COMM_MSG = 1 };
    void Reset();
    // The last complete valid message in the bytes, or null; a frame cut
    // between two calls is completed by the next.
    const TMsg* Parse(const IMIBYTE buffer[], IMIDWORD size);
    // size is the frame's, and its CRC matches.
    static bool Check(const IMIBYTE msg[], IMIDWORD size);

  private:
    TState _state = STATE_NOT_SYNC;
    IMIBYTE _msgBuffer[IMICOMM_MAX_MSG_SIZE] = {};
    IMIDWORD _msgBufferPos = 0;
    IMIDWORD _msgBytesLeft = 0;
    TMsg _msg{};
  };

  // Connection state, used only by the declaration (comm lock held).
  static bool _connected;
  static TDeviceInfo _info;
  static IMIWORD _serialNumber;
  static CMsgParser _parser;

  static constexpr const char* GetName() { return "IMI ERIXX"; }

  // The CRC of the frames: CRC-16/CCITT-FALSE, 0xFFFF sent as 0xAAAA.
  static IMIWORD CRC16Checksum(const void* message, unsigned bytes);
  // The frame's bytes of a message; its length.
  static unsigned Encode(const TMsg& msg, IMIBYTE out[IMICOMM_MAX_MSG_SIZE]);

  static bool Send(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[], IMIBYTE msgID,
                   const void* payload = nullptr, IMIWORD payloadSize = 0, IMIBYTE parameter1 = 0,
                   IMIWORD parameter2 = 0, IMIWORD parameter3 = 0);
  static const TMsg* Receive(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[], unsigned extraTimeout,
                             unsigned expectedPayloadSize);
  // retPayloadSize 0xFFFF takes a reply of any size.
  static const TMsg* SendRet(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[], IMIBYTE msgID,
                             const void* payload, IMIWORD payloadSize, IMIBYTE reMsgID, IMIWORD retPayloadSize,
                             IMIBYTE parameter1 = 0, IMIWORD parameter2 = 0, IMIWORD parameter3 = 0,
                             unsigned timeout = 300, int retry = 2);

  // Slot imiIdx of the waypoint table: 0 the take-off (first task point),
  // 1 to n the task points, n + 1 the landing (last task point).
  static void IMIWaypoint(const Declaration_t& decl, unsigned imiIdx, TWaypoint& wp);
  static bool DeclarationWrite(PDeviceDescriptor_t d, const Declaration_t& decl, unsigned errBufSize,
                               char errBuf[]);
  static bool Connect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool Disconnect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char errBuf[]);
};
