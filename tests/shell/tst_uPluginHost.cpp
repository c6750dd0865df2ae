#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cfenv>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

#include "ModalDialog.h"
#include "PipeWatch.h"
#include "ShellFixture.h"
#include "TestPluginPoints.h"
#include "plugins/StairsDialogDriver.h"
#include "uUndoRing.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// A main window with the plug-ins of a folder of its own.
class PluginHost : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
  }
  // Copies the built test plug-in source.plg into the folder as name.
  void AddPlugin(const QString& source, const QString& name) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEN_TEST_PLUGINS "/") + source + QStringLiteral(".plg"), Path(name)));
  }
  void AddTextFile(const QString& name) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library\n");
  }
  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  // The window, started with no plug-in, then given those of the folder.
  TMainFrm* CreateWithPlugins() {
    TMainFrm* f = Create();
    f->LoadPlugins(folder_.path());
    return f;
  }
  static bool ToolsShown(TMainFrm* f) { return f->MenuTools != nullptr && f->MenuTools->menuAction()->isVisible(); }
  static QList<QAction*> ToolsItems(TMainFrm* f) { return f->MenuTools->actions(); }
  // Calls of PluginExec, and the owner of the last one, as the test plug-in
  // at path counts them.
  static int Runs(const QString& path) {
    QLibrary lib(path);
    auto runs = reinterpret_cast<int (*)()>(lib.resolve("TestRuns"));
    return runs != nullptr ? runs() : -1;
  }
  static QWidget* LastOwner(const QString& path) {
    QLibrary lib(path);
    auto owner = reinterpret_cast<QWidget* (*)()>(lib.resolve("TestLastOwner"));
    return owner != nullptr ? owner() : nullptr;
  }
  QTemporaryDir folder_;
};

