// Wavefront OBJ file of the model, and the number format of every text file.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include "uLoadResult.h"
#include "uSculptedPrim.h"

namespace tarven {

// Number format of the text files. Only the decimal separator takes part in
// writing and reading; no digit grouping is written or accepted.
struct TFormatSettings {
  QLocale Locale;                // the user's default locale, as found at start
  QChar DecimalSeparator = u'.';
  QChar ThousandSeparator;       // the locale's, never used
};

// The format every OBJ and profile text number goes through; "." whatever the locale.
extern TFormatSettings PrimFormatSettings;

// Once at program start: the user's default locale, then DecimalSeparator := ".".
void InitPrimFormatSettings();

// Fixed-point text of v with the given number of decimals (0..30): a "-" before
// a value with a negative sign, as "%f" prints it (-1e-16 and -0.0 give
// "-0.00000000"), no blanks, no grouping; halves
// of the last place go away from zero. Infinities and NaN give "INF", "-INF", "NAN".
QString FormatFixed(double v, int decimals, const TFormatSettings& fs = PrimFormatSettings);

// General text of v with `digits` significant digits (1..17), as the profile
// text files print their numbers: the shortest of those digits without
// trailing zeros, no decimal separator for a whole number, a "-" before a
// negative value (never before zero). Fixed-point while 1E-5 <= |v| < 10^digits
// after rounding, otherwise mantissa, "E" and exponent ("1.5E-7", "1E15").
// Infinities and NaN give "INF", "-INF", "NAN".
QString FormatGeneral(double v, int digits = 15, const TFormatSettings& fs = PrimFormatSettings);

// Decimal reader: optional blanks, optional sign, digits with at most one
// decimal separator (at least one digit), optional exponent (e or E, optional
// sign, digits), optional blanks. Anything else gives false and leaves value.
// A magnitude beyond double's range gives an infinity, one below it a zero.
bool TryTextToFloat(QStringView text, double& value, const TFormatSettings& fs = PrimFormatSettings);

// "v %1.8f %1.8f %1.8f" of the point, without line end.
QString ObjVertexLine(const TVector3f& p);
// "f a// b// c//", without line end.
QString ObjFaceLine(int a, int b, int c);

// Writes the OBJ mesh of state.CP over the current grid (CR LF lines) with
// SaveFileBytes, which throws std::runtime_error naming the file when it
// cannot be created or written.
void SaveObj(const TSPCtrlState& state, const QString& fileName);

// Reads an OBJ file in this system's vertex order into state.AR and state.CP
// (and the grid variables); SP, DP, Count and GP are left alone. The vertex
// count picks the aspect ratio; an unknown count gives AR 0 with the default
// shape, a vertex line without exactly three coordinates the default shape at
// the count's ratio; a field that is no number (or longer than 4096
// characters) reads as 0; the points are normalised at the end. The result
// says why in the two cases of the default shape. Throws
// std::runtime_error naming the file when it cannot be opened or read, or is
// no regular file (CheckRegularFile), before anything of the model changes.
TLoadResult LoadObj(TSPCtrlState& state, const QString& fileName);

}  // namespace tarven
