/*
 * Tests of the main window as ShellTest builds it, through Create or, when geometry, focus or
 * painting matter, CreateShown. They cover what a first start without settings shows, how the
 * stored level of detail and maximised state are read at start and written at exit, and how the
 * Bitmap page's controls, readouts and scroll box follow the page and the window's size. They also
 * check what RefreshAfterEdit, NewShape and ResetTexture do to the model, the panels and the undo
 * ring. Modal message boxes are answered through WhenModal, so a failing command is seen in its
 * box and no test blocks.
 */
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <ostream>
#include <stdexcept>
#include <string>

#include "ModalDialog.h"
#include "ShellFixture.h"
#include "uMainWidgets.h"
#include "uPointGrid.h"

using namespace tarven;
using tarven::test::ShellTest;

namespace {

using MainWindow = ShellTest;

// The widgets that BitmapPageControlsFollowThePage expects to see only while tab 2 is current; LBY
// and LBZ are left out because every page shows them.
std::vector<QWidget*> BitmapPageControls(TMainFrm* f) {
  return {f->BitBtnXup, f->BitBtnXDn, f->BitBtnYUp, f->BitBtnYDn, f->BitBtnZUp,
          f->BitBtnZDn, f->SE1,       f->LBS,       f->LBX};
}

// The readouts are coloured through their palette's WindowText role, so that is the colour read
// back here.
QColor TextColor(QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Accepts the next modal message box once it is up; counts and keeps its text.
void AcceptNextMessageBox(int& count, QString& text) {
  // count and text are captured by reference, so they must outlive the answer; the callers keep
  // them as locals until the command has run. Any modal dialog is accepted so the test never
  // hangs, but only a message box is counted.
  test::WhenModal([&count, &text](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
      text = box->text();
      ++count;
    }
    d->accept();
  });
}

// SetUp has cleared the settings store, so everything checked here is a default.
TEST_F(MainWindow, FirstStartWithoutSettings) {
  TMainFrm* f = CreateShown();

  EXPECT_EQ(f->windowTitle(), QStringLiteral("TARVEN PRO-Scrupted Prim Editor-"));
  EXPECT_EQ(f->size(), QSize(972, 663));
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  // The window counts as centred when its frame's centre is within 2 pixels of the available
  // area's centre, x and y distances added.
  EXPECT_LE((f->frameGeometry().center() - avail.center()).manhattanLength(), 2);

  EXPECT_EQ(f->page, 0);
  QTabBar* tabs = f->TabControl->Tabs();
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->currentIndex(), 0);
  const QStringList names{"TARVEN", "MIRVOSTAN", "Bitmap", "ZELK"};
  EXPECT_EQ(f->ToolsTab, names);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs->tabText(i), names[i]);

  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));
  EXPECT_EQ(f->StatusText(1), QStringLiteral("Sculped Prim:Initial Data"));
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));
  EXPECT_EQ(f->StatusPanels[0]->width(), 120);
  EXPECT_EQ(f->StatusPanels[1]->width(), 200);
  EXPECT_GT(f->StatusPanels[2]->width(), 300);

  EXPECT_EQ(ViewLevel, 1);
  EXPECT_TRUE(f->ViewLevel01->isChecked());
  EXPECT_FALSE(f->ViewLevel02->isChecked());
  EXPECT_FALSE(f->ViewLevel04->isChecked());

  // The 32x32 default model with its mesh and grid texture; nothing to undo.
  EXPECT_EQ(f->CS.AR, 0);
  // A 32x32 grid has 33 points on each side, so level 1 builds 33 * 33 = 1089 vertices.
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 33u * 33u);
  EXPECT_EQ(f->GLFreeForm1.Texture.size(), QSize(512, 512));
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
  EXPECT_FALSE(UBufCanRedo(f->UBuf));

  // Left panel 441 wide over the 3-D view; the lathe page drawn at zoom 2.
  EXPECT_EQ(f->Panel1->width(), 441);
  EXPECT_EQ(f->ActionMainMenuBar1->parentWidget(), f->Panel1);
  EXPECT_EQ(f->ActionMainMenuBar2->parentWidget(), f->Panel2);
  EXPECT_EQ(f->Image->size(), QSize(510, 510));
  EXPECT_FALSE(f->CanCp);
  EXPECT_EQ(f->mode, mNone);
}

// A stored "View Level" and the level the window must start at. In these cases only 1, 2 and 4 are
// kept as stored; 3, 0 and -4 all start at 1.
struct LevelCase {
  int stored;
  int level;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "stored " << c.stored << " -> " << c.level; }

