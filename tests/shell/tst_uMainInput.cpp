// Gestures on the editor image: picks and drags, rubber bands, the "Bitmap"
// page's click and band selection, the context menu and the readouts.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <ostream>

#include "InputFixture.h"
#include "uMainWidgets.h"
#include "uMesh.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedZelk.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using Gestures = ShellTest;

// A pointer move without a button, as the window system delivers it to a
// widget that tracks the mouse. Sent straight to the widget: moving the real
// pointer would reach other test programs on the same display.
void HoverOver(QWidget* w, QPoint at) {
  ASSERT_TRUE(w->hasMouseTracking());
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

constexpr int kRow = 16;  // an inner profile point of the 32x32 default shape

// Pixels of `after` that differ from `before` all lie on the outline of
// `band` (corners included), each with its colour inverted, and every side
// of the outline has some.
void ExpectOnlyTheBand(const QImage& before, const QImage& after, const QRect& band) {
  ASSERT_EQ(before.size(), after.size());
  int changed = 0, top = 0, bottom = 0, left = 0, right = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
      if (a == b) continue;
      ++changed;
      const bool onOutline = band.contains(x, y) && (x == band.left() || x == band.right() ||
                                                     y == band.top() || y == band.bottom());
      ASSERT_TRUE(onOutline) << "changed pixel off the band at " << x << ", " << y;
      EXPECT_EQ(b, a ^ 0x00ffffffu) << "at " << x << ", " << y;
      top += y == band.top();
      bottom += y == band.bottom();
      left += x == band.left();
      right += x == band.right();
    }
  EXPECT_GT(top, 0);
  EXPECT_GT(bottom, 0);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  // Dotted: not every pixel of the outline.
  EXPECT_LT(changed, 2 * (band.width() + band.height()) - 4);
}

TEST_F(Gestures, PressAndReleaseOnAPointSelectsItChangesNothingAndAddsOneStep) {
  TMainFrm* f = CreateShown();
  const QPoint p = LathePoint(f->CS, kRow);
  const auto before = CopyOf(f->CS);
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, p);
  EXPECT_EQ(f->mode, mTarvenMove);
  QTest::mouseRelease(f->Image, Qt::LeftButton, {}, p);
  EXPECT_EQ(f->mode, mNone);
  // Unchanged but for the seam column, which the pick copies from column 0
  // (the default shape computes it to within 1e-16).
  EXPECT_LT(MaxDifference(f->CS.CP, before->CP), 1e-6);
  EXPECT_EQ(f->CS.SP[0][kRow], 1);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  // The step holds the selection: one undo gives the state without it.
  UBufUndo(f->UBuf, f->CS);
  EXPECT_EQ(f->CS.SP[0][kRow], 0);
}

