// The lathe page's point operations and profile presets. Plain procedures on
// the live model; each works on the rows of column 0 whose flag is set (shown
// or not) and, except the flip, ends with TarvenUpdateRings, ClampPoints and
// UpdateCtrlState. Radii come out as stated when CP equals DP for the rows
// changed (TarvenSetRadius scales the CP direction by R over the DP radius).
#pragma once

#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

// Scratch grid of TarvenFlip; holds nothing between calls.
extern TControlPoints FlipBuffer;

// Turns the selected profile points by Degrees about (radius of GP, GP.z) in
// the (radius, z) plane; a positive angle turns +radius towards +z.
void TarvenRotate(TSPCtrlState& cs, int32_t Degrees);

// Vertical: every selected profile point gets the distance of GP from the
// axis; otherwise every selected profile point gets z = GP.z.
void TarvenAlign(TSPCtrlState& cs, bool Vertical);

// Count := the number of selected profile rows, First and Last := the lowest
// and highest of them, both -1 when there is none. Changes nothing.
void TarvenSelectedRange(const TSPCtrlState& cs, int32_t& Count, int32_t& First, int32_t& Last);

// Places the selected profile points (three or more) at equal steps, counted by
// selected points, on the segment from the first to the last selected one.
void TarvenEqualIntervals(TSPCtrlState& cs);

// Half turn of the whole model about the y axis: columns and rows reversed,
// x and z negated. Flags stay; no ring update.
void TarvenFlip(TSPCtrlState& cs);

// Kind 1: cuts the two rim corners of the profile (rows CapRows and
// Rows - 1 - CapRows) by blending each rim point with its two neighbours.
// Selects the whole profile for the ring update and clears it afterwards.
// Other kinds change nothing.
void TarvenBevel(TSPCtrlState& cs, int32_t Kind);

// Replaces the profile by a sphere (Kind 0, Ball), a half sphere on a flat
// base at z = 0 (1, Cap) or a cone on a base at z = -1 (2, Cone), of the
// bottom rim's radius. Clears the profile's flags. Other kinds change nothing.
void TarvenShapeBall(TSPCtrlState& cs, int32_t Kind);

}  // namespace tarven
