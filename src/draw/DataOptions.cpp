/*
 * Builds the table of displayable values: for each value id a unit group, a description and a
 * title in the loaded language. The constant rows of kRows hold the texts as lookup keys;
 * FillDataOptions clears Data_Options and sends each row through SetDataOption, which translates
 * it with ZVGetText and raises NumDataOptions to cover it. DataOptionOf reads the result and
 * clamps an id to the rows in use, so it always has something to return. The table stores
 * translated texts, so FillDataOptions must run before the first lookup and again after a change
 * of language.
 */
#include "draw/DataOptions.h"

#include "core/GlobalsState.h"
#include "core/Language.h"

// The index is the value's VID number. A row holds pointers to its texts, not copies, so a text
// that ZVGetText returned must stay valid until the next refill.
DATAOPTIONS Data_Options[DATAOPTIONS_SIZE];

namespace {

// The part of a row that does not depend on the language. The texts stay as keys here and are
// translated at each fill, so a change of language needs no second list.
struct Row {
  UnitGroup_t group;
  const char* description;
  const char* title;
};

// The position in this list is the value's id; the numbers beside the rows are only comments and
// bind nothing. Add a new row at the end and raise VID_LAST_ROW with it. The reserved ids 14, 19
// and 50 keep their rows for this reason: without row 14, VID_FINAL_ALTITUDE_DIFF (15) would show
// the unit and texts of row 16, and each later id would be off by one as well. Plain texts such as
// "Atn1Brg" go through ZVGetText just like the numbered keys.
constexpr Row kRows[] = {
    {ugAltitude, "_@M1001_", "_@M1002_"},  // 0 VID_ALTITUDE
    {ugAltitude, "_@M1003_", "_@M1004_"},  // 1 VID_HEIGHT_AGL
    {ugVerticalSpeed, "_@M1005_", "_@M1006_"},  // 2 VID_AVERAGE_30S
    {ugNone, "_@M1007_", "_@M1008_"},  // 3 VID_NEXT_BEARING
    {ugNone, "_@M1009_", "_@M1010_"},  // 4 VID_GLIDE_RATIO_CURRENT
    {ugNone, "_@M1011_", "_@M1012_"},  // 5 VID_GLIDE_RATIO_CRUISE
    {ugHorizontalSpeed, "_@M1013_", "_@M1014_"},  // 6 VID_GROUND_SPEED
    {ugVerticalSpeed, "_@M1015_", "_@M1016_"},  // 7 VID_LAST_THERMAL_AVERAGE
    {ugAltitude, "_@M1017_", "_@M1018_"},  // 8 VID_LAST_THERMAL_GAIN
    {ugNone, "_@M1019_", "_@M1020_"},  // 9 VID_LAST_THERMAL_TIME
    {ugVerticalSpeed, "_@M1021_", "_@M1022_"},  // 10 VID_MACCREADY
    {ugDistance, "_@M1023_", "_@M1024_"},  // 11 VID_NEXT_DISTANCE
    {ugAltitude, "_@M1025_", "_@M1026_"},  // 12 VID_NEXT_ALTITUDE_DIFF
    {ugAltitude, "_@M1027_", "_@M1028_"},  // 13 VID_NEXT_ALTITUDE_REQUIRED
    {ugNone, "_@M1807_", "_@M1030_"},  // 14 VID_RESERVED_14
    {ugAltitude, "_@M1031_", "_@M1032_"},  // 15 VID_FINAL_ALTITUDE_DIFF
    {ugAltitude, "_@M1033_", "_@M1034_"},  // 16 VID_FINAL_ALTITUDE_REQUIRED
    {ugTaskSpeed, "_@M1035_", "_@M1036_"},  // 17 VID_TASK_SPEED
    {ugDistance, "_@M1037_", "_@M1038_"},  // 18 VID_FINAL_DISTANCE
    {ugNone, "_@M1039_", "_@M1040_"},  // 19 VID_RESERVED_19
    {ugAltitude, "_@M1041_", "_@M1042_"},  // 20 VID_TERRAIN_ELEVATION
    {ugVerticalSpeed, "_@M1043_", "_@M1044_"},  // 21 VID_THERMAL_AVERAGE
    {ugAltitude, "_@M1045_", "_@M1046_"},  // 22 VID_THERMAL_GAIN
    {ugNone, "_@M1047_", "_@M1048_"},  // 23 VID_TRACK
    {ugVerticalSpeed, "_@M1049_", "_@M1050_"},  // 24 VID_VARIO
    {ugWindSpeed, "_@M1051_", "_@M1052_"},  // 25 VID_WIND_SPEED
    {ugNone, "_@M1053_", "_@M1054_"},  // 26 VID_WIND_BEARING
    {ugNone, "_@M1055_", "_@M1056_"},  // 27 VID_AAT_TIME_TO_GO
    {ugDistance, "_@M1057_", "_@M1058_"},  // 28 VID_AAT_MAX_DISTANCE
    {ugDistance, "_@M1059_", "_@M1060_"},  // 29 VID_AAT_MIN_DISTANCE
    {ugTaskSpeed, "_@M1061_", "_@M1062_"},  // 30 VID_AAT_MAX_SPEED
    {ugTaskSpeed, "_@M1063_", "_@M1064_"},  // 31 VID_AAT_MIN_SPEED
    {ugHorizontalSpeed, "_@M1065_", "_@M1066_"},  // 32 VID_AIRSPEED_INDICATED
    {ugAltitude, "_@M1067_", "_@M1068_"},  // 33 VID_ALTITUDE_BARO
    {ugHorizontalSpeed, "_@M1069_", "_@M1070_"},  // 34 VID_SPEED_MACCREADY
    {ugNone, "_@M1071_", "_@M1072_"},  // 35 VID_PERCENT_CLIMB
    {ugNone, "_@M1073_", "_@M1074_"},  // 36 VID_FLIGHT_TIME
    {ugNone, "_@M1075_", "_@M1076_"},  // 37 VID_G_LOAD
    {ugNone, "_@M1698_", "_@M1699_"},  // 38 VID_EMPTY
    {ugNone, "_@M1079_", "_@M1080_"},  // 39 VID_TIME_LOCAL
    {ugNone, "_@M1081_", "_@M1082_"},  // 40 VID_TIME_UTC
    {ugNone, "_@M1083_", "_@M1084_"},  // 41 VID_TASK_TIME_TO_GO
    {ugNone, "_@M1085_", "_@M1086_"},  // 42 VID_NEXT_TIME_TO_GO
    {ugHorizontalSpeed, "_@M1087_", "_@M1088_"},  // 43 VID_SPEED_TO_FLY
    {ugVerticalSpeed, "_@M1089_", "_@M1090_"},  // 44 VID_NETTO_VARIO
    {ugNone, "_@M1091_", "_@M1092_"},  // 45 VID_TASK_ARRIVAL_TIME
    {ugNone, "_@M1093_", "_@M1094_"},  // 46 VID_NEXT_ARRIVAL_TIME
    {ugNone, "_@M1095_", "_@M1096_"},  // 47 VID_NEXT_BEARING_DIFF
    {ugNone, "_@M1097_", "_@M1098_"},  // 48 VID_OUTSIDE_TEMPERATURE
    {ugNone, "_@M1099_", "_@M1100_"},  // 49 VID_RELATIVE_HUMIDITY
    {ugNone, "_@M1101_", "_@M1102_"},  // 50 VID_RESERVED_50
    {ugDistance, "_@M1103_", "_@M1104_"},  // 51 VID_AAT_TARGET_DISTANCE
    {ugTaskSpeed, "_@M1105_", "_@M1106_"},  // 52 VID_AAT_TARGET_SPEED
    {ugNone, "_@M1107_", "_@M1108_"},  // 53 VID_GLIDE_RATIO_VARIO
    {ugHorizontalSpeed, "_@M1109_", "_@M1110_"},  // 54 VID_AIRSPEED_TRUE
    {ugNone, "_@M1111_", "_@M1112_"},  // 55 VID_TEAM_CODE
    {ugNone, "_@M1113_", "_@M1114_"},  // 56 VID_TEAM_BEARING
    {ugNone, "_@M1115_", "_@M1116_"},  // 57 VID_TEAM_BEARING_DIFF
    {ugNone, "_@M1117_", "_@M1118_"},  // 58 VID_TEAM_RANGE
    {ugTaskSpeed, "_@M1119_", "_@M1120_"},  // 59 VID_TASK_SPEED_INSTANT
    {ugDistance, "_@M1121_", "_@M1122_"},  // 60 VID_HOME_DISTANCE
    {ugTaskSpeed, "_@M1123_", "_@M1124_"},  // 61 VID_TASK_SPEED_ACHIEVED
    {ugNone, "_@M1125_", "_@M1126_"},  // 62 VID_TASK_TIME_TOTAL
    {ugVerticalSpeed, "_@M1127_", "_@M1128_"},  // 63 VID_CLIMB_AVERAGE_TOTAL
    {ugNone, "_@M1695_", "_@M1695_"},  // 64 VID_LOGGER_STATUS
    {ugNone, "_@M1131_", "_@M1132_"},  // 65 VID_BATTERY
    {ugNone, "_@M1133_", "_@M1134_"},  // 66 VID_FINAL_GLIDE_RATIO
    {ugNone, "_@M1135_", "_@M1136_"},  // 67 VID_ALTERNATE1_GLIDE_RATIO
    {ugNone, "_@M1137_", "_@M1138_"},  // 68 VID_ALTERNATE2_GLIDE_RATIO
    {ugNone, "_@M1139_", "_@M1140_"},  // 69 VID_BEST_ALTERNATE_GLIDE_RATIO
    {ugAltitude, "_@M1141_", "_@M1142_"},  // 70 VID_ALTITUDE_QFE
    {ugNone, "_@M1143_", "_@M1144_"},  // 71 VID_GLIDE_RATIO_AVERAGE
    {ugNone, "_@M1145_", "_@M1146_"},  // 72 VID_NEXT_GLIDE_RATIO
    {ugNone, "_@M1147_", "_@M1148_"},  // 73 VID_FLIGHT_LEVEL
    {ugDistance, "_@M1149_", "_@M1150_"},  // 74 VID_TASK_DISTANCE_COVERED
    {ugAltitude, "_@M1151_", "_@M1152_"},  // 75 VID_ALTERNATE1_ARRIVAL
    {ugAltitude, "_@M1153_", "_@M1154_"},  // 76 VID_ALTERNATE2_ARRIVAL
    {ugAltitude, "_@M1155_", "_@M1156_"},  // 77 VID_BEST_ALTERNATE_ARRIVAL
    {ugNone, "_@M1157_", "_@M1158_"},  // 78 VID_HOME_RADIAL
    {ugDistance, "_@M1159_", "_@M1160_"},  // 79 VID_AIRSPACE_DISTANCE
    {ugNone, "_@M1161_", "_@M1162_"},  // 80 VID_EXT_BATTERY_BANK
    {ugNone, "_@M1163_", "_@M1164_"},  // 81 VID_EXT_BATTERY1
    {ugNone, "_@M1165_", "_@M1166_"},  // 82 VID_EXT_BATTERY2
    {ugDistance, "_@M1167_", "_@M1168_"},  // 83 VID_ODOMETER
    {ugInvAltitude, "_@M1169_", "_@M1170_"},  // 84 VID_ALTITUDE_ALT_UNIT
    {ugInvAltitude, "_@M1171_", "_@M1172_"},  // 85 VID_HEIGHT_AGL_ALT_UNIT
    {ugAltitude, "_@M1173_", "_@M1174_"},  // 86 VID_ALTITUDE_GPS
    {ugVerticalSpeed, "_@M1175_", "_@M1176_"},  // 87 VID_MACCREADY_EQUIVALENT
    {ugNone, "_@M1177_", "_@M1178_"},  // 88 VID_FREE_RAM
    {ugNone, "_@M1179_", "_@M1180_"},  // 89 VID_ENERGY_HEIGHT
    {ugNone, "_@M1455_", "_@M1456_"},  // 90 VID_CONTEST_CLASSIC_DISTANCE
    {ugNone, "_@M1457_", "_@M1458_"},  // 91 VID_CONTEST_FAI_DISTANCE
    {ugNone, "_@M1459_", "_@M1460_"},  // 92 VID_CONTEST_LEAGUE_DISTANCE
    {ugNone, "_@M1461_", "_@M1462_"},  // 93 VID_CONTEST_3TP_DISTANCE
    {ugNone, "_@M1463_", "_@M1464_"},  // 94 VID_CONTEST_CLASSIC_PREDICTED_DISTANCE
    {ugNone, "_@M1465_", "_@M1466_"},  // 95 VID_CONTEST_FAI_PREDICTED_DISTANCE
    {ugNone, "_@M1469_", "_@M1470_"},  // 96 VID_CONTEST_3TP_PREDICTED_DISTANCE
    {ugNone, "_@M1471_", "_@M1472_"},  // 97 VID_CONTEST_CLASSIC_SPEED
    {ugNone, "_@M1473_", "_@M1474_"},  // 98 VID_CONTEST_FAI_SPEED
    {ugNone, "_@M1475_", "_@M1476_"},  // 99 VID_CONTEST_LEAGUE_SPEED
    {ugNone, "_@M1477_", "_@M1478_"},  // 100 VID_CONTEST_3TP_SPEED
    {ugNone, "_@M1479_", "_@M1480_"},  // 101 VID_CONTEST_CLASSIC_PREDICTED_SPEED
    {ugNone, "_@M1481_", "_@M1482_"},  // 102 VID_CONTEST_FAI_PREDICTED_SPEED
    {ugNone, "_@M1485_", "_@M1486_"},  // 103 VID_CONTEST_3TP_PREDICTED_SPEED
    {ugNone, "_@M1487_", "_@M1488_"},  // 104 VID_CONTEST_CLASSIC_SCORE
    {ugNone, "_@M1489_", "_@M1490_"},  // 105 VID_CONTEST_FAI_SCORE
    {ugNone, "_@M1491_", "_@M1492_"},  // 106 VID_CONTEST_LEAGUE_SCORE
    {ugNone, "_Reserved 3", "_@M1494_"},  // 107 VID_CONTEST_3TP_SCORE
    {ugNone, "_@M1495_", "_@M1496_"},  // 108 VID_CONTEST_CLASSIC_PREDICTED_SCORE
    {ugNone, "_@M1497_", "_@M1498_"},  // 109 VID_CONTEST_FAI_PREDICTED_SCORE
    {ugNone, "_Reserved 4", "_@M1502_"},  // 110 VID_CONTEST_3TP_PREDICTED_SCORE
    {ugNone, "_@M1503_", "_@M1504_"},  // 111 VID_CONTEST_PLUS_SCORE
    {ugNone, "_@M1505_", "_@M1506_"},  // 112 VID_CONTEST_PLUS_PREDICTED_SCORE
    {ugNone, "_@M1640_", "_@M1641_"},  // 113 VID_FLAPS
    {ugNone, "_@M1285_", "_@M1286_"},  // 114 VID_AIRSPACE_VERTICAL_DISTANCE
    {ugAltitude, "_@M1644_", "_@M1645_"},  // 115 VID_HOME_ARRIVAL
    {ugNone, "_@M1761_", "Atn1Brg"},  // 116 VID_ALTERNATE1_BEARING
    {ugNone, "_@M1762_", "Atn2Brg"},  // 117 VID_ALTERNATE2_BEARING
    {ugNone, "_@M1763_", "BstBrg"},  // 118 VID_BEST_ALTERNATE_BEARING
    {ugDistance, "_@M1764_", "Atn1Dst"},  // 119 VID_ALTERNATE1_DISTANCE
    {ugDistance, "_@M1765_", "Atn2Dst"},  // 120 VID_ALTERNATE2_DISTANCE
    {ugDistance, "_@M1766_", "BstDst"},  // 121 VID_BEST_ALTERNATE_DISTANCE
    {ugAltitude, "_@M1767_", "_@M1768_"},  // 122 VID_ALTITUDE_MAX
    {ugAltitude, "_@M1769_", "_@M1770_"},  // 123 VID_HEIGHT_GAIN_MAX
    {ugWindSpeed, "_@M1771_", "_@M1772_"},  // 124 VID_HEAD_WIND
    {ugDistance, "_@M1507_", "_@M1508_"},  // 125 VID_TRIANGLE_CLOSE_DISTANCE
    {ugNone, "_@M1509_", "_@M1510_"},  // 126 VID_TRIANGLE_CLOSE_PERCENT
    {ugNone, "Bank angle", "_@M1197_"},  // 127 VID_BANK_ANGLE
    {ugNone, "_@M1841_", "Atn1Rad"},  // 128 VID_ALTERNATE1_RADIAL
    {ugNone, "_@M1842_", "Atn2Rad"},  // 129 VID_ALTERNATE2_RADIAL
    {ugNone, "_@M1287_", "HDG"},  // 130 VID_HEADING
    {ugDistance, "_@M1843_", "Atn1 nm"},  // 131 VID_ALTERNATE1_DISTANCE_NM
    {ugDistance, "_@M1844_", "Atn2 nm"},  // 132 VID_ALTERNATE2_DISTANCE_NM
    {ugHorizontalSpeed, "_@M2312_", "_@M2313_"},  // 133 VID_VME
    {ugNone, "_@M2314_", "_@M2315_"},  // 134 VID_OVERTARGET
    {ugAltitude, "_@M2323_", "_@M2324_"},  // 135 VID_ALTITUDE_QNE
    {ugDistance, "_@M2190_", "_@M2191_"},  // 136 VID_NEXT_SECTOR_DISTANCE
};
// Stops the build when a row is added or dropped without VID_LAST_ROW moving along: 137 rows stand
// for the ids 0 to 136. Only the number is checked, so two rows in swapped order still pass.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == VID_LAST_ROW + 1);

}  // namespace

