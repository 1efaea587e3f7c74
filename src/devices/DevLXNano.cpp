/*
 * Turns a declaration into two binary records and carries them to the logger in its command mode.
 * FillRecords builds both records first, so a task that cannot be declared never disturbs the
 * line. Declare then stops the receive thread, wakes the logger with SYN bytes, sends the
 * declaration and after its acknowledgement the class, and returns the logger to NMEA mode. Once
 * the thread is stopped, each way out starts it again. The MiniMap uses the same path with its
 * display switched through and the baud rate searched for.
 */
#include "devices/DevLXNano.h"

#include <cmath>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DeviceSend.h"
#include "core/RuntimeLog.h"
#include "lib/Clock.h"
#include "lib/TextParse.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The logger's answers come within 2 s.
constexpr int kRxTimeoutMS = 2000;

// Writes by shifting, so the bytes come out high byte first on any host, and moves the caller's
// pointer on past them.
void PutBE16(uint8_t*& p, uint16_t v) {
  *p++ = static_cast<uint8_t>(v >> 8);
  *p++ = static_cast<uint8_t>(v);
}

void PutBE32(uint8_t*& p, uint32_t v) {
  // Shifts of 24, 16, 8 and 0 take the bytes from the highest down. Callers cast signed values to
  // unsigned first, which keeps the two's complement bits of a western longitude or southern
  // latitude.
  for (int shift = 24; shift >= 0; shift -= 8) *p++ = static_cast<uint8_t>(v >> shift);
}

void PutBytes(uint8_t*& p, const void* data, size_t size) {
  std::memcpy(p, data, size);
  p += size;
}

// Thousandths of a minute, rounded: a position read from a file in
// thousandths of a minute comes back as it was.
int32_t MinuteThousandths(double degrees) {
  // Written as a negated test so that NaN, which fails any comparison, also gives 0. The limit
  // keeps the product within 21,600,000, well inside an int32_t.
  if (!(std::fabs(degrees) <= 360.0)) return 0;
  // 47.5 degrees becomes 2,850,000.
  return static_cast<int32_t>(std::lround(degrees * 60000.0));
}

}  // namespace

// ---- records

uint8_t DevLXNano::CalcCrc(uint8_t crc, const uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    uint8_t d = data[i];
    for (int bit = 0; bit < 8; ++bit) {
      // The top bit of the checksum combined with the top bit of the data decides whether the
      // polynomial is applied; shifting d brings up the next data bit. From 0xFF with a data byte
      // of 0, the first step shifts to 0xFE and then gives 0x97.
      const bool top = ((crc ^ d) & 0x80) != 0;
      crc = static_cast<uint8_t>(crc << 1);
      if (top) crc ^= 0x69;
      d = static_cast<uint8_t>(d << 1);
    }
  }
  return crc;
}

bool DevLXNano::Wide2LxAscii(const char* input, int outSize, char* output) {
  if (outSize <= 0 || output == nullptr) return false;
  // A null text counts as empty, so callers may pass a missing name.
  TCHAR2usascii(input ? input : "", output, outSize);
  for (char* p = output; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The byte is replaced and not removed, so the text keeps its length. The unsigned copy makes
    // bytes from 128 up compare as large numbers and not as negative ones.
    if (c < 32 || c > 126) *p = '?';
  }
  return true;
}

void DevLXNano::Decl::SetString(StrId id, const char* text) {
  char* field = nullptr;
  size_t size = 0;
  switch (id) {
    case fl_pilot: field = pilot, size = sizeof(pilot); break;
    case fl_glider: field = glider, size = sizeof(glider); break;
    case fl_reg_num: field = reg_num, size = sizeof(reg_num); break;
    case fl_cmp_num: field = cmp_num, size = sizeof(cmp_num); break;
    case fl_observer: field = observer, size = sizeof(observer); break;
    case fl_gps: field = gps, size = sizeof(gps); break;
    default:
      // Zero and above are task point numbers, below zero are the flight's texts; an id that is
      // neither is ignored.
      if (id < 0 || id >= kTaskPoints) return;
      field = name[id];
      size = sizeof(name[id]);
  }
  // The whole field goes on the wire and into the CRC, so the bytes behind a shorter text must be
  // zero and not left from an earlier one. The terminating zero takes a place too: the 19 bytes
  // for the pilot hold 18 characters.
  std::memset(field, 0, size);
  Wide2LxAscii(text, static_cast<int>(size), field);
}

