/*
 * Feeds sentences to the FLARM input, captured from units or built here, and checks what they
 * leave in NMEA_INFO: status, versions, traffic slots, trace points, along with queued events and
 * sounds. PFLAA puts an aircraft into a slot, and FLARM_RefreshSlots then ages it against
 * info->Time, from live over zombie and ghost to free. The tests move that time by hand. Some
 * input state lives outside NMEA_INFO, so a test that starts over resets the structure and calls
 * FLARM_ResetInputState as well.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "../../navdb/flarm/FlarmNetRecord.h"
#include "FlarmTestSupport.h"
#include "core/MsgToken.h"

namespace {

using flarmtest::FlarmTest;
using flarmtest::SlotOf;
using flarmtest::ScriptedPort;

// ---- real units

struct CaptureCase {
  const char* file;
  long id;                 // traffic of the last PFLAA
  unsigned short alarm;    // its alarm level
  double north, east, vertical, track, speed, climb;
  unsigned short type;
  uint16_t lastRX;         // FLARM_RX of the last PFLAU
  uint16_t maxUnitAlarm;   // highest PFLAU alarm level seen
};

class FlarmCaptures : public FlarmTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(FlarmCaptures, FillSlotsAndAlarmLevels) {
  const CaptureCase& c = GetParam();
  ZV_REQUIRE_SHARED_DATA(path, std::string("flarm/") + c.file);
  std::ifstream in(path, std::ios::binary);
  std::string line;
  uint16_t maxAlarm = 0;
  int traffic = 0;
  double lat = 0, lon = 0, alt = 0;  // what the last PFLAA was placed from
  while (std::getline(in, line)) {
    Feed(line);
    if (info->FLARM_AlarmLevel > maxAlarm) maxAlarm = info->FLARM_AlarmLevel;
    if (line.rfind("$PFLAA", 0) == 0) {
      ++traffic;
      // Worked out anew at each PFLAA, since later sentences may move the own position and the
      // factors; only the values of the last round are compared.
      lat = info->Latitude + c.north * FLARM_NorthingToLatitude;
      lon = info->Longitude + c.east * FLARM_EastingToLongitude;
      // The barometric altitude counts when it is above 0, otherwise the GPS altitude.
      alt = (info->BaroAltitude > 0 ? info->BaroAltitude : info->Altitude) + c.vertical;
    }
  }
  // Without a PFLAA in the capture, lat, lon and alt would still be 0 and prove nothing.
  ASSERT_GT(traffic, 0);
  EXPECT_TRUE(info->FLARM_Available);
  EXPECT_TRUE(DeviceList[0].nmeaParser.isFlarm);
  EXPECT_EQ(info->FLARM_RX, c.lastRX);
  EXPECT_EQ(maxAlarm, c.maxUnitAlarm);

  const int slot = SlotOf(*info, c.id);
  ASSERT_GE(slot, 0);
  const FLARM_TRAFFIC& t = info->FLARM_Traffic[slot];
  EXPECT_EQ(t.AlarmLevel, c.alarm);
  EXPECT_DOUBLE_EQ(t.RelativeNorth, c.north);
  EXPECT_DOUBLE_EQ(t.RelativeEast, c.east);
  EXPECT_DOUBLE_EQ(t.RelativeAltitude, c.vertical);
  EXPECT_EQ(t.IDType, 2);
  EXPECT_DOUBLE_EQ(t.TrackBearing, c.track);
  EXPECT_DOUBLE_EQ(t.TurnRate, 0);  // the turn rate field is empty in every capture
  EXPECT_DOUBLE_EQ(t.Speed, c.speed);
  EXPECT_DOUBLE_EQ(t.ClimbRate, c.climb);
  EXPECT_EQ(t.Type, c.type);
  EXPECT_STREQ(t.Name, "?");
  EXPECT_STREQ(t.Cn, "?");
  // Position from the own position and the metres-to-degrees factors.
  EXPECT_DOUBLE_EQ(t.Latitude, lat);
  EXPECT_DOUBLE_EQ(t.Longitude, lon);
  EXPECT_DOUBLE_EQ(t.Altitude, alt);

  // The traffic falls silent after the capture ends.
  const double last = t.Time_Fix;
  for (auto [after, status] : {std::pair{10.0, FLARM_STATUS_LIVE}, std::pair{16.0, FLARM_STATUS_ZOMBIE},
                               std::pair{61.0, FLARM_STATUS_GHOST}, std::pair{181.0, FLARM_STATUS_FREE}}) {
    info->Time = last + after;
    FLARM_RefreshSlots(info.get());
    EXPECT_EQ(info->FLARM_Traffic[slot].Status, status) << after;
  }
  EXPECT_EQ(info->FLARM_Traffic[slot].ID, 0);
}

// The second capture ends with a received count of 0 while its aircraft is in a slot: slots are
// filled from PFLAA, not from the count in PFLAU.
INSTANTIATE_TEST_SUITE_P(
    Units, FlarmCaptures,
    ::testing::Values(CaptureCase{"serial_log_contact_B88965.txt", 0xB88965, 0, -1, 11, -75, 270, 1, -0.2, 1, 1, 0},
                      CaptureCase{"PowerMouse_Simulation_S1.txt", 0x123456, 3, 92, 0, 0, 180, 50, 0.0, 8, 0, 3},
                      CaptureCase{"PFLAU_only_alarm.txt", 0x123456, 3, 92, 0, 0, 180, 50, 0.0, 8, 1, 3}));

TEST_F(FlarmTest, StatusWithoutChecksumCountsOnlyWhenChecksumsAreOff) {
  ZV_REQUIRE_SHARED_DATA(path, "flarm/PFLAU_only_no_checksum.txt");
  // The same file twice, from a fresh start each time: with checking on, sentences without a check
  // value leave no trace; with it off, the count 1 and the GPS state 2 come through.
  for (bool check : {true, false}) {
    CheckSum = check;
    *info = NMEA_INFO{};
    // State kept outside info would otherwise carry over from the round before.
    FLARM_ResetInputState();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) Feed(line);
    EXPECT_EQ(info->FLARM_Available, !check);
    EXPECT_EQ(info->FLARM_RX, check ? 0 : 1);
    EXPECT_EQ(info->FLARM_GPS, check ? 0 : 2);
  }
}

TEST_F(FlarmTest, StartupCapturesAnnounceFlarmWithoutTraffic) {
  for (const char* file : {"RedBox-PH881.txt", "FLARM_Fusion_PowerFlarm_startup.txt"}) {
    ZV_REQUIRE_SHARED_DATA(path, std::string("flarm/") + file);
    *info = NMEA_INFO{};
    FLARM_ResetInputState();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) Feed(line);
    EXPECT_TRUE(info->FLARM_Available) << file;
    EXPECT_EQ(SlotOf(*info, 0), 0) << file;  // every slot still free
    for (const FLARM_TRAFFIC& t : info->FLARM_Traffic) EXPECT_LE(t.ID, 0) << file;
  }
}

// The first PFLAU that makes FLARM available wipes the versions, so a PFLAV heard before it is
// lost and one heard after it lasts.
TEST_F(FlarmTest, VersionsAreStoredAndClearedWhenFlarmIsAnnouncedAgain) {
  EXPECT_TRUE(Feed(commtest::Sentence("PFLAV,A,1.00,7.22,20130308_Trial_ADAC_Bonn")));
  EXPECT_DOUBLE_EQ(info->FLARM_HW_Version, 1.0);
  EXPECT_DOUBLE_EQ(info->FLARM_SW_Version, 7.22);
  EXPECT_NE(RunLog().find("FLARM  found SW:7.22  HW:1.00  OBS:20130308_Trial_ADAC_Bonn"), std::string::npos);
  Feed(commtest::Sentence("PFLAU,0,1,2,1,0,,0,,"));  // first status: announced
  EXPECT_DOUBLE_EQ(info->FLARM_SW_Version, 0);
  Feed(commtest::Sentence("PFLAV,A,1.00,7.40,"));
  Feed(commtest::Sentence("PFLAU,0,1,2,1,0,,0,,"));  // still available: kept
  EXPECT_DOUBLE_EQ(info->FLARM_SW_Version, 7.40);
}

// ---- status

// Traffic is told when the received count leaves 0; its end only once the
// count stayed 0 for more than the traffic time-out (15 s here).
TEST_F(FlarmTest, TrafficEventsOnlyWhenTheReceivedCountCrossesZero) {
  // The wait runs from the last count above 0. That was at 102, so 117 is exactly 15 s later and
  // still silent, and 118 tells the end. At 130 the count is back in time and nothing is told.
  // When the clock falls back to 50 the wait starts again there: 65 is silent, 66 is not.
  const struct {
    double time;
    const char* rx;
    std::vector<int> events;
  } steps[] = {{100, "0", {}},  {101, "2", {GCE_FLARM_TRAFFIC}},   {102, "3", {}},
               {103, "0", {}},  {110, "0", {}},                    {117, "0", {}},
               {118, "0", {GCE_FLARM_NOTRAFFIC}},                  {125, "0", {}},
               {126, "1", {GCE_FLARM_TRAFFIC}},                    {127, "0", {}},
               {130, "1", {}},  {50, "0", {}} /* the clock went back */, {65, "0", {}},
               {66, "0", {GCE_FLARM_NOTRAFFIC}}};
  for (const auto& s : steps) {
    info->Time = s.time;
    Feed(commtest::Sentence(std::string("PFLAU,") + s.rx + ",1,2,1,0,,0,,"));
    EXPECT_EQ(QueuedEvents(), s.events) << s.time;
  }
}

