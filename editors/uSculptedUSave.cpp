// The writers of the three profile text files.
#include "uEditorCanvas.h"
#include "uSculptedTarven.h"
#include "uSculptedU.h"
#include "uSculptedUText.h"

namespace tarven {

namespace {

// Bend units 127 + 127v, computed as the flipped scale of -v.
float BendUnits(float v) { return CoordToUnitsFlipped(-v); }

}  // namespace

// Writes the three profile text formats by collecting the header, data lines and footer in a
// TTextWriter and saving the bytes in one call at the end. Values go through the float scale
// helpers, so each number printed is a float32 in 1/127 units.
float TarvenRadiusUnits(float x, float y) { return ToSingleHeld(127.0 * TarvenRadius({x, y, 0.0f})); }

void TarvenSaveText(const TControlPoints& cp, const QString& fileName) {
  TTextWriter w;
  w.Line(kTarvenHeader);
  // The top pole goes first; the loader takes the end with the greater z as the top row either
  // way.
  for (int j = Rows - 1; j >= 0; --j) {
    const TVector3f& p = cp[0][j];
    w.Numbers({TarvenRadiusUnits(p.x, p.y), CoordToUnitsFlipped(p.z)});
  }
  w.Line(kTarvenFooter);
  w.Save(fileName);
}

void MirvostanSaveText(const TControlPoints& cp, const QString& fileName) {
  TTextWriter w;
  w.Line(kMirvostanHeader);
  // Column Cols - 1 is not written because the loader copies column 0 into the seam. The centre
  // below is written once because the loader copies it to every column.
  for (int r = CapRows; r >= 1; --r)
    for (int i = 0; i <= Cols - 2; ++i) w.Numbers({CoordToUnitsFlipped(cp[i][r].x), CoordToUnitsFlipped(cp[i][r].y)});
  w.Numbers({CoordToUnitsFlipped(cp[0][0].x), CoordToUnitsFlipped(cp[0][0].y)});
  w.Line(kMirvostanFooter);
  w.Save(fileName);
}

void ZelkSaveText(const TControlPoints& cp, const QString& fileName) {
  TTextWriter w;
  w.Line(kZelkHeader);
  const TVector3f& top = cp[0][Rows - 1];
  w.Numbers({BendUnits(top.x), BendUnits(top.z)});
  for (int j = Rows - 2; j >= 1; --j) {
    const TVector3f& a = cp[0][j];
    const TVector3f& h = cp[HalfCol][j];
    w.Numbers({BendUnits(a.x), BendUnits(a.z), BendUnits(h.x), BendUnits(h.z)});
  }
  const TVector3f& bottom = cp[0][0];
  w.Numbers({BendUnits(bottom.x), BendUnits(bottom.z)});
  w.Line(kZelkFooter);
  w.Save(fileName);
}

}  // namespace tarven
