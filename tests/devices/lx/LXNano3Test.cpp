// The LX Nano 3 declaration: IGC header and task lines in "$PLXVC" rows, each
// confirmed by the logger.
#include <fstream>

#include "LXTestSupport.h"
#include "core/MsgToken.h"

namespace {

using commtest::Sentence;

// Runs the Nano 3 declaration against a scripted port. SetUp fills a three-point declaration and
// installs the driver; a test that wants answers then calls Logger(), whose script rebuilds lines
// from the driver's writes, keeps them in `lines` and returns the reply. After devDeclare the
// tests compare those lines, the error text and the port's state. DeclarationRows is also called
// directly to check the row text without port traffic.
class Nano3 : public lxtest::LXTest {
protected:
  void SetUp() override {
    LXTest::SetUp();
    // Zeroing leaves `home` null, which gives the take-off and landing rows zero coordinates and
    // the names TAKEOFF and LANDING.
    std::memset(&decl, 0, sizeof(decl));
    std::strcpy(decl.PilotName, "Jane Doe");
    std::strcpy(decl.AircraftType, "LS8");
    std::strcpy(decl.AircraftRego, "D-1234");
    std::strcpy(decl.CompetitionID, "J1");
    std::strcpy(decl.CompetitionClass, "Std");
    decl.time = {2024, 6, 15, 10, 20, 30};
    // The coordinates exercise rounding to thousandths of a minute: 0.5083333 degrees is 30499.998
    // of them and must read 30500, and 47.9999999 must carry over to 48 degrees.
    points = {lxtest::Point("Start", 48.5, 9.25), lxtest::Point("Turn", -10.5083333, -5.25),
              lxtest::Point("Ziel", 47.9999999, 8.0)};
    Declare(points);
    d = Install("LX Nano 3");
    // A value the tests can recognise: they expect it again after devDeclare, whether that
    // succeeded or failed.
    port.timeout = 10;
  }

  // Stores pointers, not copies: the vector must outlive the declaration's use and must not grow
  // afterwards.
  void Declare(std::vector<WAYPOINT>& wps) {
    for (size_t k = 0; k < wps.size(); ++k) decl.waypoint[k] = &wps[k];
    decl.num_waypoints = static_cast<int>(wps.size());
  }

  // A logger that answers the identification request and confirms every
  // row, row `wrong` with the number of the row before it.
  void Logger(unsigned wrong = 0) {
    // Called with each write. The driver sends single bytes, so the script collects them and stays
    // silent until the newline completes a sentence.
    port.script = [this, wrong](const std::string& w) -> std::string {
      line += w;
      if (w != "\n") return "";
      const std::string heard = line;
      line.clear();
      lines.push_back(heard);
      if (heard.rfind("$PLXVC,INFO,R*", 0) == 0) return Sentence("PLXVC,INFO,A,NANO3,5501,2.05");
      unsigned row = 0;
      if (std::sscanf(heard.c_str(), "$PLXVC,DECL,W,%u,", &row) != 1) return "";
      // With `wrong` 4, row 4 is answered with 3. The default 0 matches no row, as rows count from
      // 1.
      return Sentence("PLXVC,DECL,C," + std::to_string(row == wrong ? row - 1 : row));
    };
  }