// A capture whose unit counts its one aircraft 0 and 1 by turns, fed round
// and round at 5 lines a second: "traffic" once, and "no traffic" once, only
// after the traffic time-out when the aircraft is gone.
TEST_F(FlarmTest, TrafficComingAndGoingInTheCountIsToldOnce) {
  ZV_REQUIRE_SHARED_DATA(path, "flarm/serial_log_contact_B88965.txt");
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("$PFLAU", 0) == 0 || line.rfind("$PFLAA", 0) == 0) lines.push_back(line);
  }
  ASSERT_GT(lines.size(), 40u);
  info->Latitude = 52.5;
  info->Longitude = 6.1;
  info->Time = 1000;
  std::vector<int> events;
  for (int round = 0; round < 10; ++round) {
    for (const std::string& l : lines) {
      info->Time += 0.2;
      Feed(l);
      for (int e : QueuedEvents()) events.push_back(e);
    }
  }
  EXPECT_EQ(events, std::vector<int>{GCE_FLARM_TRAFFIC});
  const double gone = info->Time;
  // Stays negative, and fails the check below, when the end is never told.
  double told = -1;
  while (info->Time < gone + 30) {
    info->Time += 0.2;
    Feed(commtest::Sentence("PFLAU,0,1,2,1,0,,0,,"));
    for (int e : QueuedEvents()) {
      EXPECT_EQ(e, GCE_FLARM_NOTRAFFIC);
      told = info->Time;
    }
  }
  // A repeated event would overwrite told and push it past the upper bound, unless it came within
  // the first second.
  EXPECT_GT(told, gone + ZVTime_Real);
  EXPECT_LT(told, gone + ZVTime_Real + 1);
}

