// What the main window's commands do to the model, the view and the undo ring.
#include <QImage>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

#include "ActionsFixture.h"
#include "FileTestHelpers.h"
#include "ModalDialog.h"
#include "About.h"
#include "uMesh.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedTarven.h"
#include "uSculptedTarvenOps.h"
#include "uSculptedZelk.h"
#include "uSetupDlg.h"
#include "uUndoRing.h"

using namespace tarven;
using tarven::test::ActionsTest;

namespace {

// CP over the used grid of a's aspect ratio.
bool SameShape(const TSPCtrlState& a, const TSPCtrlState& b) {
  // Models of different aspect ratios never match. Once the ratios are equal, a's grid size bounds
  // the compare.
  if (a.AR != b.AR) return false;
  int32_t cols, rows;
  // Only the used columns and rows are compared, so data outside the grid cannot make two models
  // differ.
  GetGridSize(a.AR, cols, rows);
  for (int c = 0; c < cols; ++c)
    if (std::memcmp(a.CP[c], b.CP[c], sizeof(TVector3f) * static_cast<size_t>(rows)) != 0) return false;
  return true;
}

// CP and the selection over the used grid.
bool SameModel(const TSPCtrlState& a, const TSPCtrlState& b) {
  // The shape comes first, then the selection count, then each used column's SP, compared as one
  // byte per row.
  if (!SameShape(a, b) || a.Count != b.Count) return false;
  int32_t cols, rows;
  GetGridSize(a.AR, cols, rows);
  for (int c = 0; c < cols; ++c)
    if (std::memcmp(a.SP[c], b.SP[c], static_cast<size_t>(rows)) != 0) return false;
  return true;
}

// Moves every owned point by a small uneven offset, so that spacing and
// alignment routines find something to do.
void Dent(TSPCtrlState& cs) {
  // Columns 0 to Cols − 2 move; the last column is left where it is.
  for (int c = 0; c < Cols - 1; ++c)
    for (int r = 0; r < Rows; ++r) {
      // (c·7 + r·3) % 11 runs from 0 to 10, so k runs from −0.025 to 0.025. For c = 1 and r = 2:
      // 13 % 11 = 2, and 2 − 5 = −3 gives k = −0.015.
      const float k = static_cast<float>((c * 7 + r * 3) % 11 - 5) / 200.0f;
      cs.CP[c][r].x += k;
      // y and z get −k/2 and k/3, so the three axes move by different amounts.
      cs.CP[c][r].y -= k / 2;
      cs.CP[c][r].z += k / 3;
    }
  // The points are clamped back into range before the state is updated from them.
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

// A heap copy of the whole state. A routine then changes it to make the expected result.
std::unique_ptr<TSPCtrlState> Copy(const TSPCtrlState& cs) { return std::make_unique<TSPCtrlState>(cs); }

class Commands : public ActionsTest {
 protected:
  // Runs the action: CP becomes expected's and one undo step is pushed.
  void ExpectCommandGives(const char* name, const TSPCtrlState& expected) {
    // One push moves p0 on by one place and wraps to 0 after the last; p0 = kUBufSteps − 1 gives
    // 0.
    const int32_t p0 = f->UBuf.p0;
    Run(name);
    EXPECT_TRUE(SameModel(f->CS, expected)) << name;
    EXPECT_EQ(f->UBuf.p0, (p0 + 1) % kUBufSteps) << name;
  }
  // A picture of one colour written to the test's folder; its path.
  QString WritePicture(const char* name, QSize size, QColor colour) {
    // dir is the fixture's own temporary folder, so files from different tests never meet.
    const QString path = dir.filePath(QLatin1String(name));
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QImage picks the format from the .png suffix. save() returns false if writing fails, and
    // that fails the test.
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QTemporaryDir dir;
};

// One dispatch case. The routine text only names the test; expected does the work.
struct RoutineCase {
  const char* action;
  int page;
  const char* routine;
  std::function<void(TSPCtrlState&)> expected;  // the page's routine with its arguments
  bool selectFirst = true;                       // run Select All before the command
};
// Makes gtest print a case as "EditRotate0 on page 0" instead of raw bytes.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.action << " on page " << c.page; }

class CommandOnPage : public Commands, public ::testing::WithParamInterface<RoutineCase> {};

// From a dented model with every shown point selected, the command gives what
// its page's routine gives, then redraws, copies CP to DP and pushes one step.
TEST_P(CommandOnPage, RunsThePageRoutineAndPushesOneStep) {
  Make();
  ShowPage(GetParam().page);
  // The model is dented before Select All, so the routines find uneven points to work on.
  Dent(f->CS);
  if (GetParam().selectFirst) {
    Run("EditSelectAll");
    ASSERT_GT(f->CS.Count, 0);
  }
  auto expected = Copy(f->CS);
  // The expected state is the current one run through the page's routine by hand.
  GetParam().expected(*expected);
  // Rejects a case whose routine changes nothing on this data, because a command that did nothing
  // would then pass.
  ASSERT_FALSE(SameModel(*expected, f->CS)) << "the case changes nothing; pick another";
  // A higher mesh revision afterwards shows that the command redrew.
  const uint64_t mesh = f->GLFreeForm1.MeshRevision;
  ExpectCommandGives(GetParam().action, *expected);
  EXPECT_GT(f->GLFreeForm1.MeshRevision, mesh);
  // Only column 0 of DP is compared with CP, over that column's full declared size.
  EXPECT_EQ(std::memcmp(f->CS.DP[0], f->CS.CP[0], sizeof f->CS.CP[0]), 0);
}

// The test names join action and routine, for example EditRotate0_TarvenRotate30. The Select All
// cases pass false, because that command makes the selection itself.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, CommandOnPage,
    ::testing::Values(
        RoutineCase{"EditSelectAll", 0, "TarvenSelectAll", [](TSPCtrlState& cs) { TarvenSelectAll(cs); }, false},
        RoutineCase{"EditSelectAll", 1, "MirvostanSelectAll", [](TSPCtrlState& cs) { MirvostanSelectAll(cs); },
                    false},
        RoutineCase{"EditSelectAll", 2, "SelectAllPoints", [](TSPCtrlState& cs) { SelectAllPoints(cs); }, false},
        RoutineCase{"EditSelectAll", 3, "ZelkSelectAll", [](TSPCtrlState& cs) { ZelkSelectAll(cs); }, false},
        RoutineCase{"EditRotate0", 0, "TarvenRotate30", [](TSPCtrlState& cs) { TarvenRotate(cs, 30); }},
        RoutineCase{"EditRotate1", 0, "TarvenRotateMinus30", [](TSPCtrlState& cs) { TarvenRotate(cs, -30); }},
        RoutineCase{"EditRotate1", 1, "MirvostanRotateMinus30", [](TSPCtrlState& cs) { MirvostanRotate(cs, -30); }},
        RoutineCase{"EditRotate0", 3, "ZelkRotate30", [](TSPCtrlState& cs) { ZelkRotate(cs, 30); }},
        RoutineCase{"EditHorizontal", 0, "TarvenAlign", [](TSPCtrlState& cs) { TarvenAlign(cs, false); }},
        RoutineCase{"EditVertical", 1, "MirvostanAlignVertical", [](TSPCtrlState& cs) { MirvostanAlign(cs, true); }},
        RoutineCase{"EditVertical", 3, "ZelkAlignVertical", [](TSPCtrlState& cs) { ZelkAlign(cs, true); }},
        RoutineCase{"EditHorizontal", 1, "MirvostanAlign", [](TSPCtrlState& cs) { MirvostanAlign(cs, false); }},
        RoutineCase{"EditHorizontal", 3, "ZelkAlign", [](TSPCtrlState& cs) { ZelkAlign(cs, false); }},
        RoutineCase{"EditEqual", 0, "TarvenEqualIntervals", [](TSPCtrlState& cs) { TarvenEqualIntervals(cs); }},
        RoutineCase{"EditEqual", 1, "MirvostanEqualIntervals",
                    [](TSPCtrlState& cs) { MirvostanEqualIntervals(cs); }},
        RoutineCase{"EditEqual", 3, "ZelkEqualIntervals", [](TSPCtrlState& cs) { ZelkEqualIntervals(cs); }},
        RoutineCase{"EditOptimize", 1, "MirvostanOptimize", [](TSPCtrlState& cs) { MirvostanOptimize(cs); }},
        // Every shown profile row is selected: rows 0 to 32 turn.
        RoutineCase{"EditTWist0", 0, "LatheTwist60", [](TSPCtrlState& cs) { MirvostanTwist(cs, 0, 32, 60.0); }},
        RoutineCase{"EditTwist1", 1, "ExtrusionTwistMinus60",
                    [](TSPCtrlState& cs) { MirvostanTwist(cs, CapRows, Rows - CapRows - 1, -60.0); }},
        RoutineCase{"EditFlip", 0, "TarvenFlip", [](TSPCtrlState& cs) { TarvenFlip(cs); }},
        RoutineCase{"ShapePillar", 0, "LathePillarFromVertex",
                    [](TSPCtrlState& cs) { MirvostanShapePillar(cs, 4, true); }},
        RoutineCase{"ShapeOctagon", 1, "MirvostanOctagonFromVertex",
                    [](TSPCtrlState& cs) { MirvostanShapePillar(cs, 8, true); }},
        RoutineCase{"ShapePrism", 2, "MirvostanPrismFromVertex",
                    [](TSPCtrlState& cs) { MirvostanShapePillar(cs, 3, true); }},
        RoutineCase{"ShapeHexagon", 3, "ZelkHexagonFromVertex", [](TSPCtrlState& cs) { ZelkShapePillar(cs, 6, true); }},
        RoutineCase{"ShapeBall", 2, "Ball", [](TSPCtrlState& cs) { TarvenShapeBall(cs, 0); }},
        RoutineCase{"ShapeCone", 3, "Cone", [](TSPCtrlState& cs) { TarvenShapeBall(cs, 2); }},
        RoutineCase{"ShapeCap", 0, "Cap", [](TSPCtrlState& cs) { TarvenShapeBall(cs, 1); }},
        RoutineCase{"ShapeBevel", 1, "Bevel", [](TSPCtrlState& cs) { TarvenBevel(cs, 1); }},
        RoutineCase{"ShapeCushion", 0, "Cushion", [](TSPCtrlState& cs) { MirvostanCushion(cs); }}),
    [](const auto& p) { return std::string(p.param.action) + "_" + p.param.routine; });

TEST_F(Commands, CommandsThatChangeNothingStillPushAStep) {
  Make();
  // Page 2 calls no routine for these five commands, yet each one still has to push a step.
  ShowPage(2);  // nothing is called on the "Bitmap" page, yet they are enabled with a selection
  Run("EditSelectAll");
  for (const char* name : {"EditRotate0", "EditRotate1", "EditHorizontal", "EditVertical", "EditEqual"}) {
    ASSERT_TRUE(A(name)->isEnabled()) << name;
    // The expected model is an unchanged copy, but p0 must still advance by one.
    ExpectCommandGives(name, *Copy(f->CS));
  }
  // The lathe twist with one selected profile row.
  ShowPage(0);
  ClearSelection(f->CS.SP);
  // Only one profile row, SP[0][5], is selected. Twisting it changes nothing, but a step is still
  // pushed.
  f->CS.SP[0][5] = 1;
  UpdateCtrlState(f->CS);
  ExpectCommandGives("EditTwist1", *Copy(f->CS));
}

TEST_F(Commands, SameWidthOffTheBendPageDoesNothingAtAll) {
  Make();
  ShowPage(0);
  Run("EditSelectAll");
  const int32_t p0 = f->UBuf.p0;
  // The handler is called directly, not through the action, so its own page check is what is
  // tested. On page 0 no step is pushed.
  f->EditSameWidthExecute(A("EditSameWidth"));
  EXPECT_EQ(f->UBuf.p0, p0);
  // On the bend page it runs and pushes a step.
  ShowPage(3);
  // The selection is made again on page 3 before the command runs.
  Run("EditSelectAll");
  auto expected = Copy(f->CS);
  ZelkSameWidth(*expected);
  ExpectCommandGives("EditSameWidth", *expected);
}

TEST_F(Commands, StartFromVertexIsToggledByItsCommandOnly) {
  Make();
  ShowPage(1);
  // ShapeVertex starts checked, so one run clears it.
  Run("ShapeVertex");
  EXPECT_FALSE(A("ShapeVertex")->isChecked());
  auto expected = Copy(f->CS);
  // With the option off, Pentagon builds with from-vertex set to false.
  MirvostanShapePillar(*expected, 5, false);
  ExpectCommandGives("ShapePentagon", *expected);
  EXPECT_FALSE(A("ShapeVertex")->isChecked());  // no update rule gives it back
  // The menu item with its own caption toggles the same option.
  QAction* item = nullptr;
  // Index 2 of the second bar is the Shape menu in the designed tree. Its own "&Start from Vertex"
  // item is found by its exact caption.
  for (QAction* a : f->ActionMainMenuBar2->actions()[2]->menu<QMenu*>()->actions())
    if (a->text() == QStringLiteral("&Start from Vertex")) item = a;
  ASSERT_NE(item, nullptr);
  item->trigger();
  // Triggering the menu's own item checks the shared action, and the item shows the mark too.
  EXPECT_TRUE(A("ShapeVertex")->isChecked());
  EXPECT_TRUE(item->isChecked());
}

TEST_F(Commands, FileNewMakesTheDefaultShapeWithAnUndoStep) {
  Make();
  f->GLFreeForm1.Texture = QImage(4, 4, QImage::Format_RGBA8888);  // stands for a loaded picture
  f->GLFreeForm1.GridTexture = false;
  // Status slot 2 is given a picture name, to see that File New resets it.
  f->SetStatusText(2, QStringLiteral("Texture:wood.png"));
  // The 32x32 editor picture is kept to compare with after the undo.
  const QImage page32 = f->Image->Picture;
  Run("FileNew1");
  EXPECT_NE(f->Image->Picture, page32);  // the page shows the new grid
  EXPECT_TRUE(A("FileNew1")->isChecked());
  EXPECT_FALSE(A("FileNew0")->isChecked());
  EXPECT_TRUE(SameShape(f->CS, *tarven::test::NewModel(1)));
  // 64x16 gives 65 by 17 points, one more than each side, as 32x32 gives 33. The mesh then has 65
  // × 17 = 1105 vertices.
  EXPECT_EQ(Cols, 65);
  EXPECT_EQ(Rows, 17);
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 65u * 17u);
  EXPECT_EQ(f->GLFreeForm1.Texture.size(), QSize(TexWidth, TexHeight));
  EXPECT_TRUE(f->GLFreeForm1.GridTexture);
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:64x16"));
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));
  EXPECT_TRUE(A("EditUndo")->isEnabled());

  // Undo brings back the 32x32 model; the panel and the grid texture follow.
  const QSize wide = f->GLFreeForm1.Texture.size();
  Run("EditUndo");
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(f->Image->Picture, page32);
  EXPECT_TRUE(A("FileNew0")->isChecked());
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));
  EXPECT_EQ(f->GLFreeForm1.Texture.size(), QSize(TexWidth, TexHeight));
  EXPECT_NE(f->GLFreeForm1.Texture.size(), wide);
  // Back at 32x32, the mesh has 33 × 33 = 1089 vertices.
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 33u * 33u);
  Run("EditRedo");
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:64x16"));
  EXPECT_EQ(f->GLFreeForm1.Texture.size(), wide);
}