  Declaration_t decl;
  std::vector<WAYPOINT> points;
  PDeviceDescriptor_t d = nullptr;
  std::string line;
  std::vector<std::string> lines;  // what the logger heard
};

TEST_F(Nano3, RowsOfADeclaration) {
  const std::vector<std::string> rows = DevLXNanoIII::DeclarationRows(decl);
  // Five header rows, then the task line: date 150624, time 102030, a zero date, task number 0001
  // and 01 turn point, which is the three points less start and finish.
  const std::vector<std::string> expected = {
      "HFPLTPILOT:Jane Doe",
      "HFGTYGLIDERTYPE:LS8",
      "HFGIDGLIDERID:D-1234",
      "HFCIDCOMPETITIONID:J1",
      "HFCCLCOMPETITIONCLASS:Std",
      "C150624102030000000000101",
      "C0000000N00000000ETAKEOFF",
      "C4830000N00915000EStart",
      "C1030500S00515000WTurn",
      "C4800000N00800000EZiel",  // minutes never read 60
      "C0000000N00000000ELANDING",
  };
  EXPECT_EQ(rows, expected);
  WAYPOINT home = lxtest::Point("Home", -45.0, 7.0);
  decl.home = &home;
  const std::vector<std::string> withHome = DevLXNanoIII::DeclarationRows(decl);
  // Home takes the place of both take-off (row 6) and landing (the last row).
  EXPECT_EQ(withHome[6], "C4500000S00700000EHome");
  EXPECT_EQ(withHome[10], "C4500000S00700000EHome");
  // A pilot's text stays inside its field.
  std::strcpy(decl.PilotName, "Doe, Jane*");
  // The comma and the asterisk, which delimit fields and checksum in a sentence, each become one
  // space, so the length is unchanged.
  EXPECT_EQ(DevLXNanoIII::DeclarationRows(decl)[0], "HFPLTPILOT:Doe  Jane ");
}

TEST_F(Nano3, DeclaredRowByRow) {
  Logger();
  char error[64] = "";
  ASSERT_TRUE(devDeclare(d, &decl, sizeof(error), error)) << error;
  // The identification request and 11 rows; each row carries its own number and the total.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], Sentence("PLXVC,INFO,R"));
  EXPECT_EQ(lines[1], Sentence("PLXVC,DECL,W,1,11,HFPLTPILOT:Jane Doe,"));
  EXPECT_EQ(lines[11], Sentence("PLXVC,DECL,W,11,11,C0000000N00000000ELANDING,"));
  // Every byte goes out on its own.
  for (const std::string& w : port.writes) EXPECT_EQ(w.size(), 1u);
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
}

TEST_F(Nano3, AccentsReachTheLoggerAsQuestionMarks) {
  Logger();
  // The accented letter is two bytes in UTF-8, and each byte becomes its own question mark.
  std::strcpy(decl.PilotName, "J\xC3\xB6rg");
  char error[64] = "";
  ASSERT_TRUE(devDeclare(d, &decl, sizeof(error), error)) << error;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], Sentence("PLXVC,DECL,W,1,11,HFPLTPILOT:J??rg,"));
}

TEST_F(Nano3, WrongConfirmationStopsTheRows) {
  Logger(4);
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  EXPECT_STREQ(error, MsgToken(1414));
  ASSERT_EQ(lines.size(), 5u);  // identification and rows 1 to 4
  EXPECT_EQ(lines[4].rfind("$PLXVC,DECL,W,4,11,", 0), 0u);
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
}

TEST_F(Nano3, SilentLogger) {
  const uint64_t start = clock.NowUS();
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  EXPECT_STREQ(error, MsgToken(1414));
  // No script answers here, so the request is the whole output: no row follows a missing
  // identification.
  EXPECT_EQ(port.stream, Sentence("PLXVC,INFO,R"));
  // The answer's time-out and two pauses.
  EXPECT_EQ(clock.NowUS() - start, (2000u + 600) * 1000);
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
}

TEST_F(Nano3, CountCheckedAfterTheIdentification) {
  Logger();
  // Eleven points are refused with message 1413 instead of 1414, after the request was answered
  // but before any row went out.
  std::vector<WAYPOINT> many(11, lxtest::Point("P", 1, 1));
  Declare(many);
  char error[64] = "";
  EXPECT_FALSE(devDeclare(d, &decl, sizeof(error), error));
  EXPECT_STREQ(error, MsgToken(1413));
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(port.running);
  EXPECT_EQ(port.timeout, 10);
}