TEST_F(FlarmTest, StatusSetsFactorsAtTheOwnPosition) {
  info->Latitude = 45;
  info->Longitude = 7;
  info->Time = 1234;
  Feed(commtest::Sentence("PFLAU,1,1,2,1,2,,0,,"));
  EXPECT_EQ(info->FLARM_AlarmLevel, 2);
  EXPECT_DOUBLE_EQ(LastFlarmCommandTime, 1234);
  // About 111 km per degree north, 79 km per degree east at 45 degrees.
  EXPECT_NEAR(1 / FLARM_NorthingToLatitude, 111132, 200);
  // The factors are degrees per metre, so their inverses are metres per degree. East shrinks with
  // the cosine of the latitude: about 111 km x 0.707 at 45 degrees.
  EXPECT_NEAR(1 / FLARM_EastingToLongitude, 78847, 200);
}

TEST_F(FlarmTest, TwoFlarmPortsEndFlarmStatusForTheRun) {
  for (int slot : {0, 1}) {
    DeviceList[slot].nmeaParser.gpsValid = true;
    DeviceList[slot].nmeaParser.isFlarm = true;
  }
  // Both slots claim a FLARM when this arrives on slot 1: that slot loses its flag and the status
  // stays off.
  Feed(commtest::Sentence("PFLAU,1,1,2,1,0,,0,,"), 1);
  EXPECT_FALSE(info->FLARM_Available);
  EXPECT_FALSE(DeviceList[1].nmeaParser.isFlarm);
  EXPECT_NE(RunLog().find("FLARM DETECTED ON TWO COM PORTS!"), std::string::npos);
  // Even with one FLARM port left, status input stays off.
  DeviceList[0].nmeaParser.isFlarm = false;
  // Neither slot carries the flag now, yet the status stays off: the block is remembered apart
  // from the flags.
  Feed(commtest::Sentence("PFLAU,1,1,2,1,0,,0,,"));
  EXPECT_FALSE(info->FLARM_Available);
}

