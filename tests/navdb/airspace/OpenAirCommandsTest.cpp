// The commands of the extended OpenAir format (activation times, transponder
// codes, airway segments, types) are read without asking the pilot; lines no
// version of the format knows still are parse errors, logged one by one and
// told to the pilot once per file.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AirspaceTestSupport.h"
#include "core/MessageBox.h"

namespace {

std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

int Record(const char* text, const char*, MsgType_t) {
  Messages().emplace_back(text);
  return IdOk;
}

class OpenAirCommands : public AirspaceTest {
protected:
  void SetUp() override {
    AirspaceTest::SetUp();
    Messages().clear();
    SetMessageBoxAnswerer(Record);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    AirspaceTest::TearDown();
  }
};

// The lines of a file as the reader counts them (LF, CR or CR LF).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The command of a line of the extended format, or "" for any other line.
std::string ExtendedCommand(const std::string& line) {
  size_t i = line.find_first_not_of(" \t\xEF\xBB\xBF");
  if (i == std::string::npos || i + 1 >= line.size()) return "";
  auto upper = [&](size_t k) { return static_cast<char>(toupper(static_cast<unsigned char>(line[k]))); };
  std::string cmd{upper(i), upper(i + 1)};
  if (cmd[0] == 'V') {  // V X=, V D=, V W= (VX= alike)
    const size_t v = cmd[1] == ' ' ? i + 2 : i + 1;
    if (v < line.size() && (upper(v) == 'X' || upper(v) == 'D' || upper(v) == 'W')) return std::string("V") + upper(v);
    return "";
  }
  static const char* const kCommands[] = {"AC", "AN", "AY", "AF", "AG", "AA", "AX", "AH",
                                          "AL", "DP", "DA", "DB", "DC", "DY"};
  for (const char* known : kCommands)
    if (cmd == known) return cmd;
  return "";
}

int MessageLine(const std::string& message) {
  int line = 0;
  return std::sscanf(message.c_str(), "Parse error at line %d", &line) == 1 ? line : 0;
}

// The numbers of the lines the run-time log names as skipped.
std::vector<int> SkippedLines(const std::string& log) {
  std::vector<int> out;
  const std::string mark = "OpenAir line ";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    int line = 0;
    if (std::sscanf(log.c_str() + at, "OpenAir line %d skipped", &line) == 1) out.push_back(line);
  }
  return out;
}

}  // namespace

TEST_F(OpenAirCommands, EveryCommandOfTheExtendedFormatIsRead) {
  LoadOpenAirFile(zvtest::FixturePath("navdb/airspace/openair-extended.txt"));
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  // The airway of DY lines only has no border: dropped without a message.
  ASSERT_EQ(Count(), 3u);

  CAirspace* ctr = At(0);
  EXPECT_EQ(ctr->Type(), CLASSD);
  EXPECT_STREQ(ctr->Name(), "CTR ALPHA F 123.300 G ALPHA T");  // 29 bytes
  EXPECT_EQ(ctr->Top()->Base, abFL);
  EXPECT_DOUBLE_EQ(ctr->Top()->FL, 95);
  EXPECT_EQ(ctr->Base()->Base, abAGL);
  EXPECT_EQ(ctr->GeoPoints().size(), 5u);
  // Activation times do not hide the airspace: it counts as active.
  EXPECT_TRUE(ctr->IsHorizontalInside(7.05, 46.05));

  CAirspace* arcs = At(1);
  EXPECT_EQ(arcs->Type(), OTHER);  // class UNC
  EXPECT_STREQ(arcs->Name(), "ARCS");
  EXPECT_NEAR(arcs->Top()->Altitude, 5000 / 3.281, 1e-6);
  EXPECT_NEAR(arcs->Base()->AGL, 1000 / 3.281, 1e-6);
  EXPECT_GT(arcs->GeoPoints().size(), 30u);

  auto* circle = dynamic_cast<CAirspace_Circle*>(At(2));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Type(), CLASSG);
  EXPECT_NEAR(circle->Radius(), 2 * 1851.96, 1e-9);
  EXPECT_NEAR(circle->Center().latitude, 46.75, 1e-9);
}

TEST_F(OpenAirCommands, LinesOutsideTheFormatStayErrors) {
  const char* lines[] = {"AI 1", "AZ x", "DQ 1", "TC x", "XX y"};
  for (const char* line : lines) {
    Messages().clear();
    mgr().CloseAirspaces();
    LoadOpenAir(std::string("AC R\nAN A\n") + line + "\nDP 46:00:00 N 007:00:00 E\nDP 46:10:00 N 007:00:00 E\n"
                "DP 46:10:00 N 007:10:00 E\n");
    ASSERT_EQ(Messages().size(), 1u) << line;
    EXPECT_EQ(MessageLine(Messages()[0]), 3) << line;
    EXPECT_EQ(Count(), 1u) << line;
  }
}