class StoredLevelOfDetail : public ShellTest, public ::testing::WithParamInterface<LevelCase> {};

// The setting is written before Create because the window reads it while it is being built.
TEST_P(StoredLevelOfDetail, StartsAtAValidLevelWithItsEntryChecked) {
  tarven::test::WriteSetting("View Level", QString::number(GetParam().stored));
  TMainFrm* f = Create();
  EXPECT_EQ(ViewLevel, GetParam().level);
  EXPECT_EQ(f->ViewLevel01->isChecked(), GetParam().level == 1);
  EXPECT_EQ(f->ViewLevel02->isChecked(), GetParam().level == 2);
  EXPECT_EQ(f->ViewLevel04->isChecked(), GetParam().level == 4);
  // The first mesh is built at that level: (32 / L + 1)^2 vertices.
  const size_t d = 32 / GetParam().level + 1;
  // For example, level 2 gives 32 / 2 + 1 = 17 points a side, so 289 vertices.
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), d * d);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelOfDetail,
                         ::testing::Values(LevelCase{1, 1}, LevelCase{2, 2}, LevelCase{3, 1}, LevelCase{4, 4},
                                           LevelCase{0, 1}, LevelCase{-4, 1}),
                         [](const auto& p) {
                           // A minus sign may not appear in a test name, so a negative value is
                           // spelt with "Minus" in front of its absolute value.
                           const int v = p.param.stored;
                           return (v < 0 ? "StoredMinus" : "Stored") + std::to_string(v < 0 ? -v : v);
                         });

// UpdateActions runs before the trigger, as at idle, so the action's state is current. Changing
// the level rebuilds the mesh without pushing an undo step.
TEST_F(MainWindow, LevelOfDetailEntryRebuildsTheMesh) {
  TMainFrm* f = Create();
  f->UpdateActions();
  f->ViewLevel04->trigger();
  EXPECT_EQ(ViewLevel, 4);
  f->UpdateActions();  // the marks follow ViewLevel
  EXPECT_TRUE(f->ViewLevel04->isChecked());
  EXPECT_FALSE(f->ViewLevel01->isChecked());
  // Level 4 gives 32 / 4 + 1 = 9 points a side.
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 9u * 9u);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

TEST_F(MainWindow, BitmapPageControlsFollowThePage) {
  TMainFrm* f = CreateShown();
  QTabBar* tabs = f->TabControl->Tabs();
  // This order enters the Bitmap page from each of the other pages and leaves it for each of them,
  // so showing and hiding are both checked from every side.
  for (int tab : {2, 0, 2, 1, 2, 3}) {
    tabs->setCurrentIndex(tab);
    ASSERT_EQ(f->page, tab);
    for (QWidget* w : BitmapPageControls(f)) EXPECT_EQ(w->isVisible(), tab == 2) << "tab " << tab;
    // Every page reads out the pointer's position in LBY and LBZ.
    EXPECT_TRUE(f->LBY->isVisible()) << "tab " << tab;
    EXPECT_TRUE(f->LBZ->isVisible()) << "tab " << tab;
    // These four controls stay hidden on every page.
    for (QWidget* w : std::initializer_list<QWidget*>{f->NEX, f->NEY, f->NEZ, f->BitBtnXYZUpdate})
      EXPECT_FALSE(w->isVisible()) << "tab " << tab;
  }
  // The step edit and its label as designed.
  EXPECT_EQ(f->SE1->minimum(), 1);
  EXPECT_EQ(f->SE1->maximum(), 255);
  EXPECT_EQ(f->SE1->value(), 1);
  EXPECT_EQ(f->LBS->text(), QStringLiteral("Step size"));
}