// ---- traffic

TEST_F(FlarmTest, EmptyTurnRateReadsAsZeroAndKeepsTheLaterFieldsInPlace) {
  info->Altitude = 500;  // no baro altitude: the GPS altitude counts
  // A reader that skipped the empty field would take 25.5 as the turn rate, 1.5 as the speed and 1
  // as the climb.
  Feed(commtest::Sentence("PFLAA,2,100,-50,30,1,DD1234,90,,25.5,1.5,1"));
  const int slot = SlotOf(*info, 0xDD1234);
  ASSERT_GE(slot, 0);
  const FLARM_TRAFFIC& t = info->FLARM_Traffic[slot];
  EXPECT_EQ(t.AlarmLevel, 2);
  EXPECT_DOUBLE_EQ(t.TurnRate, 0);
  EXPECT_DOUBLE_EQ(t.Speed, 25.5);
  EXPECT_DOUBLE_EQ(t.ClimbRate, 1.5);
  EXPECT_EQ(t.Type, 1);
  EXPECT_DOUBLE_EQ(t.Altitude, 530);
}

// Ten targets at steady relative altitudes while the own glider climbs at
// 3 m/s: each one's climb is the one its unit reports for it, from -3 to
// +5 m/s, not the own climb; a target whose climb field is empty falls back
// to the change of its altitude, here the own climb.
TEST_F(FlarmTest, EachTargetsClimbFollowsItsOwnReportedClimb) {
  struct Target {
    long id;
    const char* climb;  // the PFLAA field
    double shown;
  } targets[] = {{0xAB0001, "-3.0", -3}, {0xAB0002, "-2.0", -2}, {0xAB0003, "-1.0", -1}, {0xAB0004, "0.0", 0},
                 {0xAB0005, "1.0", 1},   {0xAB0006, "2.0", 2},   {0xAB0007, "3.5", 3.5}, {0xAB0008, "4.0", 4},
                 {0xAB0009, "5.0", 5},   {0xAB000A, "", 3}};
  for (int second = 0; second <= 20; ++second) {
    // Twenty seconds stay inside the 30 s window of the averages. The own altitude rises 3 m each
    // second at a fixed offset of 50 m, so the target without a climb field goes from 1050 to 1110
    // m and shows 60 / 20 = 3.
    info->Time = 5000 + second;
    info->Altitude = 1000 + 3.0 * second;
    for (const Target& t : targets) {
      char id[8];
      snprintf(id, sizeof(id), "%lX", t.id);
      Feed(commtest::Sentence(std::string("PFLAA,0,800,-400,50,2,") + id + ",90,0,30," + t.climb + ",1"));
    }
  }
  for (const Target& t : targets) {
    const int slot = SlotOf(*info, t.id);
    ASSERT_GE(slot, 0);
    EXPECT_NEAR(info->FLARM_Traffic[slot].Average30s, t.shown, 1e-6) << std::hex << t.id;
  }
}

TEST_F(FlarmTest, AircraftTypeIsAHexadecimalDigit) {
  for (const auto& [field, type] : {std::pair{"7", 7}, std::pair{"A", 10}, std::pair{"d", 13}, std::pair{"F", 15}}) {
    Feed(commtest::Sentence(std::string("PFLAA,0,100,-50,30,1,DD1234,90,,25.5,1.5,") + field));
    // The same aircraft each time, so every round overwrites the type left by the one before.
    EXPECT_EQ(info->FLARM_Traffic[SlotOf(*info, 0xDD1234)].Type, type) << field;
  }
}

TEST_F(FlarmTest, ShortOrUnknownTrafficSentencesAreIgnored) {
  Feed(commtest::Sentence("PFLAA,0,100,-50,30,1"));  // five data fields
  // Such a sentence does not even mark the port as a FLARM.
  EXPECT_FALSE(DeviceList[0].nmeaParser.isFlarm);
  for (const FLARM_TRAFFIC& t : info->FLARM_Traffic) EXPECT_LE(t.ID, 0);
}