// A profile page, where one of its points lies on the image and its move routine.
struct DragCase {
  const char* name;
  int page;
  TMode moveMode;
  QPoint (*pointOn)(const TSPCtrlState&);
  void (*move)(TSPCtrlState&, int32_t, int32_t);
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class Drag : public ShellTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, MovesByTheTotalDeltaAndRebuildsTheMeshOnlyAtRelease) {
  const DragCase& c = GetParam();
  TMainFrm* f = CreateShown();
  ASSERT_EQ(Zoom, 2);
  f->TabControl->Tabs()->setCurrentIndex(c.page);
  const QPoint p = c.pointOn(f->CS);
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, p);
  ASSERT_EQ(f->mode, c.moveMode);
  const auto atPress = CopyOf(f->CS);  // the point selected, DP = CP
  const QImage pressed = f->Image->Picture;
  const uint64_t revision = f->GLFreeForm1.MeshRevision;

  QTest::mouseMove(f->Image, p + QPoint(30, -20));
  EXPECT_NE(f->Image->Picture, pressed);  // the page follows the drag
  QTest::mouseMove(f->Image, p + QPoint(5, 3));
  EXPECT_EQ(f->GLFreeForm1.MeshRevision, revision);
  QTest::mouseRelease(f->Image, Qt::LeftButton, {}, p + QPoint(40, 40));  // the release point does not count

  // At zoom 2: DX = Round(5 / 2) = 2 and DY = Round(-3 / 2) = -2, halves to even,
  // applied once from the press, not added up over the moves.
  // (Within float noise: the bend page's rings drift by about 1e-9 per move.)
  c.move(*atPress, 2, -2);
  EXPECT_LT(MaxDifference(f->CS.CP, atPress->CP), 1e-6);
  EXPECT_FALSE(SamePoints(f->CS.CP, atPress->DP));
  EXPECT_TRUE(SamePoints(f->CS.DP, f->CS.CP));
  EXPECT_GT(f->GLFreeForm1.MeshRevision, revision);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Drag,
    ::testing::Values(DragCase{"Lathe", 0, mTarvenMove, [](const TSPCtrlState& cs) { return LathePoint(cs, kRow); },
                               TarvenMove},
                      DragCase{"Extrusion", 1, mMirvostanMove,
                               [](const TSPCtrlState& cs) {
                                 const TVector3f& v = cs.CP[4][CapRows];  // on the rim
                                 return QPoint(MirvostanScreenPos(v.x), MirvostanScreenPos(v.y));
                               },
                               MirvostanMove},
                      DragCase{"Bend", 3, mZelkMove,
                               [](const TSPCtrlState& cs) {
                                 const TVector3f& v = cs.CP[0][kRow];
                                 return QPoint(ZelkScreenX(v.x), CoordToScreen(v.z));
                               },
                               ZelkMove}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Gestures, RubberBandIsDrawnInXorErasedAsItMovesAndSelectsAtItsLastCorner) {
  TMainFrm* f = CreateShown();
  const QPoint target = LathePoint(f->CS, kRow);
  const QPoint start = target + QPoint(-25, -30);
  const QImage page = f->Image->Picture;
  const int32_t mark = f->UBuf.p0;

  QTest::mousePress(f->Image, Qt::LeftButton, {}, start);
  ASSERT_EQ(f->mode, mTarvenRenge);
  QTest::mouseMove(f->Image, start + QPoint(60, 45));
  ExpectOnlyTheBand(page, f->Image->Picture, QRect(start, start + QPoint(60, 45)));
  QTest::mouseMove(f->Image, start + QPoint(35, 50));  // the first band is gone
  ExpectOnlyTheBand(page, f->Image->Picture, QRect(start, start + QPoint(35, 50)));

  // Released far off: the band ends where the pointer last moved to.
  QTest::mouseRelease(f->Image, Qt::LeftButton, {}, start + QPoint(-20, -20));
  EXPECT_EQ(f->mode, mNone);
  EXPECT_EQ(f->CS.SP[0][kRow], 1);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  // The redraw leaves no trace of the band.
  QImage expected;
  TarvenDraw(f->CS, expected, f->BitmapTarven);
  EXPECT_EQ(f->Image->Picture, expected);
}

TEST_F(Gestures, BandOverNothingStillAddsAStepAndReleaseWhileIdleAddsNone) {
  TMainFrm* f = CreateShown();
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(f->Image, QPoint(40, 30));
  QTest::mouseRelease(f->Image, Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(f->CS.Count, 0);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);

  // Right button with nothing selected: no gesture, so the release adds nothing.
  QTest::mousePress(f->Image, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(f->mode, mNone);
  QTest::mouseRelease(f->Image, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
}

TEST_F(Gestures, RightOrMiddleButtonWithPointsSelectedPopsUpTheMenuAtThePointer) {
  TMainFrm* f = CreateShown();
  const QPoint p = LathePoint(f->CS, kRow);
  QTest::mouseClick(f->Image, Qt::LeftButton, {}, p);
  ASSERT_GT(f->CS.Count, 0);
  const int32_t mark = f->UBuf.p0;

  // Without a menu the press does nothing.
  QMenu* const menu = f->PopupMenu1;
  ASSERT_NE(menu, nullptr);
  f->PopupMenu1 = nullptr;
  QTest::mousePress(f->Image, Qt::RightButton, {}, p);
  QTest::mouseRelease(f->Image, Qt::RightButton, {}, p);
  f->PopupMenu1 = menu;
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);

  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QWidget* shown = nullptr;
    QPoint shownAt(-1, -1);
    QObject context;  // the check goes with this scope if the menu never shows
    QTimer::singleShot(50, &context, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        shown = popup;
        shownAt = popup->pos();
        popup->close();
      }
    });
    QTest::mousePress(f->Image, button, {}, p);  // returns once the menu is closed
    EXPECT_EQ(shown, menu) << button;
    EXPECT_EQ(shownAt, f->Image->mapToGlobal(p)) << button;
    EXPECT_EQ(f->mode, mNone);
    QTest::mouseRelease(f->Image, button, {}, p);
  }
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
  EXPECT_EQ(f->CS.SP[0][kRow], 1);
}

// Top-left pixel area of the cell of grid column `col` and row `row` on page 2.
QPoint CellAt(int col, int row) { return {(Cols - 1 - col) * kPointGridPitch + 10, row * kPointGridPitch + 10}; }