void DevLXNano::Decl::SetWaypoint(const _WAYPOINT_INFO* wp, WpType type, int idx) {
  // An index outside the 12 slots is ignored without a report; FillTask's limit on the count keeps
  // its own indices inside.
  if (idx < 0 || idx >= kTaskPoints) return;
  tpt[idx] = static_cast<uint8_t>(type);
  if (wp != nullptr) {
    lon[idx] = MinuteThousandths(wp->Longitude);
    lat[idx] = MinuteThousandths(wp->Latitude);
    SetString(static_cast<StrId>(idx), wp->Name);
    return;
  }
  lon[idx] = 0;
  lat[idx] = 0;
  static const char* const names[] = {"", "WP", "LANDING", "TAKEOFF"};
  // The range test guards the table of names against a kind outside it, which gets an empty name.
  SetString(static_cast<StrId>(idx), type >= tp_undef && type <= tp_takeoff ? names[type] : "");
}

// Writes field by field, because the object in memory may hold padding and has the host's byte
// order. The buffer must have room for kSize bytes. The order and widths are the record's format:
// the fields add up to 349 bytes and the CRC over them is the 350th, so a changed array size must
// be matched in kSize.
size_t DevLXNano::Decl::ToStream(uint8_t* buffer) const {
  uint8_t* p = buffer;
  *p++ = flag;
  PutBE16(p, oo_id);
  PutBytes(p, pilot, sizeof(pilot));
  PutBytes(p, glider, sizeof(glider));
  PutBytes(p, reg_num, sizeof(reg_num));
  PutBytes(p, cmp_num, sizeof(cmp_num));
  *p++ = cmp_cls;
  PutBytes(p, observer, sizeof(observer));
  *p++ = gpsdatum;
  *p++ = fix_accuracy;
  PutBytes(p, gps, sizeof(gps));
  *p++ = task_flag;
  PutBE32(p, static_cast<uint32_t>(input_time));
  for (uint8_t v : {di, mi, yi, fd, fm, fy}) *p++ = v;
  PutBE16(p, static_cast<uint16_t>(taskid));
  *p++ = static_cast<uint8_t>(num_of_tp);
  PutBytes(p, tpt, sizeof(tpt));
  // All 12 longitudes come first, then all 12 latitudes, 48 bytes each; unused slots are sent as
  // zeros.
  for (int32_t v : lon) PutBE32(p, static_cast<uint32_t>(v));
  for (int32_t v : lat) PutBE32(p, static_cast<uint32_t>(v));
  PutBytes(p, name, sizeof(name));
  *p = CalcCrc(0xFF, buffer, kSize - 1);
  return kSize;
}

void DevLXNano::Class::SetName(const char* text) {
  std::memset(name, 0, sizeof(name));
  Wide2LxAscii(text, sizeof(name), name);
}

size_t DevLXNano::Class::ToStream(uint8_t* buffer) const {
  std::memcpy(buffer, name, sizeof(name));
  // The CRC covers the 9 name bytes, including the zeros behind a short name, and starts from 0xFF
  // as in the declaration record.
  buffer[sizeof(name)] = CalcCrc(0xFF, buffer, sizeof(name));
  return kSize;
}

// Sets the four texts the declaration carries; observer and GPS keep the zeros of a new record. It
// has no failing case.
bool DevLXNano::FillFlight(const Declaration_t& decl, Decl& lxDecl, unsigned, char[]) {
  lxDecl.SetString(Decl::fl_pilot, decl.PilotName);
  lxDecl.SetString(Decl::fl_glider, decl.AircraftType);
  lxDecl.SetString(Decl::fl_reg_num, decl.AircraftRego);
  lxDecl.SetString(Decl::fl_cmp_num, decl.CompetitionID);
  return true;
}

