// A held key: the window system repeats it as releases and presses, and the
// window acts once, at the real release.
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ActionsFixture.h"
#include "InputFixture.h"
#include "WindowKeys.h"
#include "uMainWidgets.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using Keys = ShellTest;

// Key events as the X11 window system delivers them: a held key repeats as a
// release followed at once by a press with the same time stamp, and Qt's
// auto-repeat flag is not always set on them. Events of one batch arrive
// together; the event loop goes idle after each batch. Each case runs with
// the events handed to the window as Qt's events (the repeat flag never set)
// and sent through the X server as from the keyboard.
struct KeyStroke {
  bool press;
  Qt::Key key;
  quint64 time;
};
struct KeyBatch {
  std::vector<KeyStroke> strokes;
  int pushes;  // undo steps after the batch, counted from the start
};
struct HeldKeysCase {
  const char* name;
  std::vector<KeyBatch> batches;
  std::vector<Qt::Key> moves;  // the moves the window makes, in order
};
void PrintTo(const HeldKeysCase& c, std::ostream* os) { *os << c.name; }
enum class TKeySource { Window, X11 };
void PrintTo(TKeySource s, std::ostream* os) { *os << (s == TKeySource::Window ? "window" : "X server"); }

class HeldKeys : public ShellTest, public ::testing::WithParamInterface<std::tuple<HeldKeysCase, TKeySource>> {};

TEST_P(HeldKeys, EachKeyActsOnceAtItsRealRelease) {
  const auto& [c, source] = GetParam();
  xcb_connection_t* x11 = X11Connection();
  if (source == TKeySource::X11 && x11 == nullptr) GTEST_SKIP() << "needs X11";
  TMainFrm* f = CreateShown();
  SnapGrid = 0;
  TarvenSelectAll(f->CS);
  auto expected = CopyOf(f->CS);
  for (Qt::Key key : c.moves) {
    std::memcpy(expected->DP, expected->CP, sizeof expected->CP);
    TarvenMove(*expected, key == Qt::Key_Left ? -1 : 0, key == Qt::Key_Up ? 1 : 0);
  }
  f->ScrollBox1->setFocus();
  const int32_t mark = f->UBuf.p0;
  for (size_t b = 0; b < c.batches.size(); ++b) {
    for (const KeyStroke& k : c.batches[b].strokes) {
      if (source == TKeySource::Window)
        WindowKey(f->ScrollBox1, k.press ? QEvent::KeyPress : QEvent::KeyRelease, k.key, Qt::NoModifier, k.time);
      else
        QueueX11Key(x11, f, k.press, k.key == Qt::Key_Left ? kX11Left : kX11Up, static_cast<uint32_t>(k.time));
    }
    if (x11 != nullptr) xcb_flush(x11);
    RunUntilIdle();
    // A release may wait for a round trip to the window system.
    (void)QTest::qWaitFor([&] { return Pushes(f->UBuf, mark) >= c.batches[b].pushes; }, 5000);
    RunUntilIdle();
    EXPECT_EQ(Pushes(f->UBuf, mark), c.batches[b].pushes) << "after batch " << b;
  }
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP)) << MaxDifference(f->CS.CP, expected->CP);
}

constexpr Qt::Key L = Qt::Key_Left;
constexpr Qt::Key U = Qt::Key_Up;

INSTANTIATE_TEST_SUITE_P(
    X11, HeldKeys,
    ::testing::Combine(
        ::testing::Values(
            HeldKeysCase{"Held",
                         {{{{true, L, 1000}}, 0},
                          {{{false, L, 1500}, {true, L, 1500}}, 0},
                          {{{false, L, 1533}, {true, L, 1533}}, 0},
                          {{{false, L, 1566}, {true, L, 1566}, {false, L, 1599}, {true, L, 1599}}, 0},
                          {{{false, L, 2500}}, 1}},
                         {L}},
            HeldKeysCase{"TwoHeldReleasedTogether",
                         {{{{true, L, 1000}}, 0},
                          {{{false, L, 1500}, {true, L, 1500}}, 0},
                          {{{true, U, 1600}}, 0},
                          {{{false, U, 2100}, {true, U, 2100}}, 0},
                          {{{false, L, 2600}, {false, U, 2600}}, 2}},
                         {L, U}},
            HeldKeysCase{"HeldThenTappedAtOnce",
                         {{{{true, L, 1000}}, 0},
                          {{{false, L, 1500}, {true, L, 1500}}, 0},
                          {{{false, L, 2000}, {true, L, 2001}}, 1},
                          {{{false, L, 2050}}, 2}},
                         {L, L}},
            HeldKeysCase{"HeldThenAnotherKeyAtTheSameTime",
                         {{{{true, L, 1000}}, 0},
                          {{{false, L, 1500}, {true, L, 1500}}, 0},
                          {{{false, L, 2000}, {true, U, 2000}}, 1},
                          {{{false, U, 2100}}, 2}},
                         {L, U}},
            // The real release in the millisecond of the last repeat: the
            // repeat's press came in before it, and no press follows.
            HeldKeysCase{"ReleasedInTheMillisecondOfTheLastRepeat",
                         {{{{true, L, 1000}}, 0},
                          {{{false, L, 1500}, {true, L, 1500}}, 0},
                          {{{false, L, 1500}}, 1}},
                         {L}},
            HeldKeysCase{"PressAndReleaseInOneMillisecond", {{{{true, L, 1500}, {false, L, 1500}}, 1}}, {L}}),
        ::testing::Values(TKeySource::Window, TKeySource::X11)),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) +
             (std::get<1>(p.param) == TKeySource::Window ? "ThroughTheWindow" : "ThroughTheXServer");
    });

// The press of a repeat may come in through the window system after the
// loop has gone idle on its release: the release is still no key stroke.
TEST_F(Keys, RepeatPressComingInAfterTheLoopWentIdleStillMarksARepeat) {
  xcb_connection_t* x11 = X11Connection();
  if (x11 == nullptr) GTEST_SKIP() << "needs X11";
  TMainFrm* f = CreateShown();
  SnapGrid = 0;
  TarvenSelectAll(f->CS);
  auto expected = CopyOf(f->CS);
  TarvenMove(*expected, -1, 0);
  const int32_t mark = f->UBuf.p0;
  auto send = [&](QEvent::Type type, quint64 time) {
    QKeyEvent e(type, Qt::Key_Left, Qt::NoModifier, kX11Left, 0, 0);
    e.setTimestamp(time);
    QApplication::sendEvent(f->ScrollBox1, &e);
  };
  send(QEvent::KeyPress, 1000);
  RunUntilIdle();
  send(QEvent::KeyRelease, 1500);
  QueueX11Key(x11, f, true, kX11Left, 1500);  // the repeat's press
  xcb_flush(x11);
  RunUntilIdle(100);
  EXPECT_EQ(Pushes(f->UBuf, mark), 0);
  send(QEvent::KeyRelease, 2500);
  RunUntilIdle();
  (void)QTest::qWaitFor([&] { return Pushes(f->UBuf, mark) >= 1; }, 5000);
  EXPECT_EQ(Pushes(f->UBuf, mark), 1);
  EXPECT_TRUE(SamePoints(f->CS.CP, expected->CP));
}

}  // namespace