TEST_F(Gestures, BitmapPageClickSelectsTheCellUnderTheReleaseAndFillsThePointEdits) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  const int32_t mark = f->UBuf.p0;

  QTest::mousePress(f->Image, Qt::LeftButton, {}, CellAt(30, 2));
  EXPECT_EQ(f->mode, mSelect);
  EXPECT_EQ(f->CS.Count, 0);  // resolved at release
  QTest::mouseRelease(f->Image, Qt::LeftButton, {}, CellAt(29, 5));
  EXPECT_EQ(f->CS.SP[29][5], 1);
  EXPECT_EQ(f->CS.SP[30][2], 0);
  EXPECT_EQ(f->CS.Count, 1);
  const TVector3f& v = f->CS.CP[29][5];
  EXPECT_EQ(f->NEX->text(), QString::number(Value(v.x)));
  EXPECT_EQ(f->NEY->text(), QString::number(Value(v.y)));
  EXPECT_EQ(f->NEZ->text(), QString::number(Value(v.z)));
  EXPECT_TRUE(f->NEX->isEnabled());

  // Shift adds with the middle button as well; the edits keep the last single point.
  QTest::mouseClick(f->Image, Qt::MiddleButton, Qt::ShiftModifier, CellAt(28, 6));
  EXPECT_EQ(f->CS.SP[28][6], 1);
  EXPECT_EQ(f->CS.SP[29][5], 1);
  EXPECT_FALSE(f->NEX->isEnabled());
  EXPECT_EQ(f->NEX->text(), QString::number(Value(v.x)));
  // Shift on a selected cell takes it out.
  QTest::mouseClick(f->Image, Qt::LeftButton, Qt::ShiftModifier, CellAt(29, 5));
  EXPECT_EQ(f->CS.SP[29][5], 0);
  EXPECT_EQ(Pushes(f->UBuf, mark), 3);
  // The page shows the selection.
  QImage expected;
  DrawPointGrid(f->CS, expected);
  EXPECT_EQ(f->Image->Picture, expected);
}

TEST_F(Gestures, BitmapPageRightDragSelectsTheCellsOfTheBand) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  const QImage page = f->Image->Picture;
  const int32_t mark = f->UBuf.p0;
  const QPoint from = CellAt(31, 1), to = CellAt(30, 3);
  QTest::mousePress(f->Image, Qt::RightButton, {}, from);
  EXPECT_EQ(f->mode, mSelectM);
  QTest::mouseMove(f->Image, to);
  ExpectOnlyTheBand(page, f->Image->Picture, QRect(from, to));
  QTest::mouseRelease(f->Image, Qt::RightButton, {}, to);
  int selected = 0;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) selected += f->CS.SP[c][r];
  // Columns 31 and 30, rows 1 to 3.
  EXPECT_EQ(selected, 6);
  EXPECT_EQ(f->CS.SP[31][1] + f->CS.SP[30][3], 2);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
}

struct ReadoutCase {
  int page;
  int zoom;
  int x, y;
  const char* lby;
  const char* lbz;
};
void PrintTo(const ReadoutCase& c, std::ostream* os) {
  *os << "page " << c.page << " zoom " << c.zoom << " at " << c.x << ", " << c.y;
}

class ProfileReadout : public ShellTest, public ::testing::WithParamInterface<ReadoutCase> {
 protected:
  // The window on the case's page and zoom, the pointer moved to its place.
  TMainFrm* PointerAtTheCase() {
    const ReadoutCase& c = GetParam();
    TMainFrm* f = CreateShown();
    Zoom = c.zoom;
    f->TabControl->Tabs()->setCurrentIndex(c.page);
    f->ImageMouseMove({}, c.x, c.y);
    return f;
  }
};

