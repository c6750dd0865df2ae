// The template loader: the kind by the header line, the grid builders, the
// normalisation, and files saved and loaded again at every aspect ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "TextFileFixture.h"
#include "uSculptedTarven.h"

using namespace tarven;
using namespace tarven::test;

namespace {

double Radius(const TVector3f& p) { return std::hypot(double{p.x}, double{p.y}); }

// The default can of the grid with every point moved by up to 0.1 in each
// coordinate: no coordinate beyond 0.86, the top pole above the bottom one.
void Shake(TControlPoints& cp, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-0.1f, 0.1f);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cp[c][r] = {cp[c][r].x + d(gen), cp[c][r].y + d(gen), cp[c][r].z + d(gen)};
}

// Saving at a ratio and loading at the same ratio gives back what the file
// stores, within float32: each kind by its writer, and the grid builder ran.
enum class TKind { Lathe, Extrusion, Bend };
struct TripCase {
  int ar;
  TKind kind;
};
std::string TripName(const ::testing::TestParamInfo<TripCase>& info) {
  static const char* const kinds[] = {"Lathe", "Extrusion", "Bend"};
  return std::string(kinds[static_cast<int>(info.param.kind)]) + "Ratio" + std::to_string(info.param.ar);
}

class TextRoundTrip : public TextTableFixture<TripCase> {};

TEST_P(TextRoundTrip, FileGivesBackWhatItStores) {
  const TripCase c = GetParam();
  Reset(c.ar);
  TControlPoints& saved = ref->CP;
  Shake(saved, 7u + static_cast<unsigned>(c.ar));
  const QString f = Path("trip.txt");
  switch (c.kind) {
    case TKind::Lathe: TarvenSaveText(saved, f); break;
    case TKind::Extrusion: MirvostanSaveText(saved, f); break;
    case TKind::Bend: ZelkSaveText(saved, f); break;
  }
  cp[1][1] = {0.5f, 0.5f, 0.5f};  // anything: the loader starts from the default shape
  ASSERT_EQ(LoadTemplateText(cp, f), -1);
  const double tol = 2e-7;
  switch (c.kind) {
    case TKind::Lathe:
      for (int j = 0; j < Rows; ++j) {
        EXPECT_NEAR(cp[0][j].x, Radius(saved[0][j]), tol) << j;
        EXPECT_EQ(cp[0][j].y, 0.0f) << j;
        EXPECT_NEAR(cp[0][j].z, saved[0][j].z, tol) << j;
        EXPECT_NEAR(Radius(cp[HalfCol][j]), Radius(saved[0][j]), tol) << j;  // built
      }
      break;
    case TKind::Extrusion:
      for (int r = 0; r <= CapRows; ++r)
        for (int i = 0; i <= (r == 0 ? 0 : Cols - 2); ++i) {
          EXPECT_NEAR(cp[i][r].x, saved[i][r].x, tol) << i << "," << r;
          EXPECT_NEAR(cp[i][r].y, saved[i][r].y, tol) << i << "," << r;
        }
      // built: the rows above the cap take the rim's x and y
      EXPECT_NEAR(cp[3][CapRows + 1].x, saved[3][CapRows].x, tol);
      break;
    case TKind::Bend:
      for (int j = 0; j < Rows; ++j)
        for (int col : {0, HalfCol}) {
          if (col != 0 && (j == 0 || j == Rows - 1)) continue;
          EXPECT_NEAR(cp[col][j].x, saved[col][j].x, tol) << col << "," << j;
          EXPECT_NEAR(cp[col][j].y, 0.0, 1e-7) << col << "," << j;  // the builder turns HalfCol by pi
          EXPECT_NEAR(cp[col][j].z, saved[col][j].z, tol) << col << "," << j;
        }
      EXPECT_EQ(std::memcmp(&cp[1][0], &cp[0][0], sizeof(TVector3f)), 0);  // built: poles copied
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllRatios, TextRoundTrip,
                         ::testing::ValuesIn([] {
                           std::vector<TripCase> v;
                           for (int ar = 0; ar < 7; ++ar)
                             for (TKind k : {TKind::Lathe, TKind::Extrusion, TKind::Bend}) v.push_back({ar, k});
                           return v;
                         }()),
                         TripName);

}  // namespace

