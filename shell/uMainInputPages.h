// The routines of each profile page that the mouse and the keys reach.
#pragma once

#include <cstdint>

#include "uMain.h"
#include "uSculptedPrim.h"

namespace tarven {

struct TProfilePage {
  TMode moveMode;  // dragging picked points
  TMode bandMode;  // rubber band
  bool (*PointDown)(TSPCtrlState&, int32_t, int32_t, bool);
  void (*SelectRect)(TSPCtrlState&, int32_t, int32_t, int32_t, int32_t, bool);
  void (*Move)(TSPCtrlState&, int32_t, int32_t);
};

// The profile page shown as `page` (0, 1 or 3); null for any other page.
const TProfilePage* ProfilePage(int page);

// A pixel distance in editor units: Round(d / Zoom), halves to even.
int32_t PixelsToUnits(int32_t d);

}  // namespace tarven