// Declarations recorded by LX loggers: the rows built from their pilot data
// and task points are their header lines and task-point lines.
TEST_F(Nano3, RowsEqualRealLoggerDeclarations) {
  for (const char* file : {"igc/igcparser__1G_77fv6m71.igc", "igc/gpsbabel__27GLQKF3.igc",
                           "igc/aerofiles__bad-line.igc"}) {
    SCOPED_TRACE(file);
    ZV_REQUIRE_SHARED_DATA(path, file);
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::vector<std::string> header, task;
    while (std::getline(in, text)) {
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
      if (text.rfind("HF", 0) == 0) header.push_back(text);
      if (text.rfind("C", 0) == 0) task.push_back(text);
    }
    ASSERT_GE(task.size(), 5u);  // the task line, take-off, points, landing

    Declaration_t real{};
    struct Key {
      const char* row;  // the row's key
      char* field;
      size_t size;
    } keys[] = {{"HFPLTPILOT", real.PilotName, sizeof(real.PilotName)},
                {"HFGTYGLIDERTYPE", real.AircraftType, sizeof(real.AircraftType)},
                {"HFGIDGLIDERID", real.AircraftRego, sizeof(real.AircraftRego)},
                {"HFCIDCOMPETITIONID", real.CompetitionID, sizeof(real.CompetitionID)},
                {"HFCCLCOMPETITIONCLASS", real.CompetitionClass, sizeof(real.CompetitionClass)}};
    std::vector<std::string> headerLines;
    for (const Key& k : keys) {
      std::string found;
      for (const std::string& h : header) {
        // Five characters such as "HFPLT" identify the record whatever its long name; if several
        // lines match, the last one counts.
        if (h.rfind(std::string(k.row).substr(0, 5), 0) == 0) found = h;
      }
      ASSERT_FALSE(found.empty()) << k.row;
      const std::string value = found.substr(found.find(':') + 1);
      // A value too long for its field is cut here but kept whole in headerLines, so the
      // comparison below would fail.
      std::snprintf(k.field, k.size, "%s", value.c_str());
      // "HFPLTPILOTINCHARGE:" is the same record under its longer name.
      headerLines.push_back(std::string(k.row) + ":" + value);
    }
    std::vector<WAYPOINT> wps;
    // Skips the task line and take-off in front and the landing at the end.
    for (size_t i = 2; i + 1 < task.size(); ++i) {
      const std::string& c = task[i];
      // Degrees, then minutes in thousandths, 60000 to a degree: "4830000" is 48 + 30000 / 60000 =
      // 48.5.
      const double lat = std::stoi(c.substr(1, 2)) + std::stoi(c.substr(3, 5)) / 60000.0;
      const double lon = std::stoi(c.substr(9, 3)) + std::stoi(c.substr(12, 5)) / 60000.0;
      wps.push_back(lxtest::Point(c.substr(18).c_str(), c[8] == 'S' ? -lat : lat, c[17] == 'W' ? -lon : lon));
    }
    // Pointers are taken only now, because push_back may move the elements.
    for (size_t k = 0; k < wps.size(); ++k) real.waypoint[k] = &wps[k];
    real.num_waypoints = static_cast<int>(wps.size());
    // An arbitrary date: of the task line only the last two digits, the turn point count, are
    // compared.
    real.time = {2024, 1, 1, 0, 0, 0};

    const std::vector<std::string> rows = DevLXNanoIII::DeclarationRows(real);
    // The 8 are five header rows, the task line, take-off and landing; the points therefore start
    // at row 7.
    ASSERT_EQ(rows.size(), wps.size() + 8);
    for (size_t k = 0; k < headerLines.size(); ++k) EXPECT_EQ(rows[k], headerLines[k]);
    for (size_t k = 0; k < wps.size(); ++k) EXPECT_EQ(rows[7 + k], task[2 + k]);
    // The number of turn points is the logger's.
    EXPECT_EQ(rows[5].substr(rows[5].size() - 2), task[0].substr(task[0].size() - 2));
  }
}

}  // namespace
