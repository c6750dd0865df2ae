/*
 * Tests the undo ring over a sculpted-prim control state: pushes, undos and redos move a position
 * p0 through 256 slots with wrap-around, and p1 marks the newest push. The fixture builds a fresh
 * state and ring for each test, and a replaced global operator new counts every allocation in the
 * test binary. One test reads that count around push, undo and update to show they allocate
 * nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "uSculptedPrim.h"
#include "uUndoRing.h"

// Counts allocations so a test can show a routine makes none.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, so at least one byte is asked for, and a null from a real request
  // becomes bad_alloc.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both deletes must free, since every block came from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace tarven;

namespace {

class UndoRing : public ::testing::Test {
 protected:
  std::unique_ptr<TSPCtrlState> cs = std::make_unique<TSPCtrlState>();
  std::unique_ptr<TUBuf> u = std::make_unique<TUBuf>();
  void SetUp() override {
    NewCtrlState(*cs, 0);
    CopyCPToDP(*cs);
    UBufInit(*u, *cs);
  }
  // Cols, Rows and CapRows are globals that NewCtrlState and undo change, so a test that switches
  // aspect ratio must not leave them to the next test.
  void TearDown() override { ApplyAspectRatio(0); }
  // Marks the model with a number so a restored state tells which push it was.
  void PushMarked(int mark) {
    // The float holds whole numbers up to 1000 exactly, so the mark survives the round trip.
    cs->CP[1][1].x = static_cast<float>(mark);
    UBufPush(*u, *cs);
  }
  int Mark() const { return static_cast<int>(cs->CP[1][1].x); }
};

}  // namespace

TEST_F(UndoRing, StartHasNeitherUndoNorRedo) {
  EXPECT_EQ(u->p0, 0);
  EXPECT_EQ(u->p1, 0);
  EXPECT_FALSE(UBufCanUndo(*u));
  EXPECT_FALSE(UBufCanRedo(*u));
}

TEST_F(UndoRing, PushUndoRedo) {
  const float start = cs->CP[1][1].x;
  PushMarked(7);
  ASSERT_TRUE(UBufCanUndo(*u));
  UBufUndo(*u, *cs);
  EXPECT_EQ(cs->CP[1][1].x, start);
  EXPECT_EQ(u->p0, 0);
  EXPECT_FALSE(UBufCanUndo(*u));
  ASSERT_TRUE(UBufCanRedo(*u));
  UBufRedo(*u, *cs);
  EXPECT_EQ(Mark(), 7);
  EXPECT_FALSE(UBufCanRedo(*u));
}

TEST_F(UndoRing, ThreeHundredPushesAllow255Undos) {
  for (int i = 1; i <= 300; ++i) PushMarked(i);
  // 300 pushes from slot 0 land at 300 mod 256, which is 44, with no redo left.
  EXPECT_EQ(u->p0, 44);
  EXPECT_EQ(u->p1, 44);
  int undos = 0;
  while (UBufCanUndo(*u)) {
    UBufUndo(*u, *cs);
    ++undos;
  }
  EXPECT_EQ(undos, 255);
  // 44 minus 255 wraps to 45.
  EXPECT_EQ(u->p0, 45);
  EXPECT_EQ(Mark(), 300 - 255);  // the start-up state is gone
}

TEST_F(UndoRing, PushAfterUndoDiscardsRedo) {
  for (int i = 1; i <= 5; ++i) PushMarked(i);
  UBufUndo(*u, *cs);
  UBufUndo(*u, *cs);
  PushMarked(99);
  EXPECT_EQ(u->p0, u->p1);
  EXPECT_FALSE(UBufCanRedo(*u));
  UBufUndo(*u, *cs);
  EXPECT_EQ(Mark(), 3);
}

TEST_F(UndoRing, FullRingUndoRunsBackPastSlotZero) {
  // Push i goes into slot i mod 256, so push 208 sits in slot 208.
  for (int i = 1; i <= 256; ++i) PushMarked(i);
  for (int i = 0; i < 50; ++i) UBufUndo(*u, *cs);
  // After 50 undos p0 is 206; this push moves p0 and p1 to 207, leaving 255 undos down to slot
  // 208.
  PushMarked(1000);
  int undos = 0;
  int lastMark = 0;
  while (UBufCanUndo(*u)) {
    UBufUndo(*u, *cs);
    lastMark = Mark();
    ++undos;
  }
  EXPECT_EQ(undos, 255);
  EXPECT_EQ(u->p0, (u->p1 + 1) % 256);
  // The slot after p1 holds a push of the discarded redo branch.
  EXPECT_EQ(lastMark, 208);
}

TEST_F(UndoRing, RedoFrom255WrapsToSlotZero) {
  for (int i = 1; i <= 256; ++i) PushMarked(i);  // p0 = 0
  UBufUndo(*u, *cs);
  ASSERT_EQ(u->p0, 255);
  ASSERT_TRUE(UBufCanRedo(*u));
  UBufRedo(*u, *cs);
  EXPECT_EQ(u->p0, 0);
  EXPECT_EQ(Mark(), 256);
}

TEST_F(UndoRing, UndoAcrossAspectRatioRestoresGrid) {
  const TVector3f p = cs->CP[20][20];
  NewCtrlState(*cs, 3);
  cs->CP[200][3] = {0.5f, 0.5f, 0.5f};
  UBufPush(*u, *cs);
  ASSERT_EQ(Cols, 257);
  // The undo restores a push made at aspect ratio 0, so the grid shrinks from 257 columns back to
  // 33.
  UBufUndo(*u, *cs);
  EXPECT_EQ(cs->AR, 0);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  EXPECT_EQ(CapRows, 8);
  EXPECT_EQ(cs->CP[20][20].x, p.x);
  EXPECT_EQ(cs->CP[20][20].z, p.z);
  EXPECT_EQ(cs->CP[200][3].x, 0.5f);  // outside the restored grid, left as it was
}

TEST_F(UndoRing, SelectionAndMeanAreRestored) {
  cs->SP[3][4] = 1;
  UpdateCtrlState(*cs);
  UBufPush(*u, *cs);
  const TVector3f gp = cs->GP;
  ClearSelection(cs->SP);
  UpdateCtrlState(*cs);
  UBufPush(*u, *cs);
  UBufUndo(*u, *cs);
  EXPECT_TRUE(cs->SP[3][4]);
  EXPECT_EQ(cs->Count, 1);
  EXPECT_EQ(cs->GP.x, gp.x);
}

TEST_F(UndoRing, PushUndoAndUpdateAllocateNothing) {
  NewCtrlState(*cs, 3);
  cs->SP[10][2] = 1;
  const long before = gAllocations.load();
  for (int i = 0; i < 10; ++i) {
    UpdateCtrlState(*cs);
    UBufPush(*u, *cs);
  }
  for (int i = 0; i < 5; ++i) UBufUndo(*u, *cs);
  UBufRedo(*u, *cs);
  EXPECT_EQ(gAllocations.load(), before);
}
