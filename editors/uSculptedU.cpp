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

// "no numbers", "1 number", "2 numbers".
QString Counted(int64_t n, QLatin1StringView thing) {
  if (n == 0) return QStringLiteral("no %1s").arg(thing);
  return n == 1 ? QStringLiteral("1 %1").arg(thing) : QStringLiteral("%1 %2s").arg(n).arg(thing);
}

// The page name, header and footer of each kind but None.
struct TKindText {
  QLatin1StringView name, header, footer;
};
constexpr TKindText kKindTexts[] = {{QLatin1StringView("TARVEN"), kTarvenHeader, kTarvenFooter},
                                    {QLatin1StringView("MIRVOSTAN"), kMirvostanHeader, kMirvostanFooter},
                                    {QLatin1StringView("ZELK"), kZelkHeader, kZelkFooter}};

// Why a file of the kind gave the loader's code, in the words of the pages.
QString TextFailureReason(TTextKind kind, int32_t code, const TTextLoadInfo& info) {
  if (kind == TTextKind::None)
    return QStringLiteral(
               "it is no TARVEN, MIRVOSTAN or ZELK text file: it holds none of their header lines "
               "\"%1\", \"%2\" and \"%3\"")
        .arg(kTarvenHeader, kMirvostanHeader, kZelkHeader);
  const TKindText& k = kKindTexts[static_cast<int>(kind) - 1];
  // The kind was picked ignoring letter case; the loader takes the exact header only.
  if (!info.header)
    return QStringLiteral(
               "its header line differs only in letter case from \"%1\", the header line of a %2 "
               "text file")
        .arg(k.header, k.name);
  if (code == -3)
    return QStringLiteral("it is a %1 text file without its end line \"%2\"").arg(k.name, k.footer);
  if (code == -4)
    return QStringLiteral(
               "it is a %1 text file of %2, where the grid of %3x%4 takes %5; the file may have been "
               "written at another aspect ratio")
        .arg(k.name, Counted(info.lines, QLatin1StringView("data line")))
        .arg(Cols - 1)
        .arg(Rows - 1)
        .arg(info.linesNeeded);
  const QString where = kind != TTextKind::Bend  ? QStringLiteral("a data line")
                        : info.fieldsNeeded == 2 ? QStringLiteral("a pole's data line")
                                                 : QStringLiteral("a data line between the poles");
  return QStringLiteral("it is a %1 text file whose line %2 holds %3, where %4 needs %5")
      .arg(k.name)
      .arg(int64_t{code} + 1)  // lines counted from 1
      .arg(Counted(info.fields, QLatin1StringView("number")), where)
      .arg(info.fieldsNeeded);
}

}  // namespace

int32_t LoadTemplateText(TControlPoints& cp, const QString& fileName, TLoadResult* loaded) {
  MakeDefaultShape(cp);
  int32_t result = 0;
  TTextLoadInfo info;
  const TTextKind kind = FindTextKind(fileName);
  switch (kind) {
    case TTextKind::Lathe:
      result = TarvenLoadText(fileName, cp, &info);
      if (result == -1) TarvenBuildGrid(cp);
      break;
    case TTextKind::Extrusion:
      result = MirvostanLoadText(fileName, cp, &info);
      if (result == -1) MirvostanBuildGrid(cp);
      break;
    case TTextKind::Bend:
      result = ZelkLoadText(fileName, cp, &info);
      if (result == -1) ZelkBuildGrid(cp);
      break;
    case TTextKind::None:
      break;
  }
  NormalizePoints(cp);
  if (loaded != nullptr)
    *loaded = result == -1 ? TLoadResult{} : LoadFailure(fileName, TextFailureReason(kind, result, info));
  return result;
}

}  // namespace tarven
