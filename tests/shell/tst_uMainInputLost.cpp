// Gestures on the editor image whose release the image never gets: a popup
// or a modal window takes the mouse while a button is held.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>

#include "InputFixture.h"
#include "uMainWidgets.h"
#include "uPointGrid.h"
#include "uRound.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using LostRelease = ShellTest;

constexpr int kRow = 16;  // an inner profile point of the 32x32 default shape

// A pointer move without a button, as the window system delivers it to a
// widget that tracks the mouse.
void HoverOver(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// The lathe page after a drag of its point `kRow` by `by` pixels from the press.
std::unique_ptr<TSPCtrlState> DraggedBy(const TSPCtrlState& atPress, QPoint by) {
  auto expected = CopyOf(atPress);
  TarvenMove(*expected, RoundPixel(by.x() / 2.0), RoundPixel(-by.y() / 2.0));  // zoom 2
  return expected;
}

TEST_F(LostRelease, LeftReleaseThatTheMenuGetsEndsTheDragThere) {
  TMainFrm* f = CreateShown();
  ASSERT_EQ(Zoom, 2);
  const QPoint p = LathePoint(f->CS, kRow);
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, p);
  ASSERT_EQ(f->mode, mTarvenMove);
  const auto atPress = CopyOf(f->CS);
  const uint64_t revision = f->GLFreeForm1.MeshRevision;
  QTest::mouseMove(f->Image, p + QPoint(20, -10));

  // The right button pops up the menu with the drag going on; the left
  // button is let go over the menu, which takes the mouse.
  bool shown = false;
  QObject context;
  QTimer::singleShot(50, &context, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      shown = true;
      QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, -5));
      popup->close();
    }
  });
  QTest::mousePress(f->Image, Qt::RightButton, {}, p + QPoint(20, -10));
  ASSERT_TRUE(shown);
  EXPECT_EQ(f->mode, mNone);
  EXPECT_GT(f->GLFreeForm1.MeshRevision, revision);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  QTest::mouseRelease(f->Image, Qt::RightButton, {}, p + QPoint(20, -10));
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);

  // The pointer moving on without a button leaves the points where the drag put them.
  HoverOver(f->Image, p + QPoint(60, 40));
  const auto expected = DraggedBy(*atPress, QPoint(20, -10));
  EXPECT_LT(MaxDifference(f->CS.CP, expected->CP), 1e-6);
}

TEST_F(LostRelease, ModalWindowOverABandEndsItAtItsLastCorner) {
  TMainFrm* f = CreateShown();
  const QPoint target = LathePoint(f->CS, kRow);
  const QPoint start = target + QPoint(-25, -30);
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, start);
  ASSERT_EQ(f->mode, mTarvenRenge);
  QTest::mouseMove(f->Image, start + QPoint(40, 45));

  QDialog dialog(f);
  dialog.setModal(true);
  dialog.show();
  EXPECT_EQ(f->mode, mNone);
  EXPECT_EQ(f->CS.SP[0][kRow], 1);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  QImage expected;
  TarvenDraw(f->CS, expected, f->BitmapTarven);
  EXPECT_EQ(f->Image->Picture, expected);  // no band left behind
  dialog.close();
}

TEST_F(LostRelease, MoveWithoutTheButtonEndsTheDragAtTheLastPositionOnce) {
  TMainFrm* f = CreateShown();
  const QPoint p = LathePoint(f->CS, kRow);
  const int32_t mark = f->UBuf.p0;
  QTest::mousePress(f->Image, Qt::LeftButton, {}, p);
  const auto atPress = CopyOf(f->CS);
  QTest::mouseMove(f->Image, p + QPoint(-12, 8));
  // The release went where the image could not see it.
  HoverOver(f->Image, p + QPoint(50, 50));
  EXPECT_EQ(f->mode, mNone);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  const auto expected = DraggedBy(*atPress, QPoint(-12, 8));
  EXPECT_LT(MaxDifference(f->CS.CP, expected->CP), 1e-6);
  EXPECT_TRUE(SamePoints(f->CS.DP, f->CS.CP));
  HoverOver(f->Image, p + QPoint(60, 60));
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
}

TEST_F(LostRelease, BitmapPageClickLostToAModalWindowSelectsWhereThePointerWas) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  const int32_t mark = f->UBuf.p0;
  const QPoint cell(10 + 3 * kPointGridPitch, 10 + 5 * kPointGridPitch);
  QTest::mousePress(f->Image, Qt::LeftButton, {}, cell);
  ASSERT_EQ(f->mode, mSelect);
  QDialog dialog(f);
  dialog.setModal(true);
  dialog.show();
  EXPECT_EQ(f->mode, mNone);
  EXPECT_EQ(f->CS.Count, 1);
  EXPECT_EQ(f->CS.SP[Cols - 1 - 3][5], 1);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  dialog.close();
}

}  // namespace
