// Numbers of attribute tables read as int.
#include <gtest/gtest.h>

#include <climits>

#include "ShapeFileWriter.h"
#include "lib/shapelib/mapshape.h"
#include "support/TestSupport.h"

// Each text becomes the single field of its own record, so record i answers for cases[i]. Wrapping
// to 32 bits would turn 3000000000 into -1294967296. The texts of twenty nines exceed 64 bits as
// well, so passing through a 64-bit integer without a bound would not be enough either.
TEST(DbfNumber, IntegersBeyondIntHoldAtTheBoundNotWrapped) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"2147483647", INT_MAX},           {"-2147483648", INT_MIN},      {"3000000000", INT_MAX},
      {"-3000000000", INT_MIN},          {"8000000000000", INT_MAX},    {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN}, {"  42", 42},                  {"", 0},
  };
  std::vector<std::vector<std::string>> rows;
  for (const auto& c : cases) rows.push_back({c.text});
  zvtest::TempDir dir;
  zvtest::WriteWholeFile(dir.file("t.dbf"), shptest::WriteDbf({{"POP", 'N', 24, 0}}, rows));
  DBFHandle dbf = msDBFOpen(dir.file("t.dbf").c_str(), "rb");
  ASSERT_NE(dbf, nullptr);
  for (size_t i = 0; i < rows.size(); i++)
    EXPECT_EQ(msDBFReadIntegerAttribute(dbf, static_cast<int>(i), 0), cases[i].value) << cases[i].text;
  msDBFClose(dbf);
}
