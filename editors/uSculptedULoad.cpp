// The loaders of the three profile text files.
#include <limits>
#include <vector>

#include "uSculptedU.h"
#include "uSculptedUText.h"

namespace tarven {

namespace {

// The lines between a format's header and its footer.
struct TDataBlock {
  bool header = false;          // a line equal to the header
  bool footer = false;          // a line equal to the footer after it
  int64_t count = 0;            // data lines up to the footer or the end of the file
  std::vector<TTextLine> lines;  // the first of them, as many as the format needs
};

// Reads the block after the first header line, keeping at most `keep` of its
// lines; the lines are only counted beyond that.
TDataBlock ReadDataBlock(const QString& fileName, QLatin1StringView header, QLatin1StringView footer, int keep) {
  TDataBlock b;
  b.lines.reserve(static_cast<size_t>(keep));
  ReadTextLines(fileName, [&](const TTextLine& line) {
    if (!b.header) {
      b.header = line.Is(header);
      return true;
    }
    if (line.Is(footer)) {
      b.footer = true;
      return false;
    }
    if (b.count < keep) b.lines.push_back(line);
    if (b.count < std::numeric_limits<int64_t>::max()) ++b.count;
    return true;
  });
  return b;
}

// Notes what the block holds and what the grid takes.
void NoteBlock(TTextLoadInfo* info, const TDataBlock& b, int64_t needed) {
  if (info == nullptr) return;
  info->header = b.header;
  info->lines = b.count;
  info->linesNeeded = needed;
}

// Whether line has the fields it needs; when not, notes them.
bool HasFields(const TTextLine& line, int needed, TTextLoadInfo* info) {
  if (line.FieldCount() >= needed) return true;
  if (info != nullptr) {
    info->fields = line.FieldCount();
    info->fieldsNeeded = needed;
  }
  return false;
}

// Coordinates a file gives beyond this magnitude are held there: the rings
// the grid builders make from them (within 2.5 times the largest coordinate)
// then stay inside float32, and normalising brings them back into [-1, 1].
constexpr double kMaxLoaded = 1e37;

float Units(double v) { return ToSingleHeld(v / 127.0, kMaxLoaded); }
float FlippedUnits(double v) { return ToSingleHeld((127.0 - v) / 127.0, kMaxLoaded); }
float BendUnits(double v) { return ToSingleHeld((v - 127.0) / 127.0, kMaxLoaded); }

}  // namespace

int32_t TarvenLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info) {
  const TDataBlock b = ReadDataBlock(fileName, kTarvenHeader, kTarvenFooter, Rows);
  NoteBlock(info, b, Rows);
  if (!b.header || b.count != Rows) return -4;
  // The heights of the two ends compared in double, before any rounding to
  // float32. A short first or last line counts with z 0, as its missing field
  // reads 127.
  const auto height = [](const TTextLine& line) { return (127.0 - line.Number(1)) / 127.0; };
  const bool writerOrder = height(b.lines.front()) >= height(b.lines.back());
  int32_t result = -1;
  for (int t = 0; t < Rows; ++t) {
    const TTextLine& line = b.lines[static_cast<size_t>(t)];
    if (!HasFields(line, 2, info)) {
      result = line.Index();
      continue;
    }
    cp[0][writerOrder ? Rows - 1 - t : t] = {Units(line.Number(0)), 0.0f, FlippedUnits(line.Number(1))};
  }
  return b.footer ? result : -3;
}

int32_t MirvostanLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info) {
  const int n = (Cols - 1) * CapRows + 1;
  const TDataBlock b = ReadDataBlock(fileName, kMirvostanHeader, kMirvostanFooter, n);
  NoteBlock(info, b, n);
  if (!b.header) return -2;
  if (!b.footer) return -3;
  if (b.count != n) return -4;
  int32_t result = -1;
  auto take = [&](const TTextLine& line, TVector3f& p) {
    if (!HasFields(line, 2, info)) {
      result = line.Index();
      return;
    }
    p.x = FlippedUnits(line.Number(0));
    p.y = FlippedUnits(line.Number(1));
  };
  size_t t = 0;
  for (int r = CapRows; r >= 1; --r) {
    for (int i = 0; i <= Cols - 2; ++i) take(b.lines[t++], cp[i][r]);
    cp[Cols - 1][r] = cp[0][r];
  }
  take(b.lines[t], cp[0][0]);
  for (int i = 1; i <= Cols - 1; ++i) cp[i][0] = cp[0][0];
  return result;
}

int32_t ZelkLoadText(const QString& fileName, TControlPoints& cp, TTextLoadInfo* info) {
  const TDataBlock b = ReadDataBlock(fileName, kZelkHeader, kZelkFooter, Rows);
  NoteBlock(info, b, Rows);
  if (!b.header || b.count != Rows) return -4;
  int32_t result = -1;
  for (int t = 0; t < Rows; ++t) {
    const TTextLine& line = b.lines[static_cast<size_t>(t)];
    const int j = Rows - 1 - t;
    const bool pole = j == 0 || j == Rows - 1;
    if (!HasFields(line, pole ? 2 : 4, info)) {
      result = line.Index();
      continue;
    }
    cp[0][j] = {BendUnits(line.Number(0)), 0.0f, BendUnits(line.Number(1))};
    if (!pole) cp[HalfCol][j] = {BendUnits(line.Number(2)), 0.0f, BendUnits(line.Number(3))};
  }
  return b.footer ? result : -3;
}

}  // namespace tarven
