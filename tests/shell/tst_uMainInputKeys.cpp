// Keys previewed by the window, the "Bitmap" page's step buttons, its point
// edits, copy and paste.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <ostream>
#include <string>

#include "ActionsFixture.h"
#include "InputFixture.h"
#include "WindowKeys.h"
#include "uMainWidgets.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedZelk.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using Keys = ShellTest;

// Maps a tab index to that profile page's select-all routine. Only pages 0, 1 and 3 have one;
// index 2 is the "Bitmap" page, so any other index fails the running test.
void SelectAllOfPage(int page, TSPCtrlState& cs) {
  switch (page) {
    case 0: TarvenSelectAll(cs); break;
    case 1: MirvostanSelectAll(cs); break;
    case 3: ZelkSelectAll(cs); break;
    default: FAIL() << "no profile page " << page;
  }
}

// Same page dispatch as SelectAllOfPage, but for the move routine, so a test can build its
// expected points the way the page itself would move them.
void MoveOnPage(int page, TSPCtrlState& cs, int32_t dx, int32_t dy) {
  switch (page) {
    case 0: TarvenMove(cs, dx, dy); break;
    case 1: MirvostanMove(cs, dx, dy); break;
    case 3: ZelkMove(cs, dx, dy); break;
    default: FAIL() << "no profile page " << page;
  }
}

// One arrow-key case; dx and dy are the expected step, not the key's direction alone.
struct ArrowCase {
  int page;
  // Value stored into SnapGrid before the key; 0 and nonzero grids give different steps in the
  // cases below.
  int snap;
  int key;
  bool shift;
  int dx, dy;  // what the page's move routine gets
};
// Lets gtest print a failing case readably instead of as raw bytes.
void PrintTo(const ArrowCase& c, std::ostream* os) {
  *os << "page " << c.page << " grid " << c.snap << " key " << c.key << (c.shift ? " with Shift" : "");
}

class ArrowKey : public ShellTest, public ::testing::WithParamInterface<ArrowCase> {};

// Each case switches to its page, selects all and builds the expected points by running that
// page's own move routine on a copy. The ASSERT_FALSE guards against a move that changes nothing,
// which would let the test pass without the key doing anything. Pushes counts undo steps added
// since the mark taken from UBuf.p0. The press must add nothing; the release must move once,
// rebuild the mesh, add one step and leave DP equal to CP.
TEST_P(ArrowKey, MovesTheSelectionByTheStepOnceAtReleaseWithOneUndoStep) {
  const ArrowCase& c = GetParam();
  TMainFrm* f = CreateShown();
  SnapGrid = c.snap;
  f->TabControl->Tabs()->setCurrentIndex(c.page);
  SelectAllOfPage(c.page, f->CS);
  const auto expected = CopyOf(f->CS);
  MoveOnPage(c.page, *expected, c.dx, c.dy);
  ASSERT_FALSE(SamePoints(expected->CP, f->CS.CP));
  const int32_t mark = f->UBuf.p0;
  const uint64_t revision = f->GLFreeForm1.MeshRevision;
  const Qt::KeyboardModifiers mods = c.shift ? Qt::ShiftModifier : Qt::NoModifier;

  WindowKeyPress(f->ScrollBox1, static_cast<Qt::Key>(c.key), mods);
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);  // nothing on the press
  WindowKeyRelease(f->ScrollBox1, static_cast<Qt::Key>(c.key), mods);
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP));
  EXPECT_TRUE(SamePoints(f->CS.DP, f->CS.CP));
  EXPECT_GT(f->GLFreeForm1.MeshRevision, revision);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
}