TEST_F(FlarmTest, FieldThatCannotBeReadKeepsItAndTheRestUnchanged) {
  Feed(commtest::Sentence("PFLAA,0,100,-50,30,1,DD1234,90,5,25,1.5,1"));
  // Alarm level and north are taken before the track field is reached; after it the turn rate
  // stays 5 instead of 7 and the type 1 instead of 9.
  Feed(commtest::Sentence("PFLAA,1,200,-60,40,1,DD1234,x,7,30,2.5,9"));
  const FLARM_TRAFFIC& t = info->FLARM_Traffic[SlotOf(*info, 0xDD1234)];
  EXPECT_EQ(t.AlarmLevel, 1);
  EXPECT_DOUBLE_EQ(t.RelativeNorth, 200);
  EXPECT_DOUBLE_EQ(t.TrackBearing, 90);  // "x" stops the reading
  EXPECT_DOUBLE_EQ(t.TurnRate, 5);
  EXPECT_EQ(t.Type, 1);
}

TEST_F(FlarmTest, NamesAndSignsFromTheIdentityFiles) {
  AddFlarmLookupItem(0xDD0001, "Blue", false);
  AddFlarmLookupItem(0xDD0002, "AB", false);
  // The sign is the first character of the name and its last two: "Blue" gives B and ue, "Later"
  // gives L and er. "AB" is short enough to stay whole, and an aircraft without an entry shows "?"
  // for both.
  struct Case {
    long id;
    const char* name;
    const char* cn;
  } cases[] = {{0xDD0001, "Blue", "Bue"}, {0xDD0002, "AB", "AB"}, {0xDD0003, "?", "?"}};
  for (const Case& c : cases) {
    char body[80];
    std::snprintf(body, sizeof(body), "PFLAA,0,1,1,1,1,%lX,0,0,0,0,1", c.id);
    Feed(commtest::Sentence(body));
    const FLARM_TRAFFIC& t = info->FLARM_Traffic[SlotOf(*info, c.id)];
    EXPECT_STREQ(t.Name, c.name) << std::hex << c.id;
    EXPECT_STREQ(t.Cn, c.cn) << std::hex << c.id;
  }
  // A name kept until the flag asks for a new lookup.
  AddFlarmLookupItem(0xDD0003, "Later", false);
  // The new entry alone changes nothing: the slot already holds its "?" and is not looked up
  // again.
  Feed(commtest::Sentence("PFLAA,0,1,1,1,1,DD0003,0,0,0,0,1"));
  FLARM_TRAFFIC& t = info->FLARM_Traffic[SlotOf(*info, 0xDD0003)];
  EXPECT_STREQ(t.Name, "?");
  t.UpdateNameFlag = true;
  Feed(commtest::Sentence("PFLAA,0,1,1,1,1,DD0003,0,0,0,0,1"));
  EXPECT_STREQ(t.Name, "Later");
  EXPECT_STREQ(t.Cn, "Ler");
  EXPECT_FALSE(t.UpdateNameFlag);
}

TEST_F(FlarmTest, TrafficWithAFlarmNetRecordButNoSignShowsErr) {
  // A record whose registration has two characters yields no sign.
  const std::string record = flarmnettest::Record("DD0009", "", "", "", "AB", "", "");
  const std::string path = dir.file("net.fln");
  zvtest::WriteWholeFile(path, "000001\n" + record + "\n");
  SetFlarmIdFile(new FlarmIdFile(path.c_str()));
  Feed(commtest::Sentence("PFLAA,0,1,1,1,1,DD0009,0,0,0,0,1"));
  const FLARM_TRAFFIC& t = info->FLARM_Traffic[SlotOf(*info, 0xDD0009)];
  EXPECT_STREQ(t.Name, "AB");
  // "Err" and not "?": the record was found and gives a name, but no sign could be formed from it.
  EXPECT_STREQ(t.Cn, "Err");
}

TEST_F(FlarmTest, LockedTargetMovesTheTrafficTargetWaypoint) {
  // Needed only to give the aircraft a slot, because the target is chosen by slot index.
  Feed(commtest::Sentence("PFLAA,0,0,0,120,1,DD1234,0,0,0,0,1"));
  ZVTargetIndex = SlotOf(*info, 0xDD1234);
  info->Latitude = 46;
  info->Longitude = 8;
  info->BaroAltitude = 1000;
  Feed(commtest::Sentence("PFLAA,0,0,0,120,1,DD1234,0,0,0,0,1"));
  // Offsets of 0 north and east put the target at the own position; 1000 m plus 120 m make 1120.
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Latitude, 46);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Longitude, 8);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Altitude, 1120);
}

