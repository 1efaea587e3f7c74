/*
 * Passes the recorder's $PGCS line on for its pressure altitude and declares a task over one
 * shared link object. A declaration opens the link, reads the recorder's info, resets and fills
 * the declaration data, writes it and closes. Points go in one by one, with nturnpoints choosing
 * the slot, and the zones follow once the count is known. The link object and the counter are
 * shared by the whole file, so two declarations must not overlap.
 */
#include "devices/DevVolkslogger.h"

#include <cstdio>
#include <cstring>

#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/NMEAParser.h"
#include "devices/DeclarePort.h"
#include "devices/DevFields.h"
#include "devices/VolksloggerLink.h"
#include "devices/VolksloggerPGCS.h"
#include "lib/TextParse.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

VLAPI vl;
int nturnpoints = 0;

// Name (6 characters), latitude and longitude of a waypoint.
void SetPoint(VLAPI_DATA::WPT& point, const WAYPOINT& wp) {
  TCHAR2usascii(wp.Name, point.name, 7);
  point.lat = wp.Latitude;
  point.lon = wp.Longitude;
}

// The negated test also turns a NaN into 0, and the limit is compared before the cast so that a
// huge value is never converted to int. With a limit of 15000, 1234.9 gives 1234 and 20000 gives
// 15000.
int Clamp(double metres, int limit) {
  if (!(metres > 0)) return 0;
  return metres >= limit ? limit : static_cast<int>(metres);
}

// A start or finish (0 cylinder, 1 line, 2 sector) of radius metres.
void LineZone(VLAPI_DATA::DCLWPT& p, int kind, double radius) {
  if (kind == 0) {
    p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
    p.rz = p.lw = Clamp(radius, 1500);
    p.rs = 0;
  } else if (kind == 1) {
    // The width is not clamped: beyond 225 km it codes as the widest line.
    p.oztyp = VLAPI_DATA::OZTYP_LINE;
    // The radius is half the line: 1000 gives a width of 2000. The bound of 1e9 keeps the doubled
    // value within a 32-bit long.
    p.lw = radius > 0 && radius < 1e9 ? static_cast<long>(radius * 2) : 0;
    p.rz = p.rs = 0;
  } else if (kind == 2) {
    p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
    p.rz = 0;
    p.rs = p.lw = Clamp(radius, 15000);
  }
  // Set for an unknown kind too, whose type and sizes stay as VLDeclare reset them.
  p.ws = 360;
}

// Type 0 is a cylinder of at most 1500 m and type 1 a sector of at most 15000 m. Type 2 combines
// both with fixed sizes, whatever the radius.
void TurnZone(VLAPI_DATA::DCLWPT& p, int sectorType, double radius) {
  if (sectorType == 0) {
    p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
    p.rz = Clamp(radius, 1500);
    p.rs = 0;
    p.lw = 0;
  } else if (sectorType == 1) {
    p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
    p.rz = 0;
    p.rs = Clamp(radius, 15000);
    p.lw = 0;
  } else if (sectorType == 2) {
    p.oztyp = VLAPI_DATA::OZTYP_CYLSKT;
    p.rz = 500;
    p.rs = 10000;
    p.lw = 0;
  }
  p.ws = 360;
}

}  // namespace

VLAPI& VolksloggerLink() { return vl; }

bool VLParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (String == nullptr || pGPS == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  if (!SentenceIs(String, "$PGCS,")) return false;
  return vl_PGCS1(d, String + 6, pGPS);
}

// Each point is also written as the finish, so the last one added stays there and the caller need
// not know which is last. With A, B, C the start is A, B and C fill turnpoints 0 and 1, and the
// finish ends as C. From the 14th point on only the finish changes. A null point is skipped
// without being counted.
bool VLDeclAddWayPoint(PDeviceDescriptor_t, const WAYPOINT* wp) {
  if (wp == nullptr) return true;
  auto& task = vl.declaration.task;
  if (nturnpoints == 0) {
    SetPoint(task.startpoint, *wp);
  } else if (nturnpoints <= 12) {
    SetPoint(task.turnpoints[nturnpoints - 1], *wp);
  }
  SetPoint(task.finishpoint, *wp);
  ++nturnpoints;
  return true;
}

bool VLDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  vl.set_device(d);
  // The counter must be 0 before the first point is added, or that point would not become the
  // start.
  nturnpoints = 0;
  DeclareProgress(1404);

  if (vl.open(true, 20, true, 38400) != VLA_ERR_NOERR) {
    DeclareError(1411, errBufferLen, errBuffer);
    vl.serial_close_port();
    return false;
  }
  DeclareProgress(1405);
  if (vl.read_info() != VLA_ERR_NOERR) {
    DeclareError(1414, errBufferLen, errBuffer);
    vl.close(true);
    return false;
  }

  // Nothing of an earlier declaration stays: no tail of a longer pilot name,
  // no home point of before.
  vl.declaration = VLAPI_DATA::DECLARATION{};
  auto& info = vl.declaration.flightinfo;
  TCHAR2usascii(decl->PilotName, info.pilot, sizeof info.pilot);
  TCHAR2usascii(decl->AircraftRego, info.gliderid, sizeof info.gliderid);
  TCHAR2usascii(decl->AircraftType, info.glidertype, sizeof info.glidertype);
  TCHAR2usascii(decl->CompetitionID, info.competitionid, sizeof info.competitionid);
  TCHAR2usascii(decl->CompetitionClass, info.competitionclass, sizeof info.competitionclass);
  if (decl->home != nullptr) SetPoint(info.homepoint, *decl->home);

  const int count = decl->num_waypoints < MAXDECLWAYPOINTS ? decl->num_waypoints : MAXDECLWAYPOINTS;
  for (int k = 0; k < count; ++k) VLDeclAddWayPoint(d, decl->waypoint[k]);
  auto& task = vl.declaration.task;
  // Start and finish are not turnpoints: 5 points give 3, and a single point gives 0 instead of
  // -1.
  task.nturnpoints = nturnpoints - 2 < 0 ? 0 : nturnpoints - 2 > 12 ? 12 : nturnpoints - 2;

  // The zones from the copies made with the task: the task-data lock ranks
  // before the comm lock held here.
  const DeclarationZones& z = decl->zones;
  LineZone(task.startpoint, z.StartLine, z.StartRadius);
  // Counts the slots filled above, including the copy of the finish: 5 points give 4, one more
  // than task.nturnpoints.
  const int stored = nturnpoints - 1 < 0 ? 0 : nturnpoints - 1 > 12 ? 12 : nturnpoints - 1;
  for (int i = 0; i < stored; ++i) TurnZone(task.turnpoints[i], z.SectorType, z.SectorRadius);
  LineZone(task.finishpoint, z.FinishLine, z.FinishRadius);

  DeclareProgress(1403);
  const bool written = vl.write_db_and_declaration() == VLA_ERR_NOERR;
  if (!written) DeclareError(1415, errBufferLen, errBuffer);

  DeclareProgress(1406);
  // The link is closed whether or not the write succeeded; only the write decides the answer.
  vl.close(true);
  return written;
}

extern const DeviceDriver_t VolksloggerDriver = {
    .Name = "Volkslogger",
    .Flags = dfGPS | dfLogger | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = VLParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .Declare = VLDeclare,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