bool SameState(const TSPCtrlState& a, const TSPCtrlState& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

float Clamped(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

TEST_F(PluginHost, NoPluginFileMeansNoToolsMenu) {
  ASSERT_TRUE(QDir(QCoreApplication::applicationDirPath()).entryList({"*.plg"}).isEmpty());
  TMainFrm* f = Create();  // start-up searched the test program's folder
  EXPECT_FALSE(ToolsShown(f));
  EXPECT_TRUE(f->PluginHandles.empty());

  f->LoadPlugins(folder_.path());
  EXPECT_FALSE(ToolsShown(f));
  EXPECT_TRUE(f->PluginHandles.empty());
}

TEST_F(PluginHost, FilesThatAreNotPluginsAreSkippedWithoutAWord) {
  AddTextFile(QStringLiteral("x.plg"));
  AddPlugin(QStringLiteral("NoName"), QStringLiteral("NoName.plg"));
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.plg")));
  TMainFrm* f = CreateWithPlugins();
  f->UpdateActions();
  EXPECT_FALSE(ToolsShown(f));
  EXPECT_TRUE(f->PluginHandles.empty());
}

// A library that needs a function no library provides cannot be loaded as a
// whole: it is skipped like any other that cannot be loaded, not listed to
// end the program with an unresolved symbol once it is chosen.
TEST_F(PluginHost, ALibraryWithAnUnresolvedSymbolIsSkipped) {
  AddPlugin(QStringLiteral("Unresolved"), QStringLiteral("A.plg"));
  AddPlugin(QStringLiteral("Alpha"), QStringLiteral("B.plg"));
  TMainFrm* f = CreateWithPlugins();
  ASSERT_EQ(f->PluginHandles.size(), 1u);
  EXPECT_EQ(f->PluginHandles[0]->fileName(), Path(QStringLiteral("B.plg")));
  const QList<QAction*> items = ToolsItems(f);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Alpha"));
  EXPECT_EQ(ActionTag(items[0]), 0);
}

// A named pipe among the plug-ins is passed by, not opened: opening it to
// load it would wait for a writer for ever. A watcher stands in as the writer
// once someone waits on the pipe, so a failing run ends.
TEST_F(PluginHost, ANamedPipeIsSkippedWithoutWaitingOnIt) {
  AddPlugin(QStringLiteral("Alpha"), QStringLiteral("Alpha.plg"));
  const QByteArray pipe = QFile::encodeName(Path(QStringLiteral("Pipe.plg")));
  ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
  AddPlugin(QStringLiteral("Beta"), QStringLiteral("Beta.plg"));
  TPipeWatch watch(pipe);
  TMainFrm* f = CreateWithPlugins();
  EXPECT_FALSE(watch.Stop());
  ASSERT_EQ(f->PluginHandles.size(), 2u);
  EXPECT_EQ(f->PluginHandles[0]->fileName(), Path(QStringLiteral("Alpha.plg")));
  EXPECT_EQ(f->PluginHandles[1]->fileName(), Path(QStringLiteral("Beta.plg")));
  EXPECT_EQ(ActionTag(ToolsItems(f).value(1)), 1);
}

// The hidden Tools menu takes no Alt+T: every press opens the Texture menu
// of the other bar.
TEST_F(PluginHost, WithoutPluginsEveryAltTOpensTheTextureMenu) {
  TMainFrm* f = CreateShown();
  ASSERT_FALSE(ToolsShown(f));
  QApplication::setActiveWindow(f);  // not waiting for the display's focus
  QMenu* texture = f->Action(QStringLiteral("MenuTexture"))->menu();
  ASSERT_NE(texture, nullptr);
  for (int press = 1; press <= 2; ++press) {
    f->ScrollBox1->setFocus();
    QTest::keyClick(f->ScrollBox1, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(texture->isVisible()) << "press " << press;
    texture->hide();
  }
}

TEST_F(PluginHost, PluginsGetTagsInNameOrderWithoutGaps) {
  AddPlugin(QStringLiteral("Beta"), QStringLiteral("Beta.plg"));
  AddTextFile(QStringLiteral("Bad.plg"));
  AddPlugin(QStringLiteral("Alpha"), QStringLiteral("Alpha.plg"));
  AddPlugin(QStringLiteral("NoName"), QStringLiteral("Alpha2.plg"));
  TMainFrm* f = CreateWithPlugins();

  f->UpdateActions();
  EXPECT_TRUE(ToolsShown(f));
  EXPECT_EQ(f->ActionMainMenuBar2->actions().value(4), f->MenuTools->menuAction());
  ASSERT_EQ(f->PluginHandles.size(), 2u);
  EXPECT_EQ(f->PluginHandles[0]->fileName(), Path(QStringLiteral("Alpha.plg")));
  EXPECT_EQ(f->PluginHandles[1]->fileName(), Path(QStringLiteral("Beta.plg")));
  const QList<QAction*> items = ToolsItems(f);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Alpha"));
  EXPECT_EQ(ActionTag(items[0]), 0);
  EXPECT_EQ(items[1]->text(), QStringLiteral("Beta"));
  EXPECT_EQ(ActionTag(items[1]), 1);
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_EQ(items[1]->property("Category").toString(), QStringLiteral("Tools"));
  // A rejected library is released at once; the accepted ones stay loaded.
  EXPECT_FALSE(QLibrary(Path(QStringLiteral("Alpha2.plg"))).isLoaded());
  EXPECT_TRUE(QLibrary(Path(QStringLiteral("Alpha.plg"))).isLoaded());
  EXPECT_TRUE(QLibrary(Path(QStringLiteral("Beta.plg"))).isLoaded());

  // Entry k runs library k.
  items[1]->trigger();
  EXPECT_EQ(Runs(Path(QStringLiteral("Beta.plg"))), 1);
  EXPECT_EQ(Runs(Path(QStringLiteral("Alpha.plg"))), 0);
  EXPECT_EQ(LastOwner(Path(QStringLiteral("Beta.plg"))), f);
}

// Beta writes AR 99, points beyond [-1, 1], a selection with a wrong count,
// and returns the byte 2.
TEST_F(PluginHost, ARunThatSucceedsIsClampedSealedAndOneUndoStep) {
  AddPlugin(QStringLiteral("Beta"), QStringLiteral("Beta.plg"));
  TMainFrm* f = CreateWithPlugins();
  f->SetStatusText(1, QStringLiteral("Sculped Prim:shape.tga"));
  f->SetStatusText(2, QStringLiteral("Texture:other.png"));
  const QString panel0 = f->StatusText(0);
  const uint64_t mesh = f->GLFreeForm1.MeshRevision;
  const uint64_t texture = f->GLFreeForm1.TextureRevision;
  ASSERT_FALSE(UBufCanUndo(f->UBuf));

  ToolsItems(f)[0]->trigger();

  EXPECT_EQ(f->CS.AR, 99);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  for (int c = 0; c < 33; ++c)
    for (int r = 0; r < 33; ++r) {
      // Poles and the seam repeat column 0; the rest is the plug-in's, clamped.
      const TVector3f want = TestPoint(c == 32 ? 0 : (r == 0 || r == 32 ? 0 : c), r);
      const TVector3f& got = f->CS.CP[c][r];
      ASSERT_EQ(got.x, Clamped(want.x)) << c << " " << r;
      ASSERT_EQ(got.y, Clamped(want.y)) << c << " " << r;
      ASSERT_EQ(got.z, Clamped(want.z)) << c << " " << r;
      ASSERT_TRUE(std::memcmp(&f->CS.DP[c][r], &got, sizeof(got)) == 0) << c << " " << r;
    }
  EXPECT_EQ(f->CS.CP[0][2].y, 1.0f);  // 1.25 written
  EXPECT_EQ(f->CS.CP[0][5].x, -1.0f);  // -1.5 written
  EXPECT_EQ(f->CS.Count, 2);
  EXPECT_FLOAT_EQ(f->CS.GP.x, (f->CS.CP[1][1].x + f->CS.CP[2][3].x) / 2);
  EXPECT_FLOAT_EQ(f->CS.GP.z, (f->CS.CP[1][1].z + f->CS.CP[2][3].z) / 2);
  EXPECT_GT(f->GLFreeForm1.MeshRevision, mesh);
  EXPECT_GT(f->GLFreeForm1.TextureRevision, texture);
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));
  EXPECT_EQ(f->StatusText(0), panel0);  // no text for code 99
  EXPECT_EQ(f->StatusText(1), QStringLiteral("Sculped Prim:shape.tga"));
  EXPECT_TRUE(UBufCanUndo(f->UBuf));
  UBufUndo(f->UBuf, f->CS);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

// The rounding mode is the program's: a plug-in that changes it when it is
// loaded or run leaves the program's rounding (pixels, map values) as it was.
TEST_F(PluginHost, APluginLeavesTheRoundingModeAsItWas) {
  AddPlugin(QStringLiteral("Rounding"), QStringLiteral("Rounding.plg"));
  TMainFrm* f = CreateWithPlugins();
  const int afterLoad = std::fegetround();
  std::fesetround(FE_TONEAREST);
  ASSERT_EQ(f->PluginHandles.size(), 1u);
  ToolsItems(f)[0]->trigger();
  const int afterRun = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(afterLoad, FE_TONEAREST);
  EXPECT_EQ(afterRun, FE_TONEAREST);
  EXPECT_EQ(Runs(Path(QStringLiteral("Rounding.plg"))), 1);
  EXPECT_EQ(f->CS.CP[3][2].y, 1.0f);  // the run itself was taken
}

TEST_F(PluginHost, UndoAfterAPluginTurned64x16Into32x32) {
  AddPlugin(QStringLiteral("Alpha"), QStringLiteral("Alpha.plg"));
  TMainFrm* f = CreateWithPlugins();
  f->NewShape(1);
  f->RefreshAfterEdit();
  const auto wide = std::make_unique<TSPCtrlState>(f->CS);
  ASSERT_EQ(Cols, 65);

  ToolsItems(f)[0]->trigger();
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));

  ASSERT_NE(f->Action(QStringLiteral("EditUndo")), nullptr);
  f->Action(QStringLiteral("EditUndo"))->trigger();  // Edit > Undo
  EXPECT_EQ(f->CS.AR, 1);
  EXPECT_EQ(Cols, 65);
  EXPECT_EQ(Rows, 17);
  for (int c = 0; c < 65; ++c)
    for (int r = 0; r < 17; ++r)
      ASSERT_TRUE(std::memcmp(&f->CS.CP[c][r], &wide->CP[c][r], sizeof(TVector3f)) == 0) << c << " " << r;
}

