// Settings and view variables, and their store.
#pragma once

#include <QString>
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

// The program writes about 250 bytes; a larger file is not its own.
inline constexpr int64_t kMaxSettingsFileBytes = 64 * 1024;

// The file of the store, the one file it reads and writes (no fall-back
// files of the organisation or the system).
QString SettingsFileName();

// Reads the ten stored values (a missing or unreadable value keeps the
// variable's current value), then applies the clamps. A store file that is no
// regular file or is larger than kMaxSettingsFileBytes is not opened: the
// variables keep their values and std::runtime_error names the file.
void LoadSettings();
// Writes the ten stored values with the given maximized state; throws
// std::runtime_error, naming the file, when the store cannot be written, and
// without touching it when it is no regular file or too large.
void SaveSettings(bool maximized);

}  // namespace tarven