// The steps follow from grid and Shift. With grid 0 a plain arrow moves 1 and Shift moves 8. With
// grid 8 a plain arrow moves 8 and Shift moves 16; with grid 4 Shift moves 8 and with grid 2 a
// plain arrow moves 2. Up gives positive dy, Down negative, for example page 0 grid 4 Shift+Down
// gives dy -8.
INSTANTIATE_TEST_SUITE_P(
    Steps, ArrowKey,
    ::testing::Values(ArrowCase{1, 8, Qt::Key_Right, true, 16, 0}, ArrowCase{1, 0, Qt::Key_Right, true, 8, 0},
                      ArrowCase{1, 0, Qt::Key_Right, false, 1, 0}, ArrowCase{1, 8, Qt::Key_Left, false, -8, 0},
                      ArrowCase{0, 0, Qt::Key_Up, false, 0, 1}, ArrowCase{0, 4, Qt::Key_Down, true, 0, -8},
                      ArrowCase{3, 0, Qt::Key_Left, true, -8, 0}, ArrowCase{3, 2, Qt::Key_Up, false, 0, 2}),
    [](const auto& p) {
      const ArrowCase& c = p.param;
      // Any key that is not Left, Right or Up is named Down, which holds only because the cases
      // use just the four arrows.
      const char* key = c.key == Qt::Key_Left ? "Left" : c.key == Qt::Key_Right ? "Right" : c.key == Qt::Key_Up ? "Up" : "Down";
      // Builds names such as Page1Grid8RightShift; gtest needs them unique among the cases.
      return "Page" + std::to_string(c.page) + "Grid" + std::to_string(c.snap) + key + (c.shift ? "Shift" : "");
    });

// Even with no point selected, an arrow redraws the page, rebuilds the mesh and adds an undo step.
// Filling the picture with black beforehand makes a missing redraw show at pixel (0, 0).
TEST_F(Keys, ArrowWithNothingSelectedStillRedrawsRebuildsAndAddsAStep) {
  TMainFrm* f = CreateShown();
  const auto before = CopyOf(f->CS);
  const int32_t mark = f->UBuf.p0;
  const uint64_t revision = f->GLFreeForm1.MeshRevision;
  f->Image->Picture.fill(Qt::black);  // stands for a stale page
  WindowKeyClick(f->ScrollBox1, Qt::Key_Left);
  EXPECT_LT(MaxDifference(f->CS.CP, before->CP), 1e-6);
  EXPECT_NE(f->Image->Picture.pixel(0, 0), QColor(Qt::black).rgb());
  EXPECT_GT(f->GLFreeForm1.MeshRevision, revision);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  // Other keys do nothing on a profile page, Ctrl+C and Ctrl+V among them.
  for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_A, Qt::Key_C, Qt::Key_V})
    WindowKeyClick(f->ScrollBox1, key, Qt::ControlModifier);
  // The count stays at 1 after the loop, so none of the Ctrl keys added a step.
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  // CanCp still false shows that Ctrl+C did not copy on a profile page.
  EXPECT_FALSE(f->CanCp);
}

// The window sees each release before the control with the focus, once,
// whichever control that is; the control still gets its keys.
TEST_F(Keys, ReleasesReachTheWindowOnceFromEveryControl) {
  // All points are selected on page 0 first, so each arrow the window acts on moves something and
  // adds a step; the count rises by one for each click.
  TMainFrm* f = CreateShown();
  TarvenSelectAll(f->CS);
  const int32_t mark = f->UBuf.p0;
  // The scroll box leaves releases to its parents, up to the window itself.
  WindowKeyClick(f->ScrollBox1, Qt::Key_Up);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  // The step edit takes the arrow itself, and the window still acts.
  f->TabControl->Tabs()->setCurrentIndex(2);
  f->SE1->setValue(3);
  // The spin box still steps from 3 to 4, so the window seeing the release does not take the key
  // from the control.
  WindowKeyClick(f->SE1, Qt::Key_Up);
  EXPECT_EQ(f->SE1->value(), 4);
  EXPECT_EQ(Pushes(f->UBuf, mark), 2);
  WindowKeyClick(f->Image, Qt::Key_Down);
  EXPECT_EQ(Pushes(f->UBuf, mark), 3);
}

// Two keys held together: both releases come without a press between them.
TEST_F(Keys, ReleasesOfKeysHeldTogetherEachMoveOnce) {
  // Two held keys give two releases and so two separate moves.
  TMainFrm* f = CreateShown();
  TarvenSelectAll(f->CS);
  auto expected = CopyOf(f->CS);
  TarvenMove(*expected, -1, 0);
  // The DP copy between the two moves copies what the first release leaves behind: DP equal to CP,
  // so the second move starts from the first one's result.
  std::memcpy(expected->DP, expected->CP, sizeof expected->CP);
  TarvenMove(*expected, 0, 1);
  const int32_t mark = f->UBuf.p0;
  WindowKeyPress(f->ScrollBox1, Qt::Key_Left);
  WindowKeyPress(f->ScrollBox1, Qt::Key_Up);
  WindowKeyRelease(f->ScrollBox1, Qt::Key_Left);
  WindowKeyRelease(f->ScrollBox1, Qt::Key_Up);
  EXPECT_EQ(Pushes(f->UBuf, mark), 2);
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP));
}