bool DevLXNano::FillTask(const Declaration_t& decl, Decl& lxDecl, unsigned errBufSize, char errBuf[]) {
  // Ten waypoints is the most that fits: takeoff and landing take two more of the 12 slots. At
  // least two are needed for a start and a finish.
  if (!CheckWPCount(decl, 2, 10, errBufSize, errBuf)) return false;
  const int n = decl.num_waypoints;
  const DeclarationTime t = DeclarationTimeOrNow(decl);
  // The same day serves as the date of input and the date of flight. The year is cut to two
  // digits, 2024 becoming 24.
  lxDecl.di = lxDecl.fd = static_cast<uint8_t>(t.Day);
  lxDecl.mi = lxDecl.fm = static_cast<uint8_t>(t.Month);
  lxDecl.yi = lxDecl.fy = static_cast<uint8_t>(t.Year % 100);
  lxDecl.input_time = 0;
  lxDecl.taskid = 1;
  // Start and finish are not counted as turn points: 5 waypoints give 3.
  lxDecl.num_of_tp = static_cast<int8_t>(n - 2);
  // With 5 waypoints, slot 0 is the takeoff, 1 to 5 the task and 6 the landing; slots 7 to 11 stay
  // tp_undef.
  for (int i = 0; i < n; ++i) lxDecl.SetWaypoint(decl.waypoint[i], Decl::tp_regular, i + 1);
  // Takeoff and landing: home, else named points at 0, 0.
  lxDecl.SetWaypoint(decl.home, Decl::tp_takeoff, 0);
  lxDecl.SetWaypoint(decl.home, Decl::tp_landing, n + 1);
  return true;
}

bool DevLXNano::FillRecords(const Declaration_t* decl, Decl& lxDecl, Class& lxClass, unsigned errBufSize,
                            char errBuf[]) {
  if (decl == nullptr) return false;
  if (!FillFlight(*decl, lxDecl, errBufSize, errBuf) || !FillTask(*decl, lxDecl, errBufSize, errBuf)) return false;
  lxDecl.cmp_cls = 7;
  lxClass.SetName(decl->CompetitionClass);
  return true;
}

// ---- the exchange

bool DevLXNano::StartCMDMode(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  // Only the third answer counts: the first SYNs wake the logger.
  for (int i = 0; i < 2; ++i) {
    // The result is dropped and no error buffer is passed, so a logger that is still waking up
    // leaves no error text.
    if (ComWrite(d, PKT_SYN, 0, nullptr)) ComExpect(d, PKT_ACK, 512, nullptr, 0, nullptr);
  }
  return ComWrite(d, PKT_SYN, errBufSize, errBuf) && ComExpect(d, PKT_ACK, 512, nullptr, errBufSize, errBuf);
}

// Ends command mode with three SYNs whose answers do not matter. It reports no failure, so Declare
// can call it after a failed exchange as well.
bool DevLXNano::StartNMEAMode(PDeviceDescriptor_t d, unsigned, char[]) {
  for (int i = 0; i < 3; ++i) {
    if (ComWrite(d, PKT_SYN, 0, nullptr)) ComExpect(d, PKT_ACK, 10, nullptr, 0, nullptr);
  }
  return true;
}

bool DevLXNano::WriteDecl(PDeviceDescriptor_t d, const Decl& lxDecl, unsigned errBufSize, char errBuf[]) {
  uint8_t record[Decl::kSize];
  const size_t size = lxDecl.ToStream(record);
  // The chain stops at the first step that fails. The logger answers once, after the complete
  // record, so there is a single wait for the acknowledgement at the end.
  return ComWrite(d, PKT_STX, errBufSize, errBuf) && ComWrite(d, PKT_PCWRITE, errBufSize, errBuf) &&
         ComWrite(d, record, size, errBufSize, errBuf) && ComExpect(d, PKT_ACK, 10, nullptr, errBufSize, errBuf);
}

bool DevLXNano::WriteClass(PDeviceDescriptor_t d, const Class& lxClass, unsigned errBufSize, char errBuf[]) {
  uint8_t record[Class::kSize];
  const size_t size = lxClass.ToStream(record);
  // The same exchange as WriteDecl; only the command byte tells the logger which record follows.
  return ComWrite(d, PKT_STX, errBufSize, errBuf) && ComWrite(d, PKT_CCWRITE, errBufSize, errBuf) &&
         ComWrite(d, record, size, errBufSize, errBuf) && ComExpect(d, PKT_ACK, 10, nullptr, errBufSize, errBuf);
}

