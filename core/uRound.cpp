/*
 * Rounds doubles to int32 with nearbyint under the current rounding mode and clamps results
 * outside int32 to its ends; RoundPixel narrows to float32 first.
 */
#include "uRound.h"

#include <cmath>
#include <limits>

namespace tarven {

int32_t RoundToInt32(double v, int32_t ifNaN) {
  if (std::isnan(v)) return ifNaN;
  const double n = std::nearbyint(v);
  if (n <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (n >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n);
}

// Narrowing can change the result: 2.5000000001 becomes float 2.5, which rounds to 2 rather than
// 3.
int32_t RoundPixel(double v, int32_t ifNaN) { return RoundToInt32(static_cast<double>(static_cast<float>(v)), ifNaN); }

}  // namespace tarven