// Writes one row, or returns false and changes nothing when the index lies outside the table. Null
// texts are turned into empty ones only at the end of FillDataOptions, so a caller that sets a row
// of its own after a refill has to pass both texts.
bool SetDataOption(int index, UnitGroup_t group, const char* description, const char* title) {
  if (index < 0 || index >= DATAOPTIONS_SIZE) return false;
  DATAOPTIONS& row = Data_Options[index];
  row.UnitGroup = group;
  // A null skips the lookup and is stored as null, the mark by which FillDataOptions later finds a
  // row without a text.
  row.Description = description ? ZVGetText(description) : nullptr;
  row.Title = title ? ZVGetText(title) : nullptr;
  // The count is one past the highest index written and is not lowered here or in a refill. If the
  // table has room for it, writing row 140 when the count is 137 makes it 141, and rows 137 to 139
  // then count as used, with the empty texts the last refill gave them.
  if (index >= NumDataOptions) NumDataOptions = index + 1;
  return true;
}

// Works in three passes whose order matters: clear, translate, then replace the nulls. A row that
// a caller added above VID_LAST_ROW through SetDataOption is wiped too and must be set again after
// each refill, although NumDataOptions still counts it.
void FillDataOptions() {
  // Covers the whole array, so that no row above the constant ones keeps a text of the previous
  // language.
  for (DATAOPTIONS& row : Data_Options) row = DATAOPTIONS{};
  // The loop bound matches the size of kRows by the assertion above. After it NumDataOptions is at
  // least 137.
  for (int i = 0; i <= VID_LAST_ROW; ++i) SetDataOption(i, kRows[i].group, kRows[i].description, kRows[i].title);
  // No consumer meets a null text.
  for (DATAOPTIONS& row : Data_Options) {
    // This pass also runs over the rows that kRows does not fill, since DataOptionOf can return
    // one of them once the count has grown past 137.
    if (row.Description == nullptr) row.Description = "";
    if (row.Title == nullptr) row.Title = "";
  }
}

// Answers every id with a row instead of failing: with 137 rows in use, id -5 gives row 0 and id
// 500 gives row 136. The reference points into the table itself, so what it shows changes at the
// next refill.
const DATAOPTIONS& DataOptionOf(int id) {
  static const DATAOPTIONS empty{ugNone, "", ""};
  // Without this limit, a count larger than the array would let the clamp below pick an index past
  // its end.
  const int rows = NumDataOptions < DATAOPTIONS_SIZE ? NumDataOptions : DATAOPTIONS_SIZE;
  // With no rows in use there is no last row to clamp to, as rows - 1 would be -1; the static
  // blank row, without a unit group, is returned instead.
  if (rows <= 0) return empty;
  if (id < 0) id = 0;
  if (id >= rows) id = rows - 1;
  return Data_Options[id];
}
