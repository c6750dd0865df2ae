// Settings and view variables, and their store.
#pragma once

#include <cstdint>

namespace tarven {

extern int32_t ViewLevel;      // 1 Near, 2 Middle, 4 Far
extern int32_t Zoom;           // editor image is 255 * Zoom pixels square
extern int32_t PointerSize;    // half size of point marks and hit tolerance
extern int32_t SnapGrid;       // snap step in 1/127 units, 0 = off
extern bool MaximizedWindow;
extern int32_t RotateDegree;
extern int32_t TwistDegree;
extern double PreViewZoom;     // base of the 3-D wheel zoom
extern int32_t TgaSize;        // pixels per 32 grid cells of a saved map
extern bool SculptTransparent;
extern int32_t Symmetry;       // 0 none, 1 mirror, 2 rotation, 3 four-fold rotation
extern bool ShowBackground[3];
extern bool BackgroundLoaded[3];
extern int32_t BitmapCellSize;

// Organisation and application of the settings store, group "Setup".
inline constexpr const char* kRegOrganization = "VEXAM PROJECT";
inline constexpr const char* kRegApplication = "TARVEN_PRO";

// Reads the ten stored values (a missing or unreadable value keeps the
// variable's current value), then applies the clamps.
void LoadSettings();
// Writes the ten stored values with the given maximized state; throws
// std::runtime_error, naming the file, when the store cannot be written.
void SaveSettings(bool maximized);

}  // namespace tarven
