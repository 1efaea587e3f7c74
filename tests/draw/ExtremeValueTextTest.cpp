// Every value text of the formatter when the flight records hold extreme
// numbers: the largest measures the instrument input lets through, the
// larger ones calculations can reach from them, infinities and no number.
// Each text must be made, and fit its buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "core/Units.h"
#include "draw/DrawTestSupport.h"
#include "draw/ValueFormatter.h"

namespace {

// Every number of both records set to one value.
void FillRecords(NMEA_INFO& b, DERIVED_INFO& d, double v) {
    // The fields are assigned by hand, so a number added to either record is covered only once it
    // is added here as well. Flags such as Flying are left alone.
    b.Latitude = v; b.Longitude = v; b.TrackBearing = v; b.Speed = v; b.Altitude = v; b.Time = v;
    b.IndicatedAirspeed = v; b.TrueAirspeed = v; b.BaroAltitude = v; b.MacReady = v; b.ExternalWindSpeed = v;
    b.ExternalWindDirection = v; b.Vario = v; b.NettoVario = v; b.Ballast = v; b.Bugs = v; b.AccelX = v;
    b.AccelY = v; b.AccelZ = v; b.OutsideAirTemperature = v; b.RelativeHumidity = v; b.ExtBatt1_Voltage = v;
    b.ExtBatt2_Voltage = v; b.FLARM_SW_Version = v; b.FLARM_HW_Version = v; b.SoftwareVer = v;
    b.MagneticHeading = v; b.Pitch = v; b.Roll = v;
    d.Vario = v; d.LD = v; d.CruiseLD = v; d.AverageLD = v; d.VMacCready = v; d.Average30s = v;
    d.BestCruiseTrack = v; d.AverageThermal = v; d.ThermalGain = v; d.LastThermalAverage = v;
    d.LastThermalGain = v; d.LastThermalTime = v; d.ClimbStartLat = v; d.ClimbStartLong = v;
    d.ClimbStartAlt = v; d.ClimbStartTime = v; d.CruiseStartLat = v; d.CruiseStartLong = v;
    d.CruiseStartAlt = v; d.CruiseStartTime = v; d.WindSpeed = v; d.WindBearing = v; d.Bearing = v;
    // Equal values make records that contradict themselves: with 1e12 everywhere, altitude minus
    // terrain gives 0 while AltitudeAGL says 1e12. A text that subtracts two fields gets 0 from
    // finite values but NaN from infinities, and a quotient of two infinities is NaN too.
    d.TerrainAlt = v; d.Heading = v; d.AltitudeAGL = v; d.NextAltitudeRequired = v;
    d.NextAltitudeRequired0 = v; d.NextAltitudeDifference = v; d.NextAltitudeDifference0 = v;
    d.FinalAltitudeRequired = v; d.FinalAltitudeDifference = v; d.TaskDistanceToGo = v;
    d.TaskDistanceCovered = v; d.TaskTimeToGo = v; d.TaskStartTime = v; d.TaskSpeed = v;
    d.TaskSpeedInstantaneous = v; d.TaskAltitudeRequired = v; d.TaskAltitudeDifference = v;
    d.TaskAltitudeDifference0 = v; d.TaskAltitudeRequiredFromStart = v; d.LegDistanceToGo = v;
    d.LegDistanceCovered = v; d.LegCrossTrackError = v; d.LegActualTrueCourse = v; d.LegTimeToGo = v;
    d.LegStartTime = v; d.LegSpeed = v; d.NextLatitude = v; d.NextLongitude = v; d.NextAltitude = v;
    d.NextAltitudeAGL = v; d.AATMaxDistance = v; d.AATMinDistance = v; d.AATTargetDistance = v;
    d.AATTimeToGo = v; d.AATMaxSpeed = v; d.AATTargetSpeed = v; d.AATMinSpeed = v; d.PercentCircling = v;
    d.TerrainWarningLongitude = v; d.TerrainWarningLatitude = v; d.ObstacleDistance = v; d.ObstacleHeight = v;
    d.ObstacleAltReqd = v; d.ObstacleAltArriv = v; d.FarObstacle_Lat = v; d.FarObstacle_Lon = v;
    d.FarObstacle_Dist = v; d.FarObstacle_Height = v; d.FarObstacle_AltReqd = v; d.FarObstacle_AltArriv = v;
    d.Odometer = v; d.ZVTaskETE = v; d.EqMc = v; d.WaypointBearing = v; d.WaypointDistance = v;
    d.WaypointSpeed = v; d.MaxThermalHeight = v; d.NettoVario = v; d.VOpt = v; d.Vme = v;
    d.NextTrackBearing = v; d.EnergyHeight = v; d.TurnRate = v; d.NavAltitude = v; d.TaskStartSpeed = v;
    d.TaskStartAltitude = v; d.LDvario = v; d.ThermalEstimate_Longitude = v; d.ThermalEstimate_Latitude = v;
    d.ThermalEstimate_W = v; d.ThermalEstimate_R = v; d.TeammateBearing = v; d.TeammateRange = v;
    // Coordinates and times get the same value as heights, so latitudes far beyond 90 degrees and
    // negative durations reach the formatter as well.
    d.TeammateLatetude = v; d.TeammateLongitude = v; d.FlightTime = v; d.TakeOffTime = v;
    d.FreeFlightStartTime = v; d.FreeFlightStartQNH = v; d.FreeFlightStartQFE = v; d.HomeDistance = v;
    d.HomeRadial = v; d.ZoomDistance = v; d.TaskSpeedAchieved = v; d.TrueAirspeedEstimated = v;
    d.IndicatedAirspeedEstimated = v; d.timeCruising = v; d.timeCircling = v; d.MinAltitude = v;
    d.MaxAltitude = v; d.MaxHeightGain = v; d.HeadWind = v; d.GPSVario = v; d.TurnRateWind = v;
    d.BankAngle = v; d.PitchAngle = v; d.TaskTimeToGoTurningNow = v; d.TotalHeightClimb = v;
    d.GliderSinkRate = v; d.Gload = v; d.Essing = v; d.TerrainBase = v; d.GRFinish = v;
    d.TaskAltitudeArrival = v; d.TaskTotalDistance = v; d.TaskFAIDistance = v; d.Experimental = v;
}

// No frame is drawn here; the tests call the formatter directly.
struct ExtremeValueTextTest : zvtest::MapFixture {};

TEST_F(ExtremeValueTextTest, EveryIdentifierWithExtremeRecords) {
  const double inf = std::numeric_limits<double>::infinity();
  // The steps strain different things. 1e12 no longer fits a 32-bit integer, though it fits a
  // 64-bit one; 1e300 fits neither, takes 301 digits in fixed notation, and overflows to infinity
  // when squared. Both signs are tried, as a minus takes one more character.
  const double values[] = {kLargestMeasure, -kLargestMeasure, 1e12, -1e12, 1e300, -1e300,
                           inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (const unsigned units : {1u, 2u}) {
    SpeedUnit_Config = TaskSpeedUnit_Config = units;
    DistanceUnit_Config = AltitudeUnit_Config = LiftUnit_Config = units;
    // The conversion factors follow the settings only after this call, so it must come after all
    // five assignments and before the first text is made.
    Units::NotifyUnitChanged();
    for (const double v : values) {
      // The map's own copies are written, since the formatter is called without an UpdateInfo that
      // would bring the values over from the flight records.
      FillRecords(MapWindow::DrawInfo, MapWindow::DerivedDrawInfo, v);
      for (const bool flying : {false, true}) {
        // Set after FillRecords and for each pass, so every identifier is formatted both on the
        // ground and in flight with the same numbers.
        MapWindow::DerivedDrawInfo.Flying = flying;
        // The upper bound is a plain number, not tied to the list of identifiers: one numbered 300
        // or more would not be tried. With two unit settings, nine values and two flight states
        // this makes 10800 calls.
        for (int id = 0; id < 300; ++id) {
          char value[ZVFORMAT_BUFFER_SIZE], unit[ZVFORMAT_BUFFER_SIZE], title[ZVFORMAT_BUFFER_SIZE];
          // The buffers are new and unset in each pass. Ending them here gives strlen a terminated
          // text even when the call writes nothing for an identifier.
          value[0] = unit[0] = title[0] = '\0';
          MapWindow::ZVFormatValue(static_cast<short>(id), true, value, unit, title);
          // Strictly less, because the closing zero needs a place too: the longest text allowed is
          // one character shorter than the buffer.
          EXPECT_LT(std::strlen(value), sizeof(value)) << id << " " << v;
        }
      }
    }
  }
  // Records and unit settings are global and outlive the test, so empty records and fixed units
  // are put back for those that run later in the same process. The second notification is needed
  // for the factors to match again.
  MapWindow::DrawInfo = NMEA_INFO{};
  MapWindow::DerivedDrawInfo = DERIVED_INFO{};
  SpeedUnit_Config = TaskSpeedUnit_Config = DistanceUnit_Config = 2;
  AltitudeUnit_Config = LiftUnit_Config = 1;
  Units::NotifyUnitChanged();
}

}  // namespace