// Auto-repeated events (the last argument true) and keys sent to the menu bar or to a line edit
// outside the window must not move points or add steps.
TEST_F(Keys, AutoRepeatedReleasesOtherWindowsAndTheMenuBarAreLeftAlone) {
  TMainFrm* f = CreateShown();
  TarvenSelectAll(f->CS);
  const auto before = CopyOf(f->CS);
  const int32_t mark = f->UBuf.p0;
  for (int i = 0; i < 3; ++i) {
    WindowKey(f->ScrollBox1, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, 0, true);
    WindowKey(f->ScrollBox1, QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, 0, true);
  }
  QLineEdit elsewhere;
  QTest::keyClick(&elsewhere, Qt::Key_Right);
  WindowKeyClick(f->ActionMainMenuBar2, Qt::Key_Right);  // walking the menu bar
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
  EXPECT_TRUE(SamePoints(f->CS.CP, before->CP));
  // A plain click afterwards still moves by one step, so the ignored events left no state that
  // would block the next release.
  WindowKeyClick(f->ScrollBox1, Qt::Key_Right);  // the real release
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  auto expected = CopyOf(*before);
  TarvenMove(*expected, 1, 0);
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP));
}

// Page 2 is used because its point grid is larger than the box, so both scroll bars have a range.
// The box must not scroll, at 0 or at 40, on keys that would move it either way.
TEST_F(Keys, ScrollBoxDoesNotScrollTheImageOnArrowsAndPageKeys) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);  // the point grid is larger than the box
  QScrollBar* h = f->ScrollBox1->horizontalScrollBar();
  QScrollBar* v = f->ScrollBox1->verticalScrollBar();
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown}) {
    WindowKeyClick(f->ScrollBox1, key);
    EXPECT_EQ(h->value(), 0) << key;
    EXPECT_EQ(v->value(), 0) << key;
  }
  h->setValue(40);
  v->setValue(40);
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp}) {
    WindowKeyClick(f->ScrollBox1, key);
    EXPECT_EQ(h->value(), 40) << key;
    EXPECT_EQ(v->value(), 40) << key;
  }
}

// Page 2 with the point of grid column 29, row 5 selected alone.
TMainFrm* OnBitmapPageWithOnePoint(TMainFrm* f) {
  // Pixel column 3 selects point CP[29][5]: pixel columns run opposite to the CP column index, as
  // SelectPointAt is used elsewhere in these tests.
  f->TabControl->Tabs()->setCurrentIndex(2);
  SelectPointAt(f->CS, 3 * kPointGridPitch + 5, 5 * kPointGridPitch + 5, false);
  // The point edits are filled here; the tests read NEX right after and compare it with the point.
  f->UpdatePointEdits();
  return f;
}

// One step key on the "Bitmap" page together with the tool button that should do the same.
struct BitmapKeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  // A pointer to a member, so the case can name which of TMainFrm's buttons to click on the frame
  // created at run time.
  QToolButton* TMainFrm::*button;
  // Multiplied by SE1's value; with SE1 at 5 the key moves 5 * d and key plus button move 10 * d
  // in total.
  int dx, dy, dz;  // in steps
};
void PrintTo(const BitmapKeyCase& c, std::ostream* os) { *os << "key " << c.key << " mods " << c.mods; }

class BitmapPageKey : public ShellTest, public ::testing::WithParamInterface<BitmapKeyCase> {};

