// The wheel over the two sides of the window and the orbit of the 3-D view.
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QWheelEvent>
#include <QWindow>
#include <limits>
#include <ostream>

#include "InputFixture.h"
#include "uMainWidgets.h"
#include "uReg.h"

using namespace tarven;
using namespace tarven::test;

namespace {

::testing::Environment* const kKeepGLDriver =
    ::testing::AddGlobalTestEnvironment(new tarven::test::TKeepGLDriverLoaded);

using Wheel = ShellTest;

// One wheel event of `delta` eighths of a degree at `at` (in target's pixels).
void SendWheel(QWidget* target, QPoint at, int delta, QPoint angle = {},
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (angle.isNull()) angle = QPoint(0, delta);
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

// The widget that shows the 3-D side: the view, or its message without OpenGL.
QWidget* ThreeDSide(TMainFrm* f) {
  return f->GLSceneViewer1 != nullptr ? static_cast<QWidget*>(f->GLSceneViewer1) : f->ViewStack;
}

struct ZoomCase {
  int from;
  int delta;
  int to;
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << "zoom " << c.from << " delta " << c.delta; }

class WheelOverTheImage : public ShellTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(WheelOverTheImage, StepsTheZoomOnceWithinTwoToEightAndRedraws) {
  const ZoomCase& c = GetParam();
  TMainFrm* f = CreateShown();
  Zoom = c.from;
  f->TabControlChange();
  QScrollBar* v = f->ScrollBox1->verticalScrollBar();
  v->setValue(v->maximum() / 2);
  f->Image->Picture.fill(Qt::black);  // stands for a stale page
  const int32_t mark = f->UBuf.p0;
  SendWheel(f->Image, QPoint(20, 20), c.delta);
  EXPECT_EQ(Zoom, c.to);
  EXPECT_EQ(f->Image->size(), QSize(255 * c.to, 255 * c.to));
  EXPECT_NE(f->Image->Picture.pixel(0, 0), QColor(Qt::black).rgb());
  EXPECT_EQ(v->value(), 0);  // the image is back at the corner and not scrolled by the wheel
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelOverTheImage,
                         ::testing::Values(ZoomCase{3, 120, 4}, ZoomCase{8, 120, 8}, ZoomCase{2, -120, 2},
                                           ZoomCase{3, 240, 4}, ZoomCase{5, -480, 4}, ZoomCase{1, -120, 2},
                                           ZoomCase{4, 15, 5}),
                         [](const auto& p) {
                           const int d = p.param.delta;
                           return "Zoom" + std::to_string(p.param.from) + (d < 0 ? "Back" : "Forward") +
                                  std::to_string(d < 0 ? -d : d);
                         });

TEST_F(Wheel, AnywhereOnTheTwoDSideZooms) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  SendWheel(f->ActionMainMenuBar2, QPoint(5, 5), 120);
  EXPECT_EQ(Zoom, 3);
  SendWheel(f->SE1, QPoint(5, 5), 120);
  EXPECT_EQ(Zoom, 4);
  EXPECT_EQ(f->SE1->value(), 1);  // the step edit does not take the wheel
  SendWheel(f->Image, QPoint(5, 5), 0, QPoint(120, 0));  // sideways: nothing
  EXPECT_EQ(Zoom, 4);
}

// The X11 platform hands the wheel over sideways while Alt is held; the
// modifiers do not matter to the zoom.
TEST_F(Wheel, WithAltHeldTheWheelStillZooms) {
  TMainFrm* f = CreateShown();
  SendWheel(f->Image, QPoint(5, 5), 0, QPoint(120, 0), Qt::AltModifier);
  EXPECT_EQ(Zoom, 3);
  SendWheel(f->Image, QPoint(5, 5), 0, QPoint(-120, 0), Qt::AltModifier | Qt::ControlModifier);
  EXPECT_EQ(Zoom, 2);
  SendWheel(ThreeDSide(f), QPoint(100, 100), 0, QPoint(120, 0), Qt::AltModifier);
  EXPECT_FLOAT_EQ(f->GLCamera1.FocalLength, 102.0f);
  EXPECT_EQ(Zoom, 2);
}

struct FocalCase {
  float from;
  int delta;
  float to;
};
void PrintTo(const FocalCase& c, std::ostream* os) { *os << "focal " << c.from << " delta " << c.delta; }

class WheelOverTheView : public ShellTest, public ::testing::WithParamInterface<FocalCase> {};

TEST_P(WheelOverTheView, ScalesTheFocalLengthWithinFiftyToThreeHundred) {
  const FocalCase& c = GetParam();
  TMainFrm* f = CreateShown();
  f->GLCamera1.FocalLength = c.from;
  SendWheel(ThreeDSide(f), QPoint(100, 100), c.delta);
  EXPECT_FLOAT_EQ(f->GLCamera1.FocalLength, c.to);
  EXPECT_EQ(Zoom, 2);
}

// PreViewZoom 1.02: a notch forward multiplies by 1.02, back divides by it.
INSTANTIATE_TEST_SUITE_P(Notches, WheelOverTheView,
                         ::testing::Values(FocalCase{100.0f, 120, 102.0f}, FocalCase{100.0f, -120, 98.039215f},
                                           FocalCase{100.0f, 240, 104.04f}, FocalCase{299.0f, 120, 300.0f},
                                           FocalCase{50.5f, -120, 50.0f}, FocalCase{300.0f, 1200, 300.0f},
                                           FocalCase{60.0f, -6000, 50.0f}),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST_F(Wheel, BrokenZoomBaseKeepsTheFocalLength) {
  TMainFrm* f = CreateShown();
  f->GLCamera1.FocalLength = 120.0f;
  for (double base : {1e300, std::numeric_limits<double>::quiet_NaN(), 0.0, -1.5}) {
    PreViewZoom = base;
    SendWheel(ThreeDSide(f), QPoint(50, 50), base == 0.0 ? -120 : 120);
    EXPECT_FLOAT_EQ(f->GLCamera1.FocalLength, base == -1.5 ? 50.0f : 120.0f) << base;
    f->GLCamera1.FocalLength = 120.0f;
  }
}

using Orbit = ShellTest;

void SendMove(QWidget* w, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(Orbit, LeftDragTurnsTheCameraAboutTheTargetByTheStepsOfThePointer) {
  TMainFrm* f = CreateShown();
  if (f->GLSceneViewer1 == nullptr) GTEST_SKIP() << "no 3-D view without OpenGL";
  QWidget* view = f->GLSceneViewer1;
  TGLCamera expected = f->GLCamera1;

  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  SendMove(view, QPoint(110, 95), Qt::LeftButton);
  expected.MoveAroundTarget(5, -10);  // pitch my - Y, turn mx - X
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  EXPECT_NE(f->GLCamera1.Position, TGLCamera().Position);
  SendMove(view, QPoint(130, 95), Qt::LeftButton);  // from the last position, not the press
  expected.MoveAroundTarget(0, -20);
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(130, 95));

  // Without the left button the pointer moves freely; the next drag starts at its press.
  SendMove(view, QPoint(10, 10), Qt::NoButton);
  SendMove(view, QPoint(20, 20), Qt::RightButton);
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(50, 60));
  SendMove(view, QPoint(50, 64), Qt::LeftButton | Qt::RightButton);
  expected.MoveAroundTarget(-4, 0);
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  EXPECT_EQ(f->mx, 50);
  EXPECT_EQ(f->my, 64);
}

// The window system sends the pointer's events to the view's GL window; they
// act as on the view itself.
TEST_F(Orbit, EventsOfTheGLWindowTurnAndZoomTheCamera) {
  TMainFrm* f = CreateShown();
  if (f->GLSceneViewer1 == nullptr) GTEST_SKIP() << "no 3-D view without OpenGL";
  QWindow* surface = f->GLSceneViewer1->Surface();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, 30000));
  TGLCamera expected = f->GLCamera1;

  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(surface, QPoint(110, 95));
  expected.MoveAroundTarget(5, -10);
  EXPECT_EQ(f->GLCamera1.Position, expected.Position);
  EXPECT_NE(f->GLCamera1.Position, TGLCamera().Position);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(110, 95));

  f->GLCamera1.FocalLength = 100.0f;
  const QPoint at(60, 60);
  QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(surface, &wheel);
  EXPECT_FLOAT_EQ(f->GLCamera1.FocalLength, 102.0f);
  EXPECT_EQ(Zoom, 2);  // the page's zoom belongs to the other side
}

}  // namespace