// ---- slots and ageing

TEST_F(FlarmTest, FiftyFirstAircraftTakesOnlyTheOldestGhost) {
  for (long id = 1; id <= FLARM_MAX_TRAFFIC; ++id) {
    // FLARM_FindSlot picks a slot but does not claim it: until the caller writes an ID there, the
    // next search would return the same one.
    ASSERT_EQ(FLARM_FindSlot(info.get(), id), id - 1);
    info->FLARM_Traffic[id - 1].ID = id;
    info->FLARM_Traffic[id - 1].Status = FLARM_STATUS_LIVE;
    info->FLARM_Traffic[id - 1].Time_Fix = 100 + id;
  }
  // Every slot is live, so there is none to give; a known aircraft still finds its own, 7 at index
  // 6.
  EXPECT_EQ(FLARM_FindSlot(info.get(), 999), -1);
  EXPECT_EQ(FLARM_FindSlot(info.get(), 7), 6);

  // Ghosts before zombies, the oldest first, a locked one never.
  info->FLARM_Traffic[10].Status = FLARM_STATUS_ZOMBIE;
  // Fix times are 101 plus the index. The locked ghost 5 (106) is the oldest but is passed over.
  // Zombie 10 (111) is older than ghost 20 (121), yet it is not taken before the unlocked ghosts
  // 20 and 30 are used up.
  info->FLARM_Traffic[20].Status = FLARM_STATUS_GHOST;
  info->FLARM_Traffic[30].Status = FLARM_STATUS_GHOST;
  info->FLARM_Traffic[5].Status = FLARM_STATUS_GHOST;
  info->FLARM_Traffic[5].Locked = true;
  info->FLARM_Traffic[20].Latitude = 12.5;
  EXPECT_EQ(FLARM_FindSlot(info.get(), 999), 20);
  EXPECT_EQ(info->FLARM_Traffic[20].ID, 0);
  EXPECT_DOUBLE_EQ(info->FLARM_Traffic[20].Latitude, 12.5);  // clearing keeps the position
  info->FLARM_Traffic[20].ID = 999;
  info->FLARM_Traffic[20].Status = FLARM_STATUS_LIVE;
  EXPECT_EQ(FLARM_FindSlot(info.get(), 1000), 30);
  info->FLARM_Traffic[30].ID = 1000;
  info->FLARM_Traffic[30].Status = FLARM_STATUS_LIVE;
  EXPECT_EQ(FLARM_FindSlot(info.get(), 1001), 10);
}

TEST_F(FlarmTest, SlotsAgeThroughLiveZombieGhostAndAreCleared) {
  // Both sides of each limit: 15, 60 and 180 s still belong to the younger state. A lock keeps an
  // aircraft as a ghost beyond 180 s. An age of -1 is a fix one second ahead of the clock, which
  // clears the slot.
  struct Case {
    double age;
    bool locked;
    unsigned short status;  // FLARM_STATUS_FREE: cleared
  } cases[] = {{0, false, FLARM_STATUS_LIVE},     {15, false, FLARM_STATUS_LIVE},   {16, false, FLARM_STATUS_ZOMBIE},
               {60, false, FLARM_STATUS_ZOMBIE},  {61, false, FLARM_STATUS_GHOST},  {180, false, FLARM_STATUS_GHOST},
               {181, false, FLARM_STATUS_FREE},   {500, true, FLARM_STATUS_GHOST},  {-1, false, FLARM_STATUS_FREE}};
  for (const Case& c : cases) {
    *info = NMEA_INFO{};
    info->Time = 10000;
    FLARM_TRAFFIC& t = info->FLARM_Traffic[4];
    t.ID = 0xDD1234;
    t.Locked = c.locked;
    t.Time_Fix = info->Time - c.age;
    FLARM_RefreshSlots(info.get());
    EXPECT_EQ(t.Status, c.status) << "age " << c.age;
    EXPECT_EQ(t.ID > 0, c.status != FLARM_STATUS_FREE) << "age " << c.age;
  }
}

