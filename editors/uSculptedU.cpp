// The template loader: the kind of a profile text file by its header line.
#include "uSculptedU.h"

#include "uSculptedMirvostan.h"
#include "uSculptedTarven.h"
#include "uSculptedUText.h"
#include "uSculptedZelk.h"

namespace tarven {

namespace {

enum class TTextKind { None, Lathe, Extrusion, Bend };

// The first of the three headers, in this order, that some whole line of the
// file equals when letter case is ignored.
TTextKind FindTextKind(const QString& fileName) {
  bool seen[3] = {false, false, false};
  const QLatin1StringView headers[3] = {kTarvenHeader, kMirvostanHeader, kZelkHeader};
  ReadTextLines(fileName, [&](const TTextLine& line) {
    for (int k = 0; k < 3; ++k)
      if (!seen[k] && line.Is(headers[k], Qt::CaseInsensitive)) seen[k] = true;
    return !seen[0];  // nothing can take the lathe's place
  });
  if (seen[0]) return TTextKind::Lathe;
  if (seen[1]) return TTextKind::Extrusion;
  if (seen[2]) return TTextKind::Bend;
  return TTextKind::None;
}

}  // namespace

int32_t LoadTemplateText(TControlPoints& cp, const QString& fileName) {
  MakeDefaultShape(cp);
  int32_t result = 0;
  switch (FindTextKind(fileName)) {
    case TTextKind::Lathe:
      result = TarvenLoadText(fileName, cp);
      if (result == -1) TarvenBuildGrid(cp);
      break;
    case TTextKind::Extrusion:
      result = MirvostanLoadText(fileName, cp);
      if (result == -1) MirvostanBuildGrid(cp);
      break;
    case TTextKind::Bend:
      result = ZelkLoadText(fileName, cp);
      if (result == -1) ZelkBuildGrid(cp);
      break;
    case TTextKind::None:
      break;
  }
  NormalizePoints(cp);
  return result;
}

}  // namespace tarven