TEST_F(MainWindow, BitmapPageDrawsThePointGridAndColoursTheReadouts) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(3);  // the bend page gives LBY and LBZ other colours first
  f->TabControl->Tabs()->setCurrentIndex(2);
  // The image is 32 pitches wide and 33 pitches high, each plus one pixel.
  EXPECT_EQ(f->Image->size(), QSize(kPointGridPitch * 32 + 1, kPointGridPitch * 33 + 1));
  // The wait lets the event loop lay out the scroll box before its bars and the image's position
  // are read.
  QTest::qWait(50);
  // The larger image starts at its top-left corner.
  EXPECT_GT(f->ScrollBox1->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(f->ScrollBox1->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(f->ScrollBox1->verticalScrollBar()->value(), 0);
  EXPECT_EQ(f->Image->mapTo(f->ScrollBox1->viewport(), QPoint(0, 0)), QPoint(0, 0));
  EXPECT_EQ(TextColor(f->LBX), QColor(255, 0, 0));
  EXPECT_EQ(TextColor(f->LBY), QColor(0, 255, 0));
  EXPECT_EQ(TextColor(f->LBZ), QColor(0, 0, 255));
  for (QToolButton* b : {f->BitBtnXup, f->BitBtnXDn}) EXPECT_EQ(b->size(), QSize(25, 25));
}

TEST_F(MainWindow, BitmapPageControlsStayAtTheBottomRightCorner) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  // The offset of BitBtnZDn from the tab control's bottom-right corner is measured before the
  // resize; an unchanged offset afterwards means the controls are anchored to that corner.
  const QPoint fromCorner = f->TabControl->rect().bottomRight() - f->BitBtnZDn->geometry().topLeft();
  f->resize(1100, 640);
  QTest::qWait(50);
  EXPECT_EQ(f->TabControl->rect().bottomRight() - f->BitBtnZDn->geometry().topLeft(), fromCorner);
  // The scroll box ends above the controls.
  EXPECT_LT(f->ScrollBox1->geometry().bottom(), f->LBX->geometry().top());
}

TEST_F(MainWindow, ResizeRedrawsAndMovesTheImageToTheCorner) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);  // the point grid is larger than the scroll box
  QScrollBar* h = f->ScrollBox1->horizontalScrollBar();
  QScrollBar* v = f->ScrollBox1->verticalScrollBar();
  ASSERT_GT(h->maximum(), 50);
  ASSERT_GT(v->maximum(), 50);
  // The view is scrolled off the corner and the picture blackened, so the resize has to undo both.
  h->setValue(50);
  v->setValue(50);
  f->Image->Picture.fill(Qt::black);  // stands for a stale picture
  f->resize(990, 680);
  QTest::qWait(50);
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  // A pixel that is no longer black shows that the picture was redrawn after the resize.
  EXPECT_NE(f->Image->Picture.pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(MainWindow, RefreshAfterEditRedrawsRebuildsAndPushesAnUndoStep) {
  TMainFrm* f = Create();
  f->TabControl->Tabs()->setCurrentIndex(2);
  const QImage before = f->Image->Picture;
  const uint64_t meshRevision = f->GLFreeForm1.MeshRevision;
  // The point is changed directly in CS, so nothing has been redrawn or pushed until
  // RefreshAfterEdit runs.
  f->CS.CP[3][7] = TVector3f{1.0f, 1.0f, 1.0f};
  f->RefreshAfterEdit();
  EXPECT_NE(f->Image->Picture, before);
  EXPECT_GT(f->GLFreeForm1.MeshRevision, meshRevision);
  // After the refresh, DP holds the edited point's x.
  EXPECT_EQ(f->CS.DP[3][7].x, 1.0f);
  ASSERT_TRUE(UBufCanUndo(f->UBuf));
  // An edit that changed nothing still pushes a step.
  f->RefreshAfterEdit();
  // Two pushes, so the first undo goes back to the state after the first edit, where x is still 1,
  // and the second goes back to the model before the edit.
  UBufUndo(f->UBuf, f->CS);
  EXPECT_EQ(f->CS.CP[3][7].x, 1.0f);
  UBufUndo(f->UBuf, f->CS);
  EXPECT_NE(f->CS.CP[3][7].x, 1.0f);
}

// The expected Cols and Rows are one more than the cell counts in the panel text: for example,
// 64x16 gives 65 by 17 points.
struct ShapeCase {
  int ar;
  const char* text;
  int cols;
  int rows;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "AR " << c.ar << ", " << c.text; }

class NewShapeByAspectRatio : public ShellTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(NewShapeByAspectRatio, MakesTheModelAndWritesThePanels) {
  TMainFrm* f = Create();
  // A file name is put in panel 1 first, so that its reset to "Initial Data" can be seen.
  f->SetStatusText(1, QStringLiteral("Sculped Prim:some.tga"));
  f->NewShape(GetParam().ar);
  EXPECT_EQ(f->CS.AR, GetParam().ar);
  EXPECT_EQ(f->StatusText(0), QString::fromLatin1(GetParam().text));
  EXPECT_EQ(f->StatusText(1), QStringLiteral("Sculped Prim:Initial Data"));
  EXPECT_EQ(Cols, GetParam().cols);
  EXPECT_EQ(Rows, GetParam().rows);
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), static_cast<size_t>(Cols * Rows));
  // NewShape itself pushes no undo step.
  EXPECT_FALSE(UBufCanUndo(f->UBuf));  // its callers push
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, NewShapeByAspectRatio,
                         ::testing::Values(ShapeCase{0, "Aspect Ratio:32x32", 33, 33},
                                           ShapeCase{1, "Aspect Ratio:64x16", 65, 17},
                                           ShapeCase{2, "Aspect Ratio:128x8", 129, 9},
                                           ShapeCase{3, "Aspect Ratio:256x4", 257, 5},
                                           ShapeCase{4, "Aspect Ratio:16x64", 17, 65},
                                           ShapeCase{5, "Aspect Ratio:8x128", 9, 129},
                                           ShapeCase{6, "Aspect Ratio:4x256", 5, 257}),
                         [](const auto& p) { return "AR" + std::to_string(p.param.ar); });