TEST_F(FlarmTest, ClockGoingBackDropsTheLockedTarget) {
  info->Time = 100;
  FLARM_TRAFFIC& t = info->FLARM_Traffic[2];
  t.ID = 0xDD1234;
  t.Locked = true;
  // A fix 100 s ahead of the clock: here even the lock does not hold the slot, and the target
  // chosen on it is given up too.
  t.Time_Fix = 200;
  ZVTargetIndex = 2;
  ZVTargetType = 1;
  FLARM_RefreshSlots(info.get());
  EXPECT_EQ(t.ID, 0);
  EXPECT_EQ(ZVTargetIndex, -1);
  EXPECT_EQ(ZVTargetType, 0);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Latitude, RESWP_INVALIDNUMBER);
}

TEST_F(FlarmTest, TracePointOnEveryThirdPassForLiveTrafficOnly) {
  info->Time = 1000;
  FLARM_TRAFFIC& live = info->FLARM_Traffic[0];
  live.ID = 1;
  live.Time_Fix = 1000;
  live.Latitude = 45.5;
  live.Average30s = 1.2;  // 2 x 1.2 - 0.5 = 1.9: class 5
  FLARM_TRAFFIC& zombie = info->FLARM_Traffic[1];
  zombie.ID = 2;
  // 30 s old, so a zombie from the first pass on.
  zombie.Time_Fix = 970;
  for (int pass = 1; pass <= 6; ++pass) {
    FLARM_RefreshSlots(info.get());
    // One point each on passes 3 and 6; a point for the zombie as well would give 2 already at
    // pass 3.
    EXPECT_EQ(info->FLARMTRACE_iLastPtr, pass / 3) << "pass " << pass;
  }
  EXPECT_DOUBLE_EQ(info->FLARM_RingBuf[0].fLat, 45.5);
  EXPECT_EQ(info->FLARM_RingBuf[0].iColorIdx, 5);

  // The ring wraps from its last element and says it is full.
  info->FLARMTRACE_iLastPtr = MAX_FLARM_TRACES - 1;
  live.Average30s = -50;  // clamped to class 0
  // Six passes are behind, so three more complete the next cycle and write one point, into the
  // last element.
  for (int pass = 0; pass < 3; ++pass) FLARM_RefreshSlots(info.get());
  EXPECT_EQ(info->FLARMTRACE_iLastPtr, 0);
  EXPECT_TRUE(info->FLARMTRACE_bBuffFull);
  EXPECT_EQ(info->FLARM_RingBuf[MAX_FLARM_TRACES - 1].iColorIdx, 0);
}

TEST_F(FlarmTest, GhostComingBackAfterFifteenMinutesIsAnnounced) {
  // Slot 2 only takes the sounds; the traffic comes in on slot 0, so port.written holds nothing
  // but alarms.
  ScriptedPort& port = PortOnSlot(2);
  UseExtSound[2] = true;
  SoundGlobalInit sounds;  // the built-in table: no sound table file here
  // After 15 minutes the status message (with its drip) and the target
  // sound; after 2 minutes the drip only. The drip is no resource name: DEFAULT.
  struct Case {
    double silent;
    std::vector<std::string> sent;
  } cases[] = {{900, {commtest::Sentence("ZVALARM,0"), commtest::Sentence("ZVALARM,100")}},
               {120, {commtest::Sentence("ZVALARM,0")}}};
  for (const Case& c : cases) {
    port.written.clear();
    info->Time = 5000;
    FLARM_TRAFFIC& t = info->FLARM_Traffic[0];
    t.ID = 0xDD1234;
    // Set in each round, since the announcement is for a ghost coming back and the sentence of the
    // round before revived the aircraft.
    t.Status = FLARM_STATUS_GHOST;
    t.Time_Fix = info->Time - c.silent;
    Feed(commtest::Sentence("PFLAA,0,1,1,1,1,DD1234,0,0,0,0,1"));
    EXPECT_EQ(port.written, c.sent) << c.silent;
  }
  // Slot A or B set for sounds: the traffic input leaves the sounds out.
  UseExtSound[0] = true;
  port.written.clear();
  info->FLARM_Traffic[0].Status = FLARM_STATUS_GHOST;
  // 1000 s of silence at time 5000, more than the 900 above, so the target sound would be due if
  // it were not left out.
  info->FLARM_Traffic[0].Time_Fix = 4000;
  Feed(commtest::Sentence("PFLAA,0,1,1,1,1,DD1234,0,0,0,0,1"));
  EXPECT_EQ(port.written, std::vector<std::string>{commtest::Sentence("ZVALARM,0")});  // the message's drip
}

}  // namespace