TEST_F(Commands, UndoAcrossAspectRatiosKeepsAPictureTexture) {
  Make();
  // A plain 40x30 picture in the test's folder.
  const QString picture = WritePicture("stone.png", {40, 30}, QColor(90, 120, 30));
  Run("FileNew4");
  // The picture is loaded after switching to 16x64, so the undo crosses aspect ratios.
  f->LoadTexture(picture);
  // Equal cache keys after the undo mean the loaded image was kept, not rebuilt.
  const qint64 key = f->GLFreeForm1.Texture.cacheKey();
  Run("EditUndo");
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));
  EXPECT_EQ(f->GLFreeForm1.Texture.cacheKey(), key);
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:stone.png"));
}

TEST_F(Commands, ViewSettingsRedrawWithoutAnUndoStep) {
  Make();
  // Each view command paints the editor image anew (the picture's key
  // changes with every paint); Symmetry leaves it as it was.
  const struct {
    const char* action;
    bool redraws;
  } cases[] = {{"Zoom03", true},   {"Grid04", true},         {"ViewLevel04", true},
               {"Zoom02", true},   {"ViewSymmetryMirror", false}, {"ViewLevel01", true}};
  for (const auto& c : cases) {
    // The picture's cache key changes whenever the image is painted anew.
    const qint64 key = f->Image->Picture.cacheKey();
    Run(c.action);
    EXPECT_EQ(f->Image->Picture.cacheKey() != key, c.redraws) << c.action;
  }
  // None of the view commands pushes an undo step.
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
  // Symmetry goes back to none before the checks below.
  Run("ViewSymmetryNone");

  Run("Zoom04");
  EXPECT_EQ(Zoom, 4);
  // The picture's side scales with the zoom: 255 × 4 = 1020.
  EXPECT_EQ(f->Image->Picture.size(), QSize(255 * 4, 255 * 4));
  EXPECT_TRUE(A("Zoom04")->isChecked());
  EXPECT_FALSE(A("Zoom02")->isChecked());
  Run("Grid08");
  EXPECT_EQ(SnapGrid, 8);
  EXPECT_TRUE(A("Grid08")->isChecked());
  // Page 1, the only page where the Symmetry menu is shown.
  ShowPage(1);
  Run("ViewSymmetryRotation");
  EXPECT_EQ(Symmetry, 2);
  EXPECT_TRUE(A("ViewSymmetryRotation")->isChecked());
  EXPECT_FALSE(A("ViewSymmetryNone")->isChecked());
  // The level of detail rebuilds the mesh from CP and leaves DP alone.
  f->CS.CP[0][4].x = 0.5f;
  const float dp = f->CS.DP[0][4].x;
  Run("ViewLevel02");
  EXPECT_EQ(ViewLevel, 2);
  // At level 2 the mesh has 17 × 17 = 289 vertices, against 33 × 33 at level 1.
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 17u * 17u);
  EXPECT_EQ(f->CS.DP[0][4].x, dp);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

