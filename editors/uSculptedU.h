// The profile text files of the three editors and the template loader that
// reads any of them. Plain procedures on CP over the current grid (Cols, Rows,
// HalfCol, CapRows); none touches SP, DP, Count, GP or AR.
//
// Files: CR LF lines of ASCII, the header literal first, the footer literal
// last, data lines of two or four TAB-separated numbers in between, printed
// with 15 significant digits and "." (PrimFormatSettings). Coordinates are in
// 1/127 units on a 0..254 scale: lathe R = 127 * radius and Z = 127 - 127z;
// extrusion X = 127 - 127x and Y = 127 - 127y; bend X = 127 + 127x and
// Z = 127 + 127z.
//
// Loader result codes: -1 loaded, -2 no header (extrusion only; the lathe and
// bend loaders give -4), -3 no footer, -4 wrong number of data lines, 1 or
// more the index (from 0 over all lines of the file) of the last data line
// with too few fields; the template loader adds 0 for a file of no kind.
// A lathe or bend file without its footer gives -3 even when it has short
// lines; the extrusion loader looks for the header, then the footer, then
// the count.
// A file that cannot be opened, read or written, or that is to be read but is
// no regular file (a FIFO, a device, a directory), throws std::runtime_error
// naming it.
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <cstdint>

#include "uLoadResult.h"
#include "uSculptedPrim.h"

namespace tarven {

inline constexpr QLatin1StringView kTarvenHeader{"--TARVEN DATA V3"};
inline constexpr QLatin1StringView kTarvenFooter{"--END OF TARVEN DATA V3"};
inline constexpr QLatin1StringView kMirvostanHeader{"--MIRVOSTAN DATA V3"};
inline constexpr QLatin1StringView kMirvostanFooter{"--END OF MIRVOSTAN DATA V3"};
inline constexpr QLatin1StringView kZelkHeader{"--ZELK DATA V1"};
inline constexpr QLatin1StringView kZelkFooter{"--END OF ZELK DATA V1"};

// float32(127 * sqrt(x^2 + y^2)), saturating at the float32 range.
float TarvenRadiusUnits(float x, float y);

// Lathe file: the profile (column 0) from the top pole down, R TAB Z.
void TarvenSaveText(const TControlPoints& cp, const QString& fileName);
// Extrusion file: rings CapRows down to 1 over columns 0..Cols-2, then the
// centre, X TAB Y.
void MirvostanSaveText(const TControlPoints& cp, const QString& fileName);
// Bend file: top pole X TAB Z, rows Rows-2 down to 1 as columns 0 and HalfCol
// (X0 TAB Z0 TAB XH TAB ZH), bottom pole X TAB Z.
void ZelkSaveText(const TControlPoints& cp, const QString& fileName);

// What a loader found in its file, for saying why it could not use it.
struct TTextLoadInfo {
  bool header = false;      // a line equal to the header, letter case included
  int64_t lines = 0;        // data lines after it, to the footer or the end of the file
  int64_t linesNeeded = 0;  // data lines the current grid takes
  int fields = 0;           // fields of the short line the result names
  int fieldsNeeded = 0;     // fields a data line needs there
};

// The loaders fill info, when given: header, lines and linesNeeded always,
// fields and fieldsNeeded for the last short line, if any.
// Writes column 0 from a lathe file of Rows data lines; the end with the
// greater z becomes the top row. Writes nothing on -4; has written the
// profile when it gives -3.
int32_t TarvenLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info = nullptr);
// Writes x and y of rings 1..CapRows over columns 0..Cols-2 and of the
// centre, then the seam column and the centre's copies. Writes nothing on
// -2, -3 or -4.
int32_t MirvostanLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info = nullptr);
// Writes columns 0 and HalfCol (y := 0). Writes nothing on -4; has written
// the rows when it gives -3.
int32_t ZelkLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info = nullptr);

// Resets CP to the default shape, picks the kind by the first of the lathe,
// extrusion and bend headers that equals a whole line of the file ignoring
// case (0 when none), runs its loader and, only on -1, its grid builder, then
// normalises CP. Returns 0 or the loader's code. When the file cannot be read
// the exception leaves CP at the default shape.
// With loaded given, sets it to say why (LoadFailure, naming the file and the
// kind by its page name) for any result but -1, and to no failure on -1.
int32_t LoadTemplateText(TControlPoints& cp, const QString& fileName, TLoadResult* loaded = nullptr);

}  // namespace tarven