TEST_F(MainWindow, UnknownAspectRatioKeepsPanelZero) {
  TMainFrm* f = Create();
  f->NewShape(1);
  // None of these codes is one of the seven known aspect ratios, so panel 0 keeps the text of code
  // 1 that is already shown.
  for (int32_t code : {7, -1, 1000}) {
    f->CS.AR = code;
    f->ShowAspectRatio();
    EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:64x16")) << code;
  }
}

TEST_F(MainWindow, ResetTexturePutsBackTheGridTextureOfTheGridSize) {
  TMainFrm* f = Create();
  f->NewShape(3);
  f->GLFreeForm1.Texture = QImage(4, 4, QImage::Format_RGBA8888);
  f->SetStatusText(2, QStringLiteral("Texture:wood.png"));
  f->ResetTexture();
  // The grid texture has 16 pixels per cell on each side: 256x4 cells give 4096x64, just as 32x32
  // gives the 512x512 of the first start.
  EXPECT_EQ(f->GLFreeForm1.Texture.size(), QSize(4096, 64));
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));
  // In the caption, the & marks R as the action's mnemonic key.
  EXPECT_EQ(f->FileTxInit->text(), QStringLiteral("Reset(&R)"));
}

struct ExitCase {
  bool storedMaximized;
  bool maximizeBeforeExit;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << (c.storedMaximized ? "stored maximized" : "stored normal") << ", exit "
      << (c.maximizeBeforeExit ? "maximized" : "normal");
}

class SettingsAtExit : public ShellTest, public ::testing::WithParamInterface<ExitCase> {};

// "Maximized Window" must be written from the window's state at exit, not carried over from the
// stored value, and the stored level 3 must come back as the corrected 1.
TEST_P(SettingsAtExit, StoreTheWindowStateOfTheMoment) {
  tarven::test::WriteSetting("Maximized Window", GetParam().storedMaximized ? "1" : "0");
  tarven::test::WriteSetting("View Level", "3");
  TMainFrm* f = Create();
  // The stored maximised state is already applied before the window is first shown.
  EXPECT_EQ(f->windowState().testFlag(Qt::WindowMaximized), GetParam().storedMaximized);
  if (GetParam().maximizeBeforeExit)
    f->showMaximized();
  else
    f->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f, 30000));
  f->close();
  // Destroy deletes the window and so runs its shutdown; only after that are the settings read
  // back.
  Destroy();
  EXPECT_EQ(tarven::test::ReadSetting("Maximized Window").toString(),
            GetParam().maximizeBeforeExit ? QStringLiteral("1") : QStringLiteral("0"));
  // The level of detail corrected at start is what is written back.
  EXPECT_EQ(tarven::test::ReadSetting("View Level").toString(), QStringLiteral("1"));
}

// The four cases cover every pairing of the stored state and the state at exit.
INSTANTIATE_TEST_SUITE_P(States, SettingsAtExit,
                         ::testing::Values(ExitCase{false, true}, ExitCase{true, false}, ExitCase{true, true},
                                           ExitCase{false, false}),
                         [](const auto& p) {
                           return std::string(p.param.storedMaximized ? "FromMaximized" : "FromNormal") +
                                  (p.param.maximizeBeforeExit ? "ExitMaximized" : "ExitNormal");
                         });