// The lathe header wins over a bend header before it in the file.
TEST_F(TextFixture, LatheHeaderWinsOverBendHeader) {
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Data("two_headers_ar3.txt")), -1);
  EXPECT_NEAR(cp[0][3].x, 50 / 127.0, 1e-7);
  EXPECT_NEAR(cp[0][3].z, 63 / 127.0, 1e-7);
  EXPECT_NEAR(Radius(cp[HalfCol][2]), 100 / 127.0, 1e-6);
}

// Files that pick a kind, or none, without loading: the default shape.
struct KindCase {
  const char* name;
  QList<QByteArray> lines;
  int32_t code;
};
std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

class TemplateNoLoad : public TextTableFixture<KindCase> {};

TEST_P(TemplateNoLoad, LeavesDefaultShape) {
  Reset(3);
  cp[4][2] = {0.9f, 0.9f, 0.9f};
  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", GetParam().lines)), GetParam().code);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateNoLoad,
    ::testing::Values(
        KindCase{"LowerCaseLathe", {"--tarven data v3", "0 0", "1 1", "2 2", "3 3", "4 4", "--END OF TARVEN DATA V3"}, -4},
        KindCase{"MixedCaseExtrusion", {"--Mirvostan Data V3", "1 1", "--END OF MIRVOSTAN DATA V3"}, -2},
        KindCase{"LowerCaseBend", {"--zelk data v1", "0 0", "1 1 1 1", "2 2 2 2", "3 3 3 3", "4 4", "--END OF ZELK DATA V1"}, -4},
        KindCase{"NoHeader", {"0 0", "1 1", "2 2", "3 3", "4 4"}, 0},
        KindCase{"HeaderWithBlank", {" --TARVEN DATA V3", "0 0", "1 1", "2 2", "3 3", "4 4"}, 0},
        KindCase{"Empty", {}, 0}));

// A loader result other than -1 leaves the grid builder out: the rows loaded
// differ from the default shape, nothing else.
TEST_F(TextFixture, ShortLineLeavesBuilderOut) {
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", {"--TARVEN DATA V3", "0\t0", "50\t64", "7", "50\t190", "0\t254",
                                                 "--END OF TARVEN DATA V3"})),
            3);
  EXPECT_NEAR(cp[0][3].x, 50 / 127.0, 1e-7);
  EXPECT_EQ(std::memcmp(&cp[0][2], &ref->CP[0][2], sizeof(TVector3f)), 0);
  for (int c = 1; c < Cols; ++c) EXPECT_EQ(std::memcmp(cp[c], ref->CP[c], sizeof(TVector3f) * 5), 0) << c;

  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", {"--TARVEN DATA V3", "0\t0", "50\t64", "90\t127", "50\t190", "0\t254"})),
            -3);
  EXPECT_NEAR(cp[0][2].x, 90 / 127.0, 1e-7);
  for (int c = 1; c < Cols; ++c) EXPECT_EQ(std::memcmp(cp[c], ref->CP[c], sizeof(TVector3f) * 5), 0) << c;
}

// R above 127 lies beyond distance 1: the whole grid is divided by the largest
// magnitude, not clamped.
TEST_F(TextFixture, RadiusAbove127Normalises) {
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", {"--TARVEN DATA V3", "0\t0", "254\t64", "100\t127", "50\t190",
                                                 "0\t254", "--END OF TARVEN DATA V3"})),
            -1);
  EXPECT_FLOAT_EQ(cp[0][3].x, 1.0f);
  EXPECT_NEAR(cp[0][3].z, 63 / 127.0 / 2, 1e-7);
  EXPECT_NEAR(cp[0][2].x, 50 / 127.0, 1e-7);
  EXPECT_NEAR(cp[0][4].z, 0.5, 1e-7);
  EXPECT_NEAR(Radius(cp[HalfCol][3]), 1.0, 1e-6);
}