TEST_P(BitmapPageKey, KeyAddsAStepAndItsButtonDoesTheSameWithout) {
  const BitmapKeyCase& c = GetParam();
  TMainFrm* f = OnBitmapPageWithOnePoint(CreateShown());
  f->SE1->setValue(5);
  const TVector3f p = f->CS.CP[29][5];
  const int x = Value(p.x), y = Value(p.y), z = Value(p.z);
  // Keeps the point far enough inside the range that the ten units moved by key and button either
  // way are not cut off.
  ASSERT_TRUE(x > 20 && x < 234 && y > 20 && y < 234 && z > 20 && z < 234);
  const int32_t mark = f->UBuf.p0;

  WindowKeyClick(f->ScrollBox1, c.key, c.mods);
  EXPECT_EQ(Value(f->CS.CP[29][5].x), x + 5 * c.dx);
  EXPECT_EQ(Value(f->CS.CP[29][5].y), y + 5 * c.dy);
  EXPECT_EQ(Value(f->CS.CP[29][5].z), z + 5 * c.dz);
  EXPECT_EQ(f->NEX->text(), QString::number(x + 5 * c.dx));  // the edits follow
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);

  QTest::mouseClick(f->*c.button, Qt::LeftButton);
  EXPECT_EQ(Value(f->CS.CP[29][5].x), x + 10 * c.dx);
  EXPECT_EQ(Value(f->CS.CP[29][5].y), y + 10 * c.dy);
  EXPECT_EQ(Value(f->CS.CP[29][5].z), z + 10 * c.dz);
  // Still one step after the button click, so the button changes the point without adding an undo
  // step.
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  QImage expected;
  // The picture must match a fresh drawing of the grid, so the button also redraws.
  DrawPointGrid(f->CS, expected);
  EXPECT_EQ(f->Image->Picture, expected);
}

