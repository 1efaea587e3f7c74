// The commands of the extended OpenAir format (activation times, transponder
// codes, airway segments, types) are read without asking the pilot; lines no
// version of the format knows still are parse errors.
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
TEST_F(OpenAirCommands, PublishedFilesAskNothingAboutKnownCommands) {
  ZV_REQUIRE_SHARED_DATA(dir, "openair");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    const bool published = entry.path().parent_path() == std::filesystem::path(dir);
    Messages().clear();
    mgr().CloseAirspaces();
    LoadOpenAirFile(path);
    const std::vector<std::string> lines = Lines(zvtest::ReadWholeFile(path));
    for (const std::string& m : Messages()) {
      const int n = MessageLine(m);
      ASSERT_GE(n, 1) << path << ": " << m;
      ASSERT_LE(n, static_cast<int>(lines.size())) << path << ": " << m;
      const std::string command = ExtendedCommand(lines[n - 1]);
      if (published || command.empty()) {
        EXPECT_EQ(command, "") << path << ": " << m;
      } else {
        EXPECT_TRUE(command == "DP" || command == "DA" || command == "DB" || command == "VX") << path << ": " << m;
        EXPECT_NE(m.find("Line skipped."), std::string::npos) << path << ": " << m;
      }
    }
    ++files;
  }
  EXPECT_GT(files, 8);
}
