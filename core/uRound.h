// Rounding to the nearest integer, halves to even (the default rounding mode).
#pragma once

#include <cstdint>

namespace tarven {

// The nearest integer of v, saturating at the int32 range; NaN gives ifNaN.
int32_t RoundToInt32(double v, int32_t ifNaN = 0);

// Through float32 first: RoundToInt32 of the float32 value of v.
int32_t RoundPixel(double v, int32_t ifNaN = 0);

}  // namespace tarven