TEST_P(ProfileReadout, ShowsThePointerInThePagesScale) {
  const ReadoutCase& c = GetParam();
  TMainFrm* f = PointerAtTheCase();
  EXPECT_EQ(f->LBY->text(), QLatin1String(c.lby));
  EXPECT_EQ(f->LBZ->text(), QLatin1String(c.lbz));
  EXPECT_TRUE(f->LBY->isVisible());
  EXPECT_FALSE(f->LBX->isVisible());
  // The page's axis colours: red for the first readout, blue or lime for the second.
  EXPECT_EQ(f->LBY->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(f->LBZ->palette().color(QPalette::WindowText), c.page == 1 ? QColor(0, 255, 0) : QColor(0, 0, 255));
}

// Halves go to the even neighbour: 5 / 2 = 2.5 gives 2, 7 / 2 = 3.5 gives 4.
INSTANTIATE_TEST_SUITE_P(Pages, ProfileReadout,
                         ::testing::Values(ReadoutCase{0, 2, 5, 7, "2", "4"}, ReadoutCase{1, 2, 5, 7, "252", "250"},
                                           ReadoutCase{3, 2, 5, 7, "252", "4"},
                                           ReadoutCase{0, 3, 300, 3, "100", "1"},
                                           ReadoutCase{3, 8, 2032, 0, "0", "0"}),
                         [](const auto& p) {
                           return "Page" + std::to_string(p.param.page) + "Zoom" + std::to_string(p.param.zoom) +
                                  "At" + std::to_string(p.param.x);
                         });

// Dragged beyond the image the readouts grow wide. Each shows its whole text
// within its room: from its designed left edge to the next one's.
INSTANTIATE_TEST_SUITE_P(BeyondTheImage, ProfileReadout,
                         ::testing::Values(ReadoutCase{0, 2, -24, 2032, "-12", "1016"},
                                           ReadoutCase{0, 2, -2032, -24, "-1016", "-12"},
                                           ReadoutCase{1, 2, 2540, -7680, "-1016", "4094"},
                                           ReadoutCase{3, 2, 7680, -7680, "-3586", "-3840"},
                                           ReadoutCase{0, 2, -20000, 20000, "-10000", "10000"}),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST_P(ProfileReadout, KeepsToItsRoomAndShowsItsWholeText) {
  TMainFrm* f = PointerAtTheCase();
  // Designed left edges, anchored to the tab control's right edge.
  const int dx = f->TabControl->width() - TTabControl::kDesignSize.width();
  EXPECT_EQ(f->LBY->x(), 472 + dx);
  EXPECT_EQ(f->LBZ->x(), 497 + dx);
  EXPECT_LT(f->LBY->geometry().right(), f->LBZ->x());
  EXPECT_LT(f->LBZ->geometry().right(), f->TabControl->width() - 1);
  for (QLabel* l : {f->LBY, f->LBZ}) {
    // Advance and ink within the label.
    const QFontMetrics fm = l->fontMetrics();
    EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    EXPECT_LT(fm.boundingRect(l->text()).right(), l->contentsRect().width()) << l->text().toStdString();
    // Drawn: the last glyph's ink lies in the label's right half.
    const QImage shot = l->grab().toImage();
    int inkRight = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) != shot.pixelColor(0, 0)) inkRight = std::max(inkRight, x);
    EXPECT_GT(inkRight, l->text().size() > 3 ? shot.width() / 2 : 0) << l->text().toStdString();
  }
  // Back within the image: the labels' own face again.
  f->ImageMouseMove({}, 20, 20);
  EXPECT_EQ(f->LBY->font().stretch(), f->LBX->font().stretch());
  EXPECT_EQ(f->LBY->fontMetrics().horizontalAdvance(f->LBY->text()),
            f->LBX->fontMetrics().horizontalAdvance(f->LBY->text()));
}

TEST_F(Gestures, LathePageReadoutFollowsThePointerWithoutAButton) {
  TMainFrm* f = CreateShown();
  HoverOver(f->Image, QPoint(101, 40));
  EXPECT_EQ(f->LBY->text(), QStringLiteral("50"));
  EXPECT_EQ(f->LBZ->text(), QStringLiteral("20"));
  EXPECT_EQ(f->mode, mNone);
}

TEST_F(Gestures, BitmapPageReadoutShowsThePointUnderThePointerOrTheNearestOne) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  auto expectValues = [f](const TVector3f& v) {
    EXPECT_EQ(f->LBX->text(), QString::number(Value(v.x)));
    EXPECT_EQ(f->LBY->text(), QString::number(Value(v.y)));
    EXPECT_EQ(f->LBZ->text(), QString::number(Value(v.z)));
  };
  HoverOver(f->Image, CellAt(27, 4));
  expectValues(f->CS.CP[27][4]);
  // Below the last row (the image's last pixel row) and left of the image
  // while a button holds the mouse: the nearest point of the grid.
  f->ImageMouseMove({}, CellAt(20, 0).x(), f->Image->height() - 1);
  expectValues(f->CS.CP[20][Rows - 1]);
  f->ImageMouseMove({}, -50, CellAt(0, 7).y());
  expectValues(f->CS.CP[Cols - 1][7]);
}

}  // namespace