// The published files: no line of a command the extended format defines asks
// the pilot anything. The small edge-case files beside them break coordinates
// on purpose: there only a point, arc or centre that cannot be read may ask.
// A damaged file asks once, with the count and the first line numbers, and
// logs every line; an airspace without a name is kept under its class and
// first point and counted in the log.
TEST_F(OpenAirCommands, OneQuestionPerFileAndNoAirspaceLost) {
  std::string text = "AC R\nAN FIRST\n";
  for (int k = 0; k < 12; ++k) text += "XX bad " + std::to_string(k) + "\n";  // lines 3 to 14
  text += "DP 46:00:00 N 007:00:00 E\nDP 46:10:00 N 007:00:00 E\nDP 46:10:00 N 007:10:00 E\n"
          "AC G\nAL GND\nAH 2500FT\nDP 47:30:00 N 008:15:30 E\nDP 47:40:00 N 008:15:30 E\nDP 47:40:00 N 008:25:00 E\n"
          "AC R\nAN LAST\nDP 46:00:00 N 007:00:00 E\nDP 46:10:00 N 007:00:00 E\nDP 46:10:00 N 007:10:00 E\n";
  std::filesystem::remove(data.file("RUNTIME.log"));
  LoadOpenAir(text);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(MessageLine(Messages()[0]), 3);
  EXPECT_NE(Messages()[0].find("\"XX BAD 0\""), std::string::npos) << Messages()[0];
  EXPECT_NE(Messages()[0].find("12 lines skipped, at lines 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, ..."), std::string::npos)
      << Messages()[0];
  const std::string log = zvtest::ReadWholeFile(data.file("RUNTIME.log"));
  const std::vector<int> skipped = SkippedLines(log);
  ASSERT_EQ(skipped.size(), 12u);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(skipped[k], 3 + k);
  ASSERT_EQ(Count(), 3u);
  EXPECT_STREQ(At(1)->Name(), "G 4730.000N 00815.500E");
  EXPECT_EQ(At(1)->Type(), CLASSG);
  EXPECT_NE(log.find("1 airspaces without a name kept"), std::string::npos) << log;
  EXPECT_STREQ(At(2)->Name(), "LAST");
}

// The German file of 2026 has a class G area without a name: it is there.
TEST_F(OpenAirCommands, UnnamedClassGAreaOfTheGermanFileIsKept) {
  ZV_REQUIRE_SHARED_DATA(path, "openair/aerofiles__2026_03_Airspace_Germany_OA1.txt");
  LoadOpenAirFile(path);
  int unnamed = 0;
  for (CAirspace* a : mgr().GetAllAirspaces()) {
    if (std::string(a->Name()).rfind("G ", 0) == 0 && a->Type() == CLASSG) ++unnamed;
  }
  EXPECT_EQ(unnamed, 1);
}

TEST_F(OpenAirCommands, PublishedFilesAskNothingAboutKnownCommands) {
  ZV_REQUIRE_SHARED_DATA(dir, "openair");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    const bool published = entry.path().parent_path() == std::filesystem::path(dir);
    Messages().clear();
    mgr().CloseAirspaces();
    std::filesystem::remove(data.file("RUNTIME.log"));
    LoadOpenAirFile(path);
    const std::vector<std::string> lines = Lines(zvtest::ReadWholeFile(path));
    // Every skipped line is in the log; the pilot hears of them once.
    const std::vector<int> skipped = SkippedLines(zvtest::ReadWholeFile(data.file("RUNTIME.log")));
    ASSERT_EQ(Messages().size(), skipped.empty() ? 0u : 1u) << path;
    if (!skipped.empty()) {
      EXPECT_EQ(MessageLine(Messages()[0]), skipped[0]) << path;
    }
    for (int n : skipped) {
      ASSERT_GE(n, 1) << path;
      ASSERT_LE(n, static_cast<int>(lines.size())) << path;
      const std::string command = ExtendedCommand(lines[n - 1]);
      if (published || command.empty()) {
        EXPECT_EQ(command, "") << path << ": line " << n;
      } else {
        EXPECT_TRUE(command == "DP" || command == "DA" || command == "DB" || command == "VX") << path << ": line " << n;
      }
    }
    ++files;
  }
  EXPECT_GT(files, 8);
}