// Refuse writes AR 3 and points, then returns false.
TEST_F(PluginHost, ARunThatReturnsFalseLeavesEverythingAsItWas) {
  AddPlugin(QStringLiteral("Refuse"), QStringLiteral("Refuse.plg"));
  TMainFrm* f = CreateWithPlugins();
  const auto before = std::make_unique<TSPCtrlState>(f->CS);
  const uint64_t mesh = f->GLFreeForm1.MeshRevision;
  const QString panels[3] = {f->StatusText(0), f->StatusText(1), f->StatusText(2)};

  ToolsItems(f)[0]->trigger();
  EXPECT_EQ(Runs(Path(QStringLiteral("Refuse.plg"))), 1);
  EXPECT_TRUE(SameState(f->CS, *before));
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(f->GLFreeForm1.MeshRevision, mesh);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f->StatusText(i), panels[i]);
}

// Throw writes AR 2 and points, then throws: the error goes on to the
// command guard, the model stays as it was.
TEST_F(PluginHost, ARunThatThrowsLeavesTheModelAsItWas) {
  AddPlugin(QStringLiteral("Throw"), QStringLiteral("Throw.plg"));
  TMainFrm* f = CreateWithPlugins();
  const auto before = std::make_unique<TSPCtrlState>(f->CS);
  EXPECT_THROW(f->PluginExecute(ToolsItems(f)[0]), std::runtime_error);
  EXPECT_TRUE(SameState(f->CS, *before));
  EXPECT_EQ(Cols, 33);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

// NoExec has a null name and no PluginExec.
TEST_F(PluginHost, APluginWithoutPluginExecIsListedAndDoesNothing) {
  AddPlugin(QStringLiteral("NoExec"), QStringLiteral("NoExec.plg"));
  TMainFrm* f = CreateWithPlugins();
  ASSERT_EQ(f->PluginHandles.size(), 1u);
  EXPECT_TRUE(ToolsShown(f));
  QAction* entry = ToolsItems(f)[0];
  EXPECT_EQ(entry->text(), QString());
  const auto before = std::make_unique<TSPCtrlState>(f->CS);
  entry->trigger();
  EXPECT_TRUE(SameState(f->CS, *before));
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

TEST_F(PluginHost, AfterUnloadingTheEntriesDoNothing) {
  AddPlugin(QStringLiteral("Alpha"), QStringLiteral("Alpha.plg"));
  TMainFrm* f = CreateWithPlugins();
  QAction* entry = ToolsItems(f)[0];
  f->UnloadPlugins();
  EXPECT_TRUE(f->PluginHandles.empty());
  EXPECT_FALSE(QLibrary(Path(QStringLiteral("Alpha.plg"))).isLoaded());
  const auto before = std::make_unique<TSPCtrlState>(f->CS);
  entry->trigger();
  EXPECT_TRUE(SameState(f->CS, *before));
}

// The shipped plug-in, from the program's own folder.
TEST_F(PluginHost, StairsWritesItsStairsThroughTheInterface) {
  TMainFrm* f = CreateShown();
  f->LoadPlugins(QStringLiteral(TARVEN_PROGRAM_DIR));
  ASSERT_TRUE(ToolsShown(f));
  QAction* stairs = nullptr;
  for (QAction* item : ToolsItems(f))
    if (item->text() == QStringLiteral("Stairs")) stairs = item;
  ASSERT_NE(stairs, nullptr);
  f->NewShape(1);
  f->RefreshAfterEdit();
  const auto wide = std::make_unique<TSPCtrlState>(f->CS);

  // Cancelled, or OK with no kind chosen: nothing changes, no undo step
  // beyond the one above.
  const uint64_t mesh = f->GLFreeForm1.MeshRevision;
  const uint64_t texture = f->GLFreeForm1.TextureRevision;
  CloseStairsDialog();
  stairs->trigger();
  EXPECT_TRUE(SameState(f->CS, *wide));
  EXPECT_EQ(Cols, 65);
  EXPECT_EQ(f->GLFreeForm1.MeshRevision, mesh);
  AnswerStairsDialog({-1, 5, 8});
  stairs->trigger();
  EXPECT_TRUE(SameState(f->CS, *wide));
  EXPECT_EQ(Cols, 65);
  EXPECT_EQ(f->GLFreeForm1.MeshRevision, mesh);
  f->SetStatusText(2, QStringLiteral("Texture:other.png"));

  QWidget* owner = nullptr;
  WhenStairsDialogUp([&owner](QDialog* dlg) {
    owner = dlg->parentWidget();
    // A fresh dialog: nothing of the run before is remembered.
    EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentIndex(), -1);
    EXPECT_EQ(dlg->findChild<QSlider*>(QStringLiteral("TrackBar1"))->value(), 3);
    EXPECT_EQ(dlg->findChild<QSlider*>(QStringLiteral("TrackBar2"))->value(), 0);
    ChooseStairs(dlg, {2, 14, 16});
  });
  stairs->trigger();
  EXPECT_EQ(owner, f);
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));
  // Box stairs with sleeves, 14 levels: level f (row f + 2) at z = f/14 - T,
  // the strips at x = -1, everything within [-1, 1], the seam closed.
  const double t = 128.0 / 127.0;
  for (int v = 3; v <= 29; ++v) EXPECT_NEAR(f->CS.CP[5][v].z, (v - 2) / 14.0 - t, 1e-6) << v;
  for (int v = 3; v <= 29; ++v) EXPECT_EQ(f->CS.CP[0][v].x, -1.0f) << v;
  for (int c = 0; c < 33; ++c)
    for (int r = 0; r < 33; ++r) {
      const TVector3f& p = f->CS.CP[c][r];
      ASSERT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && std::abs(p.z) <= 1) << c << " " << r;
    }
  EXPECT_EQ(f->CS.CP[0][32].z, 1.0f);  // T written
  EXPECT_EQ(f->CS.CP[9][31].y, 1.0f);
  for (int r = 0; r < 33; ++r) EXPECT_TRUE(std::memcmp(&f->CS.CP[32][r], &f->CS.CP[0][r], sizeof(TVector3f)) == 0);

  EXPECT_GT(f->GLFreeForm1.MeshRevision, mesh);
  EXPECT_GT(f->GLFreeForm1.TextureRevision, texture);
  EXPECT_EQ(f->StatusText(2), QStringLiteral("Texture:Initial Data"));

  // One step back is the 64x16 model, the next the start-up model.
  QAction* undo = f->Action(QStringLiteral("EditUndo"));
  ASSERT_NE(undo, nullptr);
  undo->trigger();
  EXPECT_EQ(f->CS.AR, 1);
  EXPECT_EQ(Cols, 65);
  undo->trigger();
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