// A failing menu command is reported in a message box and the
// window goes on working.
TEST_F(MainWindow, ExceptionInACommandIsShownAndTheProgramGoesOn) {
  TMainFrm* f = CreateShown();
  // The handler is kept so it can be put back after the failure, which lets the same window run
  // the next command.
  auto keep = f->GLFreeForm1.OnChanged;
  // The test expects the handler's error text to appear in the box, so FileTxInit's command must
  // reach OnChanged.
  f->GLFreeForm1.OnChanged = [] { throw std::runtime_error("Out of texture memory"); };
  int boxes = 0;
  QString text;
  AcceptNextMessageBox(boxes, text);
  EXPECT_NO_THROW(f->FileTxInit->trigger());
  EXPECT_EQ(boxes, 1);
  // The shown text gains a closing full stop that the thrown message lacks.
  EXPECT_EQ(text, QStringLiteral("Out of texture memory."));
  f->GLFreeForm1.OnChanged = keep;
  // The next command runs as usual.
  f->SetStatusText(2, QStringLiteral("Texture:wood.png"));
  f->FileTxInit->trigger();
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));
  EXPECT_EQ(boxes, 1);
}

TEST_F(MainWindow, ExitClosesTheWindow) {
  TMainFrm* f = CreateShown();
  f->FileExit->trigger();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(MainWindow, ScrollBoxHasTheFocusOncePageSwitchRunsOnAVisibleWindow) {
  TMainFrm* f = CreateShown();
  f->activateWindow();
  // Focus is only given within an active window, so the test waits until the window is active
  // before switching pages.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  f->TabControl->Tabs()->setCurrentIndex(1);
  EXPECT_TRUE(f->ScrollBox1->hasFocus());
}

}  // namespace

namespace {

TEST_F(MainWindow, LathePageOpensWithoutScrollBarsAtTheDesignSize) {
  TMainFrm* f = CreateShown();
  QTest::qWait(50);
  // At the design size, the scroll box is larger than the 510x510 image, so neither scroll bar is
  // needed.
  EXPECT_EQ(f->ScrollBox1->size(), QSize(520, 524));
  EXPECT_EQ(f->Image->size(), QSize(510, 510));
  EXPECT_FALSE(f->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(f->ScrollBox1->verticalScrollBar()->isVisible());
  // The box grows with the window.
  f->resize(f->width() + 30, f->height() + 40);
  QTest::qWait(50);
  // The box grows by exactly the window's growth: 520 + 30 by 524 + 40.
  EXPECT_EQ(f->ScrollBox1->size(), QSize(550, 564));
}

TEST_F(MainWindow, CaptionsOfTheBitmapPageKeepClearOfTheirNeighbours) {
  TMainFrm* f = CreateShown();
  f->TabControl->Tabs()->setCurrentIndex(2);
  QTest::qWait(50);
  // This measures where a label's text ends rather than where the label widget ends, since the
  // widget may be wider than its text.
  auto textRight = [](QLabel* l) {
    return l->geometry().left() + l->fontMetrics().horizontalAdvance(l->text());
  };
  EXPECT_LT(textRight(f->LBS), f->SE1->geometry().left());
  EXPECT_LT(textRight(f->LBX), f->LBY->geometry().left());
  EXPECT_LT(textRight(f->LBY), f->LBZ->geometry().left());
  // LBS starts 50 pixels to the left of SE1, as the designed left edges 349 and 399 give.
  EXPECT_EQ(f->LBS->geometry().left() - f->SE1->geometry().left(), 349 - 399);  // designed left edges
}

TEST_F(MainWindow, MenuBarsAreWhiteWhereNoMenuStands) {
  TMainFrm* f = CreateShown();
  for (QMenuBar* bar : {f->ActionMainMenuBar1, f->ActionMainMenuBar2}) {
    const QImage shot = bar->grab().toImage();
    // This reads a pixel 3 pixels in from the bar's right edge, halfway down, where no menu title
    // is drawn.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(Qt::white));
  }
}

}  // namespace

namespace {

// A lone Alt tap takes the keys into the page-side bar only; Escape gives
// them back to the page, whose arrow keys then move points again.
TEST_F(MainWindow, AltTapAndEscapeGiveTheKeysBackToThePage) {
  TMainFrm* f = CreateShown();
  // The window is activated directly instead of waiting for the display to give it focus.
  QApplication::setActiveWindow(f);  // not waiting for the display's focus
  f->ScrollBox1->setFocus();
  ASSERT_TRUE(f->ScrollBox1->hasFocus());
  // An Alt press and release with no other key focuses ActionMainMenuBar2 only, not
  // ActionMainMenuBar1.
  QTest::keyClick(f->ScrollBox1, Qt::Key_Alt);
  EXPECT_TRUE(f->ActionMainMenuBar2->hasFocus());
  EXPECT_FALSE(f->ActionMainMenuBar1->hasFocus());
  // Escape goes to whatever holds the focus at this point, which is the menu bar reached by the
  // Alt tap.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(f->ScrollBox1->hasFocus());
}

}  // namespace