// The Left and PageUp rows expect negative steps from buttons whose names end in "up". The last
// two rows show that Ctrl, and Shift with Alt, leave the step unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, BitmapPageKey,
    ::testing::Values(BitmapKeyCase{Qt::Key_Left, {}, &TMainFrm::BitBtnXup, -1, 0, 0},
                      BitmapKeyCase{Qt::Key_Right, {}, &TMainFrm::BitBtnXDn, 1, 0, 0},
                      BitmapKeyCase{Qt::Key_Up, {}, &TMainFrm::BitBtnYUp, 0, 1, 0},
                      BitmapKeyCase{Qt::Key_Down, {}, &TMainFrm::BitBtnYDn, 0, -1, 0},
                      BitmapKeyCase{Qt::Key_PageUp, {}, &TMainFrm::BitBtnZUp, 0, 0, -1},
                      BitmapKeyCase{Qt::Key_PageDown, {}, &TMainFrm::BitBtnZDn, 0, 0, 1},
                      BitmapKeyCase{Qt::Key_Left, Qt::ControlModifier, &TMainFrm::BitBtnXup, -1, 0, 0},
                      BitmapKeyCase{Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier, &TMainFrm::BitBtnYUp, 0, 1, 0}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// The window must be active, or hasFocus answers false whatever the code does.
TEST_F(Keys, StepButtonGivesTheFocusBackToTheScrollBox) {
  TMainFrm* f = OnBitmapPageWithOnePoint(CreateShown());
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  f->SE1->setFocus();
  QTest::mouseClick(f->BitBtnZDn, Qt::LeftButton);
  EXPECT_TRUE(f->ScrollBox1->hasFocus());
  // Leaving the step edit for another control sends the focus there too.
  f->SE1->setFocus();
  f->NEX->show();
  f->NEX->setFocus(Qt::TabFocusReason);
  // qWaitFor gives the focus change up to 5 s to happen.
  EXPECT_TRUE(QTest::qWaitFor([f] { return f->ScrollBox1->hasFocus(); }, 5000));
}

// The rectangle of pixels covers several points, so no single point is selected.
TEST_F(Keys, CopyBeforeAnyFillTakesZeroesAndPasteAddsNoStep) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  SelectPointsInRect(f->CS, 0, 0, 2 * kPointGridPitch, kPointGridPitch, false);  // several points
  f->UpdatePointEdits();
  const auto before = CopyOf(f->CS);
  const int32_t mark = f->UBuf.p0;

  WindowKeyClick(f->ScrollBox1, Qt::Key_V, Qt::ControlModifier);  // nothing copied yet
  EXPECT_TRUE(SamePoints(f->CS.CP, before->CP));
  WindowKeyClick(f->ScrollBox1, Qt::Key_C);  // without Ctrl: nothing
  EXPECT_FALSE(f->CanCp);

  WindowKeyClick(f->ScrollBox1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(f->CanCp);
  // Nothing single was selected before the copy, so the clipboard holds zeroes.
  EXPECT_EQ(f->CpClip[0], 0);
  EXPECT_EQ(f->CpClip[1], 0);
  EXPECT_EQ(f->CpClip[2], 0);
  WindowKeyClick(f->ScrollBox1, Qt::Key_V, Qt::ControlModifier);
  for (int col : {Cols - 1, Cols - 2}) {
    // The pasted 0 lands as coordinate -1.0 on each selected point, in x and z alike; the paste
    // adds no undo step either.
    EXPECT_EQ(f->CS.CP[col][1].x, -1.0f) << col;
    EXPECT_EQ(f->CS.CP[col][1].z, -1.0f) << col;
  }
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
}

// The copy takes the single point selected before the rectangle selection, not the current
// several, and works with the focus in SE1.
TEST_F(Keys, CopyWhileSeveralAreSelectedTakesTheLastSingleSelection) {
  TMainFrm* f = OnBitmapPageWithOnePoint(CreateShown());
  const TVector3f single = f->CS.CP[29][5];
  SelectPointsInRect(f->CS, 0, 0, 2 * kPointGridPitch, kPointGridPitch, false);
  f->UpdatePointEdits();
  WindowKeyClick(f->SE1, Qt::Key_C, Qt::ControlModifier);  // from any control
  EXPECT_EQ(f->CpClip[0], Value(single.x));
  EXPECT_EQ(f->CpClip[1], Value(single.y));
  EXPECT_EQ(f->CpClip[2], Value(single.z));
  WindowKeyClick(f->ScrollBox1, Qt::Key_V, Qt::ControlModifier);
  // The paste writes the copied value to the point at CP column Cols - 1, row 0, which the
  // rectangle selection includes.
  EXPECT_EQ(Value(f->CS.CP[Cols - 1][0].y), Value(single.y));
}

TEST_F(Keys, UpdateButtonSetsTheSelectionFromTheEditsWithoutAStep) {
  TMainFrm* f = OnBitmapPageWithOnePoint(CreateShown());
  const int32_t mark = f->UBuf.p0;
  f->NEX->setText(QStringLiteral("200"));
  f->NEY->setText(QStringLiteral("12"));
  // Text that is not a number reads as 127; CP stores 127 as 0.0, and the edit shows 127
  // afterwards.
  f->NEZ->setText(QStringLiteral("x"));  // no number: 127, the coordinate 0
  f->BitBtnXYZUpdate->click();
  EXPECT_EQ(Value(f->CS.CP[29][5].x), 200);
  EXPECT_EQ(Value(f->CS.CP[29][5].y), 12);
  EXPECT_EQ(f->CS.CP[29][5].z, 0.0f);
  EXPECT_EQ(f->NEZ->text(), QStringLiteral("127"));
  // Setting the point by value adds no undo step.
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
}

TEST_F(Keys, PageSwitchToTheBitmapPageFillsThePointEdits) {
  TMainFrm* f = CreateShown();
  SelectPointAt(f->CS, 5, 2 * kPointGridPitch + 5, false);  // grid column Cols - 1 is column 0
  ASSERT_EQ(f->CS.Count, 1);
  // Before the switch NEX is either disabled or still shows "000", so the edits were not yet
  // filled from the selection.
  EXPECT_FALSE(f->NEX->isEnabled() && f->NEX->text() != QStringLiteral("000"));
  f->TabControl->Tabs()->setCurrentIndex(2);
  EXPECT_TRUE(f->NEX->isEnabled());
  EXPECT_EQ(f->NEZ->text(), QString::number(Value(f->CS.CP[0][2].z)));
}


// A change by value on the "Bitmap" page is where the next move of a profile
// page starts from: a move from the DP of before would take the change back.
struct AfterPointEditCase {
  int page;    // the profile page whose arrow key follows
  int column;  // grid column of the selected point, in row 5
  const char* edit;
};
void PrintTo(const AfterPointEditCase& c, std::ostream* os) {
  *os << c.edit << " then page " << c.page;
}

class AfterPointEdit : public ShellTest, public ::testing::WithParamInterface<AfterPointEditCase> {};

TEST_P(AfterPointEdit, ArrowKeyOnAProfilePageKeepsTheChange) {
  const AfterPointEditCase& c = GetParam();
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  // Undoes the reversal of columns: CP column c lies at pixel column Cols - 1 - c, in row 5.
  SelectPointAt(f->CS, (Cols - 1 - c.column) * kPointGridPitch + 5, 5 * kPointGridPitch + 5, false);
  f->UpdatePointEdits();
  ASSERT_EQ(f->CS.Count, 1);
  // SE1 at 10 makes the button and key edits large enough to be seen; the text edits set fixed
  // values.
  const TVector3f before = f->CS.CP[c.column][5];
  f->SE1->setValue(10);
  const std::string edit = c.edit;
  if (edit == "button") {
    f->BitBtnXDn->click();
  } else if (edit == "key") {
    WindowKeyClick(f->ScrollBox1, Qt::Key_Up);
  } else {
    f->NEX->setText(QStringLiteral("40"));
    f->NEY->setText(QStringLiteral("200"));
    f->NEZ->setText(QStringLiteral("90"));
    if (edit == "update") {
      f->BitBtnXYZUpdate->click();
    } else {
      WindowKeyClick(f->ScrollBox1, Qt::Key_C, Qt::ControlModifier);
      WindowKeyClick(f->ScrollBox1, Qt::Key_V, Qt::ControlModifier);
    }
  }
  const TVector3f changed = f->CS.CP[c.column][5];
  // Guards that each of the four edits really moved the point, so the test cannot pass on an
  // unchanged one.
  ASSERT_TRUE(changed.x != before.x || changed.y != before.y);
  auto expected = CopyOf(f->CS);
  // The expected move starts from the edited points, so DP is set from CP before the page's move
  // routine runs.
  CopyCPToDP(*expected);
  MoveOnPage(c.page, *expected, 0, 1);

  f->TabControl->Tabs()->setCurrentIndex(c.page);
  WindowKeyClick(f->ScrollBox1, Qt::Key_Up);
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP)) << MaxDifference(f->CS.CP, expected->CP);
}