// NaNRing writes AR 1 and a ring of NaN y, then returns true: the run counts
// as failed, with a message naming the plug-in, and everything stays as it was.
TEST_F(PluginHost, ARunThatReturnsNaNLeavesEverythingAsItWasAndSaysSo) {
  AddPlugin(QStringLiteral("NaNRing"), QStringLiteral("NaNRing.plg"));
  TMainFrm* f = CreateWithPlugins();
  f->SetStatusText(1, QStringLiteral("Sculped Prim:shape.tga"));
  f->SetStatusText(2, QStringLiteral("Texture:other.png"));
  const auto before = std::make_unique<TSPCtrlState>(f->CS);
  const uint64_t mesh = f->GLFreeForm1.MeshRevision;
  const uint64_t texture = f->GLFreeForm1.TextureRevision;
  const QString panels[3] = {f->StatusText(0), f->StatusText(1), f->StatusText(2)};
  TMessageBoxWatch boxes;

  ToolsItems(f)[0]->trigger();

  EXPECT_EQ(Runs(Path(QStringLiteral("NaNRing.plg"))), 1);
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("\"NaNRing\""))) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("not numbers"))) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(SameState(f->CS, *before));
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  EXPECT_EQ(f->GLFreeForm1.MeshRevision, mesh);
  EXPECT_EQ(f->GLFreeForm1.TextureRevision, texture);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f->StatusText(i), panels[i]);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
}

// InfRing writes a ring of x = +infinity and z = -infinity: those are clamped
// to 1 and -1 like any other point beyond the cube, without a word.
TEST_F(PluginHost, InfinitiesAreClampedLikeOtherPoints) {
  AddPlugin(QStringLiteral("InfRing"), QStringLiteral("InfRing.plg"));
  TMainFrm* f = CreateWithPlugins();
  TMessageBoxWatch boxes;
  ToolsItems(f)[0]->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty());
  for (int c = 0; c < 33; ++c) {
    const TVector3f& p = f->CS.CP[c][kTestRing];
    ASSERT_EQ(p.x, 1.0f) << c;
    ASSERT_EQ(p.y, Clamped(TestPoint(c == 32 ? 0 : c, kTestRing).y)) << c;
    ASSERT_EQ(p.z, -1.0f) << c;
  }
  EXPECT_TRUE(UBufCanUndo(f->UBuf));
}
