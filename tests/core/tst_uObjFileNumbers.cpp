// The general number text of the profile text files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "uObjFile.h"

using namespace tarven;

namespace {

struct GeneralCase {
  double v;
  const char* text;
};
// gtest prints a parameter with operator<<; printing the expected text keeps failure messages
// readable.
std::ostream& operator<<(std::ostream& os, const GeneralCase& c) { return os << c.text; }

class FormatGeneralTable : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTable, GivesText) {
  const GeneralCase c = GetParam();
  EXPECT_EQ(FormatGeneral(c.v).toStdString(), c.text);
  // What is written reads back within the 15 digits.
  double back = 0.0;
  // Only finite values are read back, because INF and NAN are written but TryTextToFloat refuses
  // inf and nan. The tolerance |v|*1e-14 is zero for 0.0, so zero must come back exactly.
  if (std::isfinite(c.v)) {
    ASSERT_TRUE(TryTextToFloat(FormatGeneral(c.v), back));
    EXPECT_NEAR(back, c.v, std::fabs(c.v) * 1e-14);
  }
}

// Up to 15 significant digits, halves rounded up, trailing zeros dropped, and E notation below
// 1e-5 or from 1e15 up. 999999999999999.9 rounds to 1E15, and -0.0 prints as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTable,
    ::testing::Values(GeneralCase{96.0, "96"}, GeneralCase{0.0, "0"}, GeneralCase{-0.0, "0"},
                      GeneralCase{223.0, "223"}, GeneralCase{-12.5, "-12.5"},
                      GeneralCase{std::nextafter(96.0f, 0.0f), "95.9999923706055"},  // float32 below 96
                      GeneralCase{0.1f, "0.100000001490116"},
                      GeneralCase{1.0 + std::ldexp(1.0, -15), "1.00003051757813"},  // ...8125: half goes up
                      GeneralCase{-(1.0 + std::ldexp(1.0, -15)), "-1.00003051757813"},
                      GeneralCase{0.00012, "0.00012"}, GeneralCase{1e-5, "0.00001"}, GeneralCase{1e-6, "1E-6"},
                      GeneralCase{-1.5e-7, "-1.5E-7"}, GeneralCase{123456789012345.0, "123456789012345"},
                      GeneralCase{999999999999999.9, "1E15"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{std::numeric_limits<float>::max(), "3.40282346638529E38"},
                      GeneralCase{9.99999999999999999e-6, "0.00001"}, GeneralCase{254.0, "254"},
                      GeneralCase{std::numeric_limits<double>::infinity(), "INF"},
                      GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

// The second argument sets the digit count. Rounding can add a digit (99.96 to 3 digits gives
// 100), and 1234 needs E notation because its integer part has more digits than allowed.
TEST(FormatGeneral, FewerDigitsRound) {
  EXPECT_EQ(FormatGeneral(2.0 / 3.0, 4).toStdString(), "0.6667");
  EXPECT_EQ(FormatGeneral(99.96, 3).toStdString(), "100");
  EXPECT_EQ(FormatGeneral(1234.0, 3).toStdString(), "1.23E3");
}

}  // namespace
