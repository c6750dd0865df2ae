/*
 * Checks RoundToInt32 and RoundPixel together: both round ties to the even integer and clamp to
 * the int32 range, including infinities. RoundPixel first narrows the double to float, so its
 * result can differ. NaN yields 0 or the value passed as the second argument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "uRound.h"

namespace tarven {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TRoundCase {
  double v;
  int32_t direct;   // RoundToInt32
  int32_t through;  // RoundPixel
};

TEST(Round, HalvesToEvenSaturatingAndThroughFloat32) {
  const TRoundCase cases[] = {
      {0.5, 0, 0},
      {1.5, 2, 2},
      {2.5, 2, 2},
      {-0.5, 0, 0},
      {-1.5, -2, -2},
      {-2.5, -2, -2},
      {0.49, 0, 0},
      {2.51, 3, 3},
      // The float32 value differs from the double: the rounding goes the other way.
      {0.5000000001, 1, 0},
      {3.4999999999, 3, 4},
      {-3.4999999999, -3, -4},
      // Saturation, the float32 of 2147483600 being 2^31.
      {2147483647.0, kMax, kMax},
      {2147483600.0, 2147483600, kMax},
      {-2147483648.0, kMin, kMin},
      {1e12, kMax, kMax},
      {-1e12, kMin, kMin},
      {kInf, kMax, kMax},
      {-kInf, kMin, kMin},
  };
  for (const TRoundCase& c : cases) {
    EXPECT_EQ(RoundToInt32(c.v), c.direct) << c.v;
    // Example: 0.5000000001 becomes exactly 0.5f, which ties to even 0, while the double rounds up
    // to 1.
    EXPECT_EQ(RoundPixel(c.v), c.through) << c.v;
  }
}

TEST(Round, NaNGivesTheChosenValue) {
  EXPECT_EQ(RoundToInt32(kNaN), 0);
  EXPECT_EQ(RoundPixel(kNaN), 0);
  EXPECT_EQ(RoundToInt32(kNaN, kMin), kMin);
  EXPECT_EQ(RoundPixel(kNaN, kMin), kMin);
  // The second argument applies only to NaN: -1.5 still rounds to -2.
  EXPECT_EQ(RoundPixel(-1.5, kMin), -2);
}

}  // namespace
}  // namespace tarven