bool DevLXNano::Declare(PDeviceDescriptor_t d, const Declaration_t* decl, bool miniMap, unsigned errBufSize,
                        char errBuf[]) {
  Decl lxDecl;
  Class lxClass;
  if (!FillRecords(decl, lxDecl, lxClass, errBufSize, errBuf)) return false;  // port untouched
  // The receive thread would otherwise read the logger's answers away from this exchange. From
  // here on, each return has to start it again.
  if (!StopRxThread(d, errBufSize, errBuf)) return false;
  int oldTimeout = 0;
  if (!SetRxTimeout(d, kRxTimeoutMS, oldTimeout, errBufSize, errBuf)) {
    StartRxThread(d, 0, nullptr);
    return false;
  }
  ComPort* const port = d->Com;
  // Remembered because the search below changes the port's rate.
  const unsigned long oldBaudrate = port->GetBaudrate();
  if (miniMap) {
    // The display connects the line through to its logger.
    devWriteNMEAString(d, "PFLX0,COLIBRI");
    // Gives the display time to switch the line before the first SYN goes out.
    zv::SleepMS(100);
  }

  ShowProgress(decl_enable);
  bool ok = false;
  if (miniMap) {
    // The logger's rate is not known: each one is tried.
    for (unsigned long baudrate : {4800ul, 9600ul, 19200ul, 38400ul}) {
      int ignored = 0;
      port->SetBaudrate(baudrate);
      SetRxTimeout(d, kRxTimeoutMS, ignored, 0, nullptr);
      // Leaves the port at the rate that answered, which the two records then use. If none
      // answers, ok stays false and nothing is sent.
      if ((ok = StartCMDMode(d, errBufSize, errBuf))) break;
    }
  } else {
    ok = StartCMDMode(d, errBufSize, errBuf);
  }
  if (ok) {
    ShowProgress(decl_send);
    // The class record goes out only after the declaration has been acknowledged.
    ok = WriteDecl(d, lxDecl, errBufSize, errBuf) && WriteClass(d, lxClass, errBufSize, errBuf);
  }

  ShowProgress(decl_disable);
  // Also runs after a failure, so that the logger is not left in command mode.
  StartNMEAMode(d, 0, nullptr);
  if (miniMap) {
    // The display takes the line back at 4800 baud; the port goes back to
    // the rate it was set to.
    port->SetBaudrate(4800);
    devWriteNMEAString(d, "PFLX0,LX160");
    port->SetBaudrate(oldBaudrate);
  }
  int ignored = 0;
  if (!ok) {
    // The clean-up gets no error buffer, so that the text of the step that failed is what the
    // caller sees.
    SetRxTimeout(d, oldTimeout, ignored, 0, nullptr);
    StartRxThread(d, 0, nullptr);
    return false;
  }
  // After a good exchange, a failure to restore the time-out or to start the thread still makes
  // the result false, this time with its text.
  if (!SetRxTimeout(d, oldTimeout, ignored, errBufSize, errBuf)) {
    StartRxThread(d, 0, nullptr);
    return false;
  }
  return StartRxThread(d, errBufSize, errBuf);
}

bool DevLXNano::DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char* errBuf) {
  return Declare(d, decl, false, errBufSize, errBuf);
}

// ---- the driver

namespace {

// The byte order the declaration's records are written in, for the log.
void LogInstalled(PDeviceDescriptor_t) {
  // The log line has no effect on the records: PutBE16 and PutBE32 give the same bytes on either
  // kind of host.
  StartupStore(". %s installed (platform=%s test=%u)%s", DevLXNano::GetName(), PlatfEndian::IsLittle() ? "le" : "be",
               PlatfEndian::To32BE(1u << 24), "\r\n");
}

}  // namespace

// Parser and reset both come from DevLX, so the sentences and the state behind them are handled as
// for that driver; only the declaration is this one's own.
extern const DeviceDriver_t LXNanoDriver = {
    .Name = DevLXNano::GetName(),
    .Flags = dfGPS | dfLogger | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevLX::ResetState,
    .Ops =
        {
            .ParseNMEA = DevLX::ParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .Declare = DevLXNano::DeclareTask,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogInstalled,
};