// A negative R puts the profile point on the -x side; its ring keeps the distance.
TEST_F(TextFixture, NegativeRadiusLiesOnOtherSide) {
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", {"--TARVEN DATA V3", "0\t0", "-50\t64", "100\t127", "50\t190",
                                                 "0\t254", "--END OF TARVEN DATA V3"})),
            -1);
  EXPECT_NEAR(cp[0][3].x, -50 / 127.0, 1e-7);
  EXPECT_NEAR(Radius(cp[HalfCol][3]), 50 / 127.0, 1e-6);
  EXPECT_NEAR(Radius(cp[64][3]), 50 / 127.0, 1e-6);
}

// An extrusion file of 257 lines written at 32x32 loads at 256x4.
TEST_F(TextFixture, ExtrusionFileLoadsAtOtherRatio) {
  Shake(ref->CP, 3);
  MirvostanSaveText(ref->CP, Path("m.txt"));
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Path("m.txt")), -1);
  EXPECT_FALSE(SameUsedGrid(cp, ref->CP));
}

TEST_F(TextFixture, UnreadableFileThrowsAfterDefaultShape) {
  cp[4][2] = {0.9f, 0.9f, 0.9f};
  const QString name = Path("missing.txt");
  ExpectThrowNaming([&] { LoadTemplateText(cp, name); }, name);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

// Numbers beyond the float32 range, in each kind of file, end as finite
// coordinates within [-1, 1].
struct HugeCase {
  const char* name;
  QList<QByteArray> lines;
};
std::ostream& operator<<(std::ostream& os, const HugeCase& c) { return os << c.name; }

class TemplateHugeNumbers : public TextTableFixture<HugeCase> {};

TEST_P(TemplateHugeNumbers, GridStaysFiniteAndInRange) {
  Reset(3);
  EXPECT_EQ(LoadTemplateText(cp, Put("t.txt", GetParam().lines)), -1);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      for (float v : {cp[c][r].x, cp[c][r].y, cp[c][r].z}) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << c << "," << r;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateHugeNumbers,
    ::testing::Values(
        HugeCase{"Lathe", {"--TARVEN DATA V3", "0\t0", "1e39\t64", "1e400\t-1e400", "-3e38\t190", "0\t254", "--END OF TARVEN DATA V3"}},
        HugeCase{"Bend",
                 {"--ZELK DATA V1", "1e300\t0", "-1e300\t1e300\t1e300\t-1e300", "3.4e38\t3.4e38\t-3.4e38\t-3.4e38",
                  "1e20\t1\t-1e20\t1", "-1e400\t1e400", "--END OF ZELK DATA V1"}},
        HugeCase{"Extrusion", [] {
                   QList<QByteArray> l{"--MIRVOSTAN DATA V3"};
                   for (int k = 0; k < 257; ++k) l << (k % 2 ? "1e400\t-1e400" : "-3.4e38\t1e30");
                   l << "--END OF MIRVOSTAN DATA V3";
                   return l;
                 }()}));

// A number beyond any sensible model is held at 1e37 model units.
TEST_F(TextFixture, LoadedCoordinatesAreHeld) {
  Reset(3);
  EXPECT_EQ(TarvenLoadText(Put("t.txt", {"--TARVEN DATA V3", "0\t0", "1e400\t64", "-1e40\t127", "1e30\t1e300",
                                          "0\t254", "--END OF TARVEN DATA V3"}),
                           cp),
            -1);
  EXPECT_EQ(cp[0][3].x, 1e37f);
  EXPECT_EQ(cp[0][2].x, -1e37f);
  EXPECT_FLOAT_EQ(cp[0][1].x, 1e30f / 127.0f);
  EXPECT_EQ(cp[0][1].z, -1e37f);
}