TEST_F(Commands, DispBackgroundOnlyAfterABackgroundWasLoaded) {
  Make();
  const QString picture = WritePicture("back.png", {64, 64}, QColor(10, 200, 10));
  // Stands in for the file dialog: it fills in the picture's path and reports that the dialog was
  // accepted.
  f->RunFileDialog = [&picture](TMainFrm::TFileDialog& d, bool) {
    d.FileName = picture;
    return true;
  };
  ShowPage(0);
  // Before any background is loaded, the toggle leaves display off.
  Run("ViewDispBkground");
  EXPECT_FALSE(ShowBackground[0]);
  EXPECT_FALSE(A("ViewDispBkground")->isChecked());
  Run("ViewLoadBkground");
  // Loading a background turns its display on and marks the item.
  EXPECT_TRUE(A("ViewDispBkground")->isChecked());
  Run("ViewDispBkground");
  EXPECT_FALSE(ShowBackground[0]);
  EXPECT_FALSE(A("ViewDispBkground")->isChecked());
  Run("ViewDispBkground");
  EXPECT_TRUE(ShowBackground[0]);
  EXPECT_TRUE(A("ViewDispBkground")->isChecked());
  // The extrusion page has no picture of its own.
  ShowPage(1);
  // Page 1's mark is off, and its toggle does nothing, because no picture was loaded for it.
  EXPECT_FALSE(A("ViewDispBkground")->isChecked());
  Run("ViewDispBkground");
  EXPECT_FALSE(ShowBackground[1]);
  // None of the background commands pushes an undo step.
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

TEST_F(Commands, SetupAndAboutShowTheirDialogs) {
  Make();
  // The dialog pointers are set, so the commands show these dialogs; they are cleared at the end.
  SetupDlg = new TSetupDlg(f);
  AboutBox = new TAboutBox(f);
  QDialog* shown = nullptr;
  bool zoomMarkedInside = true;
  // The callback runs once a dialog becomes modal.
  tarven::test::WhenModal([&](QDialog* d) {
    shown = d;
    Zoom = 4;  // no refresh while the command runs
    // A timer parented to the dialog reads the mark from inside the modal loop after 60 ms, then
    // rejects the dialog.
    QTimer::singleShot(60, d, [&, d] {
      zoomMarkedInside = A("Zoom04")->isChecked();
      d->reject();
    });
  });
  // trigger() blocks in the dialog's modal loop until the timer rejects it.
  A("FileSetup")->trigger();
  EXPECT_EQ(shown, SetupDlg);
  // Inside the dialog the mark had not yet followed Zoom = 4.
  EXPECT_FALSE(zoomMarkedInside);
  tarven::test::RunUntilIdle();
  // Once the loop is idle, the refresh marks Zoom04.
  EXPECT_TRUE(A("Zoom04")->isChecked());

  tarven::test::WhenModal([&](QDialog* d) {
    shown = d;
    d->accept();
  });
  A("HelpAbout")->trigger();
  EXPECT_EQ(shown, AboutBox);
  // Reset so no later code finds these dialogs through the pointers.
  SetupDlg = nullptr;
  AboutBox = nullptr;
}

}  // namespace