// Pages 0, 1 and 3 and points at columns 0, 29 and 16 are each covered at least once; names are
// built like buttonPage0.
INSTANTIATE_TEST_SUITE_P(Edits, AfterPointEdit,
                         ::testing::Values(AfterPointEditCase{0, 0, "button"}, AfterPointEditCase{1, 29, "key"},
                                           AfterPointEditCase{3, 16, "update"}, AfterPointEditCase{0, 0, "paste"}),
                         [](const auto& p) { return std::string(p.param.edit) + "Page" + std::to_string(p.param.page); });


// The selection's mean follows a change by value, so a command that works
// about it (align, rotate) starts from the points as they now stand.
TEST_F(Keys, CommandsAfterANudgeWorkAboutTheNudgedPoints) {
  // Two button clicks of 10 steps each change x and y; GP must then equal the point, a single
  // point being its own mean.
  TMainFrm* f = OnBitmapPageWithOnePoint(CreateShown());
  f->SE1->setValue(10);
  f->BitBtnXDn->click();
  f->BitBtnYUp->click();
  const TVector3f nudged = f->CS.CP[29][5];
  EXPECT_FLOAT_EQ(f->CS.GP.x, nudged.x);
  EXPECT_FLOAT_EQ(f->CS.GP.y, nudged.y);
  f->TabControl->Tabs()->setCurrentIndex(1);
  // One selected point is its own pivot and its own mean: nothing moves.
  for (const char* name : {"EditVertical", "EditHorizontal", "EditRotate0"}) {
    // Refreshes the actions' enabled state from the current selection before each is checked and
    // triggered.
    f->UpdateActions();
    QAction* a = f->Action(QLatin1String(name));
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    EXPECT_NEAR(f->CS.CP[29][5].x, nudged.x, 1e-6) << name;
    EXPECT_NEAR(f->CS.CP[29][5].y, nudged.y, 1e-6) << name;
  }
}

}  // namespace
