// A rim shape shared by the extrusion optimize tests and benchmark.
#pragma once

#include <cmath>
#include <numbers>

#include "uSculptedMirvostan.h"

namespace tarven::test {

// Column k of n distinct columns on a crescent: the outer arc of radius 0.8
// about the axis over the first three quarters, then back along the bite, a
// circle of radius 0.5 about (0.7, 0), on the side facing the axis. Parts of
// the bite hide each other from the centre.
inline TOptimizePoint Crescent(int k, int n) {
  constexpr double pi = std::numbers::pi;
  const int outer = 3 * n / 4;
  const double tipOuter = std::acos(0.88 / 1.12);  // where the two circles meet, seen from the axis
  const double tipBite = std::acos(-0.1 / 0.7);   // the same, seen from the bite's centre
  if (k < outer) {
    const double a = tipOuter + (2 * pi - 2 * tipOuter) * k / outer;
    return {0.8 * std::cos(a), 0.8 * std::sin(a)};
  }
  const double f = static_cast<double>(k - outer) / (n - outer);
  const double phi = (2 * pi - tipBite) - f * (2 * pi - 2 * tipBite);
  return {0.7 + 0.5 * std::cos(phi), 0.5 * std::sin(phi)};
}

}  // namespace tarven::test
