/*
 * Tests the main window's file commands: loading a sculpt map, a texture or a page background, and
 * saving the model. Each test builds a window with Make, or with CreateShown where real platform
 * dialogs run, and queues answers for the fixture's dialogs. It runs a command and checks what the
 * fixture recorded in calls (title, filter, save flag, filter index) and warnings. It also checks
 * the model CS, the grid's Cols, the status panels, the texture revision and the undo ring
 * position UBuf.p1. With no answer queued, the tests expect a dialog to count as cancelled.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "FileCommandsFixture.h"
#include "ModalDialog.h"
#include "uCommand.h"
#include "uMainFiles.h"
#include "uMainWidgets.h"
#include "uMesh.h"
#include "uReg.h"
#include "uSculptMap.h"
#include "uSculptedU.h"

using namespace tarven;
using tarven::test::FileCommands;

namespace {

// Compares the aspect ratio and the raw bytes of the control points; the derived mesh DP is not
// part of the comparison.
bool SameGrid(const TSPCtrlState& a, const TSPCtrlState& b) {
  return a.AR == b.AR && std::memcmp(a.CP, b.CP, sizeof a.CP) == 0;
}

// The extension is taken only from the last path component, so a dot in a directory name gives no
// extension, and a trailing dot gives just ".".
TEST(FileNames, UpperExtensionTakesTheLastDotOfTheNamePart) {
  const struct {
    const char* name;
    const char* ext;
  } cases[] = {
      {"/a/map.tga", ".TGA"}, {"map.Tga", ".TGA"},       {"x.b.jpeg", ".JPEG"},
      {"/dir.d/name", ""},    {"name.txt", ".TXT"},      {"/a/b.", "."},
      {"ä.obj", ".OBJ"},      {"/a/file.tÄt", ".TÄT"},  // only ASCII letters change case
  };
  // Streaming the name into the failure tells which table row broke.
  for (const auto& c : cases) EXPECT_EQ(UpperExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
}

// Only the part after the last dot of the file name is replaced; a dotted directory with an
// extensionless name gets the extension appended, and an already matching extension is left alone.
TEST(FileNames, ForceExtensionReplacesOrAppends) {
  EXPECT_EQ(ForceExtension("/d/shape.txt", ".tga"), "/d/shape.tga");
  EXPECT_EQ(ForceExtension("/d/a.b.c", ".obj"), "/d/a.b.obj");
  EXPECT_EQ(ForceExtension("/d.x/noext", ".txt"), "/d.x/noext.txt");
  EXPECT_EQ(ForceExtension("/d/map.tga", ".tga"), "/d/map.tga");
}

// The filter string alternates label and patterns on '|'; the semicolons between patterns become
// spaces inside the parentheses.
TEST(FileNames, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters("All File|*.jpg;*.png|BMP File|*.bmp"),
            (QStringList{"All File (*.jpg *.png)", "BMP File (*.bmp)"}));
}

// Each command's dialog title and filter, as the dialog is run.
TEST_F(FileCommands, EachCommandRunsItsDialogWithItsTitleAndFilter) {
  // Each row gives the tab to select, the command as a member pointer, and the dialog's expected
  // title, filter and kind.
  TMainFrm* f = Make();
  const struct {
    int page;
    void (TMainFrm::*command)(QAction*);
    const char* title;
    const char* filter;
    bool save;
  } cases[] = {
      {0, &TMainFrm::FileSTLoadExecute, "Load Sculped Prim Texture",
       "All File|*.tga;*.bmp;*.jpg;*.png;*.obj;*.txt|BMP File|*.bmp|TGA File|*.tga|Blender TGA File|*.tga|"
       "JPEG File|*.jpg|PNG File|*.png|OBJ File|*.obj|Template File|*.txt",
       false},
      {0, &TMainFrm::FileSTSaveExecute, "Save Sclpted Prim",
       "TGA File|*.tga|OBJ File|*.obj|TARVEN Text File|*.txt|MIRVOSTAN Text File|*.txt|ZELK Text File|*.txt", true},
      {0, &TMainFrm::FileTxLoadExecute, "Load Texture",
       "All File|*.tga;*.bmp;*.jpg;*.png;*.psd|BMP File|*.bmp|TGA File|*.tga|JPEG File|*.jpg|PNG File|*.png|"
       "Photoshop PSD File|*.psd",
       false},
      {0, &TMainFrm::ViewLoadBkgroundExecute, "Load TARVEN Background Picture",
       "All File|*.jpg;*.png;*.bmp;*.gif;*.psd", false},
      {1, &TMainFrm::ViewLoadBkgroundExecute, "Load MIRVOSTAN Background Picture",
       "All File|*.jpg;*.png;*.bmp;*.gif;*.psd", false},
      {3, &TMainFrm::ViewLoadBkgroundExecute, "Load ZELK Background Picture",
       "All File|*.jpg;*.png;*.bmp;*.gif;*.psd", false},
  };
  for (const auto& c : cases) {
    // The background title depends on the page: 0, 1 and 3 name TARVEN, MIRVOSTAN and ZELK.
    f->TabControl->Tabs()->setCurrentIndex(c.page);
    // Cleared so each row sees only the dialog its own command opened.
    calls.clear();
    (f->*c.command)(nullptr);  // cancelled
    // ASSERT stops here before calls[0] is read when no dialog ran.
    ASSERT_EQ(calls.size(), 1u) << c.title;
    EXPECT_EQ(calls[0].title, QLatin1String(c.title));
    EXPECT_EQ(calls[0].filter, QLatin1String(c.filter)) << c.title;
    EXPECT_EQ(calls[0].save, c.save) << c.title;
  }
}

TEST_F(FileCommands, LoadReadsAMapAndRefreshesEverything) {
  TMainFrm* f = Make();
  // A 64x16 map written by the program itself.
  TSPCtrlState saved{};
  // Aspect ratio 1 is the 64x16 grid, as the status text checked below shows.
  NewCtrlState(saved, 1);
  saved.CP[3][4] = {0.5f, -0.25f, 0.125f};
  ASSERT_TRUE(SaveSculptMap(saved.CP, Path("wide.tga")));
  // The upper-case extension checks that the loader matches extensions regardless of case.
  ASSERT_TRUE(QFile::rename(Path("wide.tga"), Path("wide.TGA")));
  NewCtrlState(f->CS, 0);
  // Starting at ratio 0 makes the switch to ratio 1 visible after the load.
  ApplyAspectRatio(0);
  // A texture name is set first so its reset to "Initial Data" by the load can be seen.
  f->SetStatusText(2, "Texture:picture.png");
  const int32_t p1 = f->UBuf.p1;
  const uint64_t textures = f->GLFreeForm1.TextureRevision;

  // Filter index 3 is "TGA File": the indices count from 1, after "All File" and "BMP File".
  answers.push_back({Path("wide.TGA"), 3});
  f->FileSTLoadExecute(nullptr);

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Load Sculped Prim Texture");
  EXPECT_TRUE(calls[0].filter.startsWith("All File|*.tga;*.bmp;*.jpg;*.png;*.obj;*.txt|BMP File|*.bmp|"));
  EXPECT_FALSE(calls[0].save);
  EXPECT_EQ(f->CS.AR, 1);
  // The grid has one more column than the map's width: 64 gives 65.
  EXPECT_EQ(Cols, 65);
  // The map stores each coordinate in a byte, so the read-back value may differ by up to one step
  // of 1/127.
  EXPECT_NEAR(f->CS.CP[3][4].x, 0.5f, 1.0f / 127);
  EXPECT_EQ(std::memcmp(f->CS.DP, f->CS.CP, sizeof f->CS.CP), 0);  // mesh rebuilt from CP
  EXPECT_EQ(f->StatusText(0), "Aspect Ratio:64x16");
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:wide.TGA");
  EXPECT_EQ(f->StatusText(2), "Texture:Initial Data");
  EXPECT_GT(f->GLFreeForm1.TextureRevision, textures);
  // A successful load pushes one undo step; the ring position wraps at 256.
  EXPECT_EQ(f->UBuf.p1, (p1 + 1) % 256);
}

// ".jpeg" is not among the loader's extensions, so the file's contents are never read, yet the
// panel and the undo step still change.
TEST_F(FileCommands, UnknownExtensionLeavesTheModelButFinishesTheCommand) {
  TMainFrm* f = Make();
  QFile jpeg(Path("photo.jpeg"));
  ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
  jpeg.write("not read");
  jpeg.close();
  TSPCtrlState before = f->CS;
  const int32_t p1 = f->UBuf.p1;
  answers.push_back({Path("photo.jpeg"), 1});
  f->FileSTLoadExecute(nullptr);
  EXPECT_TRUE(SameGrid(before, f->CS));
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:photo.jpeg");
  EXPECT_EQ(f->UBuf.p1, (p1 + 1) % 256);
}

// A file name is shown as it is spelt, also one that looks like markup: the
// panel keeps one line.
TEST_F(FileCommands, StatusPanelShowsTheFileNameAsItIsSpelt) {
  TMainFrm* f = Make();
  QLabel* panel = f->StatusPanels[1];
  answers.push_back({Path("ab.jpeg"), 1});
  f->FileSTLoadExecute(nullptr);
  // The height of a one-line name; rich-text rendering of "<br>" would give a taller hint.
  const int oneLine = panel->sizeHint().height();
  answers.push_back({Path("a<br>b.jpeg"), 1});
  f->FileSTLoadExecute(nullptr);
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:a<br>b.jpeg");
  EXPECT_EQ(panel->sizeHint().height(), oneLine);
}

TEST_F(FileCommands, BlenderFilterPicksBlenderSampling) {
  TMainFrm* f = Make();
  // 64 x 64 map, 2 x 2 pixels a cell: the left pixel column of each cell
  // differs from the right one, so the two samplings read different points.
  QImage map(64, 64, QImage::Format_RGB32);
  // Even columns are blue and odd ones red, so each 2x2 cell has two different pixel columns.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) map.setPixel(x, y, x % 2 == 0 ? qRgb(40, 90, 200) : qRgb(210, 60, 30));
  ASSERT_TRUE(map.save(Path("cells.png")));
  TSPCtrlState plain{}, blender{};
  LoadSculptMap(plain, Path("cells.png"), false);
  LoadSculptMap(blender, Path("cells.png"), true);
  // Guards that the two samplings really differ, otherwise the checks below would prove nothing.
  ASSERT_FALSE(SameGrid(plain, blender));

  // The sampling follows the chosen filter index, not the file's extension.
  answers.push_back({Path("cells.png"), 4});  // "Blender TGA File", a PNG typed by name
  f->FileSTLoadExecute(nullptr);
  EXPECT_TRUE(SameGrid(f->CS, blender));
  answers.push_back({Path("cells.png"), 1});  // "All File"
  f->FileSTLoadExecute(nullptr);
  EXPECT_TRUE(SameGrid(f->CS, plain));
}

TEST_F(FileCommands, OpenDialogCarriesItsFilterIndexAcrossCommands) {
  TMainFrm* f = Make();
  // The texture load shares OpenDialog1 with the map load, so the index chosen here is what the
  // next open dialog starts with.
  answers.push_back({Path("missing.jpg"), 4});  // "JPEG File" of the texture filter
  EXPECT_THROW(f->FileTxLoadExecute(nullptr), std::exception);
  // A cancelling answer: the map load only has to show its dialog.
  answers.push_back({QString(), 0, false});
  f->FileSTLoadExecute(nullptr);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].title, "Load Texture");
  EXPECT_EQ(calls[0].filter, "All File|*.tga;*.bmp;*.jpg;*.png;*.psd|BMP File|*.bmp|TGA File|*.tga|"
                             "JPEG File|*.jpg|PNG File|*.png|Photoshop PSD File|*.psd");
  EXPECT_EQ(calls[1].filterIndex, 4);
  // The name of the failed texture load stays in the shared dialog.
  EXPECT_EQ(f->OpenDialog1.FileName, Path("missing.jpg"));
}

TEST_F(FileCommands, CancelledDialogsChangeNothing) {
  TMainFrm* f = Make();
  const QString panels[3] = {f->StatusText(0), f->StatusText(1), f->StatusText(2)};
  const int32_t p1 = f->UBuf.p1;
  // No answers are queued, so each of the four commands opens one dialog and cancels.
  f->FileSTLoadExecute(nullptr);
  f->FileTxLoadExecute(nullptr);
  f->FileSTSaveExecute(nullptr);
  f->ViewLoadBkgroundExecute(nullptr);
  EXPECT_EQ(calls.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f->StatusText(i), panels[i]);
  EXPECT_EQ(f->UBuf.p1, p1);
  // Page 0 is current, so its background flag is the one that could have changed.
  EXPECT_FALSE(BackgroundLoaded[0]);
}

TEST_F(FileCommands, SaveAwayFromNearWarnsAndWritesNothing) {
  TMainFrm* f = Make();
  // Level 2 is not Near; the save warns before any dialog opens, so the queued answer goes unused.
  ViewLevel = 2;
  answers.push_back({Path("map"), 1});
  f->FileSTSaveExecute(nullptr);
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(warnings.size(), 1);
  // The fixture records the text with "\r" between sentences; the real message box below shows
  // "\n".
  EXPECT_EQ(warnings[0], QStringLiteral("Level of Detail is not Near.\r"
                                        "Please set View - Level of Detail to Near and check the global "
                                        "image of a sculpted Prim saved."));
  // The temporary folder must still hold no files at all.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FileCommands, SaveForcesTheKindsExtension) {
  TMainFrm* f = Make();
  f->CS.CP[5][6] = {0.25f, 0.5f, -0.75f};
  const QString panel1 = f->StatusText(1);
  const int32_t p1 = f->UBuf.p1;

  // Index 1 is "TGA File", so the typed ".txt" is replaced by ".tga".
  answers.push_back({Path("shape.txt"), 1});
  f->FileSTSaveExecute(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].save);
  EXPECT_EQ(calls[0].title, "Save Sclpted Prim");
  EXPECT_EQ(calls[0].filter, "TGA File|*.tga|OBJ File|*.obj|TARVEN Text File|*.txt|MIRVOSTAN Text File|*.txt|"
                             "ZELK Text File|*.txt");
  EXPECT_FALSE(QFile::exists(Path("shape.txt")));
  TSPCtrlState back{};
  LoadSculptMap(back, Path("shape.tga"), false);
  EXPECT_NEAR(back.CP[5][6].z, -0.75f, 1.0f / 127);
  EXPECT_EQ(f->SaveDialog1.FileName, Path("shape.txt"));  // the dialog keeps what was typed

  // Index 2 is "OBJ File": "a.b.c" loses only its last extension and becomes "a.b.obj".
  answers.push_back({Path("a.b.c"), 2});
  f->FileSTSaveExecute(nullptr);
  EXPECT_TRUE(QFile::exists(Path("a.b.obj")));
  // SaveDialog1 keeps its own index, separate from the open dialog's.
  EXPECT_EQ(calls.back().filterIndex, 1);  // the save dialog kept its own last choice until now

  // Saving changes neither the file-name panel nor the undo ring.
  EXPECT_EQ(f->StatusText(1), panel1);
  EXPECT_EQ(f->UBuf.p1, p1);
}

TEST_F(FileCommands, FailedMapSaveIsReportedByName) {
  TMainFrm* f = Make();
  // A folder with the forced name makes the map write fail.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.tga"));  // a folder where the file would go
  answers.push_back({Path("taken"), 1});
  int shown = 0;
  QString text;
  try {
    f->FileSTSaveExecute(nullptr);
  } catch (const std::exception& e) {
    ++shown;
    text = QString::fromUtf8(e.what());
  }
  EXPECT_EQ(shown, 1);
  // The message must quote the full path after the extension was forced, not the typed name.
  EXPECT_TRUE(text.contains(QLatin1Char('"') + Path("taken.tga") + QLatin1Char('"'))) << text.toStdString();
}

// A reader that fails ends the command: the model, the mesh, the texture,
// the status texts, the page and the undo ring stay as they were, also where
// the reader had started to write the model.
TEST_F(FileCommands, FailedLoadKeepsModelAndEverythingShown) {
  TMainFrm* f = Make();
  // Folders with reader extensions make the open fail for the text and OBJ readers, as the missing
  // "gone" files fail for not existing.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.obj"));
  ShowEditedModel(f, 1, 7, 3, {0.5f, 0.5f, 0.5f});  // 64x16, off the default shape
  const TShown before = Shown(f);
  ASSERT_EQ(before.cols, 65);
  ASSERT_EQ(before.panels[0], "Aspect Ratio:64x16");
  for (const char* name : {"gone.txt", "folder.txt", "gone.obj", "folder.obj"}) {
    answers.push_back({Path(name), 1});
    EXPECT_THROW(f->FileSTLoadExecute(nullptr), std::exception) << name;
    // Compares the snapshot taken before the loop with the window after each failed load.
    ExpectSameShown(before, f, name);
  }
}

TEST_F(FileCommands, FailedTextureLoadKeepsTexture) {
  TMainFrm* f = Make();
  const uint64_t textures = f->GLFreeForm1.TextureRevision;
  const QImage texture = f->GLFreeForm1.Texture;
  answers.push_back({Path("nothing.png"), 0});
  // A missing texture file throws and leaves the texture, its revision and its panel as they were.
  EXPECT_THROW(f->FileTxLoadExecute(nullptr), std::exception);
  EXPECT_EQ(f->StatusText(2), "Texture:Initial Data");
  EXPECT_EQ(f->GLFreeForm1.TextureRevision, textures);
  EXPECT_EQ(f->GLFreeForm1.Texture, texture);
}

TEST_F(FileCommands, FailedBackgroundLoadKeepsThePagesPictureAndFlags) {
  TMainFrm* f = Make();
  ASSERT_TRUE(SavePicture("blue.png", QSize(64, 64), qRgb(0, 0, 255)));
  f->TabControl->Tabs()->setCurrentIndex(1);
  answers.push_back({Path("blue.png"), 0});
  // A first, successful load gives the page a background to keep.
  f->ViewLoadBkgroundExecute(nullptr);
  ShowBackground[1] = false;
  // Redraws the page with the background hidden, so the captured picture reflects that flag.
  f->TabControlChange();
  const QImage background = f->BitmapMirvostan, page = f->Image->Picture;

  answers.push_back({Path("missing.png"), 0});
  EXPECT_THROW(f->ViewLoadBkgroundExecute(nullptr), std::exception);
  EXPECT_EQ(f->BitmapMirvostan, background);
  EXPECT_FALSE(ShowBackground[1]);
  EXPECT_TRUE(BackgroundLoaded[1]);
  EXPECT_EQ(f->Image->Picture, page);
}

TEST_F(FileCommands, TextureLoadNamesThePicture) {
  TMainFrm* f = Make();
  ASSERT_TRUE(SavePicture("green.png", QSize(40, 30), qRgb(10, 200, 30)));
  const int32_t p1 = f->UBuf.p1;
  answers.push_back({Path("green.png"), 0});
  f->FileTxLoadExecute(nullptr);
  EXPECT_EQ(f->StatusText(2), "Texture:green.png");
  EXPECT_EQ(QColor(f->GLFreeForm1.Texture.pixel(5, 5)).green(), 200);
  EXPECT_EQ(f->UBuf.p1, p1);
}

TEST_F(FileCommands, BackgroundsBelongToTheirPage) {
  TMainFrm* f = Make();
  ASSERT_TRUE(SavePicture("blue.png", QSize(100, 50), qRgb(0, 0, 255)));
  const int32_t p1 = f->UBuf.p1;

  // Page 2 has no background, so the command returns before opening a dialog, and the queued
  // answer is left for the page 3 load below.
  f->TabControl->Tabs()->setCurrentIndex(2);  // no background on the "Bitmap" page
  answers.push_back({Path("blue.png"), 0});
  f->ViewLoadBkgroundExecute(nullptr);
  EXPECT_TRUE(calls.empty());

  f->TabControl->Tabs()->setCurrentIndex(3);
  f->ViewLoadBkgroundExecute(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Load ZELK Background Picture");
  EXPECT_EQ(calls[0].filter, "All File|*.jpg;*.png;*.bmp;*.gif;*.psd");
  // The 100x50 picture is stored scaled to 512x512.
  EXPECT_EQ(f->BitmapZelk.size(), QSize(512, 512));
  // The background flags hold three entries for pages 0, 1 and 3, so page 3 uses entry 2.
  EXPECT_TRUE(ShowBackground[2] && BackgroundLoaded[2]);
  EXPECT_TRUE(f->BitmapTarven.isNull());
  EXPECT_FALSE(ShowBackground[0] || BackgroundLoaded[0] || BackgroundLoaded[1]);
  EXPECT_EQ(f->UBuf.p1, p1);

  // A lathe background shows at once, even with the display switched off.
  f->TabControl->Tabs()->setCurrentIndex(0);
  // Loading on the lathe page sets the display flag back on.
  ShowBackground[0] = false;
  answers.push_back({Path("blue.png"), 0});
  f->ViewLoadBkgroundExecute(nullptr);
  EXPECT_EQ(calls.back().title, "Load TARVEN Background Picture");
  EXPECT_TRUE(ShowBackground[0] && BackgroundLoaded[0]);
  EXPECT_EQ(QColor(f->Image->Picture.pixel(2, 2)).blue(), 255);
}

TEST_F(FileCommands, TextKindsWriteTheirFormatAndLoadBackOnAnyPage) {
  TMainFrm* f = Make();
  const struct {
    int kind;
    QLatin1StringView header;
  } kinds[] = {{3, kTarvenHeader}, {4, kMirvostanHeader}, {5, kZelkHeader}};
  for (const auto& k : kinds) {
    // The name has no extension; the save appends ".txt".
    answers.push_back({Path(QStringLiteral("shape%1").arg(k.kind)), k.kind});
    f->FileSTSaveExecute(nullptr);
    QFile file(Path(QStringLiteral("shape%1.txt").arg(k.kind)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << k.kind;
    EXPECT_EQ(file.readLine().trimmed(), QByteArray(k.header.data(), k.header.size()));
  }

  // A bend file loaded on the "Bitmap" page: the page stays and is redrawn.
  f->TabControl->Tabs()->setCurrentIndex(2);
  // A changed point makes the expected result depend on the load, and LoadTemplateText on a copy
  // of the current state gives that result.
  f->CS.CP[0][10] = {0.9f, 0.0f, 0.1f};
  TSPCtrlState expected = f->CS;
  LoadTemplateText(expected.CP, Path("shape5.txt"));
  f->Image->Picture.fill(Qt::black);
  // Index 8 is "Template File" in the load filter.
  answers.push_back({Path("shape5.txt"), 8});
  f->FileSTLoadExecute(nullptr);
  EXPECT_EQ(std::memcmp(f->CS.CP, expected.CP, sizeof expected.CP), 0);
  EXPECT_EQ(f->page, 2);
  // The page was painted black, so any other pixel shows it was redrawn.
  EXPECT_NE(f->Image->Picture.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:shape5.txt");
}

// The platform's dialogs behind the commands: title, kinds, the first kind
// at first use, the chosen kind reported back and kept for the next use.
TEST_F(FileCommands, PlatformDialogsShowTheCommandsKindsAndKeepTheChosenOne) {
  // CreateShown runs the platform's real dialogs; WhenModal handles the next modal dialog that
  // opens.
  TMainFrm* f = CreateShown();
  QFile old(Path("model.obj"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old\n");
  old.close();

  // Away from Near: the warning, one line a sentence, and OK alone.
  ViewLevel = 2;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  test::WhenModal([&](QDialog* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    if (box == nullptr) {  // closed all the same, so the test goes on
      ADD_FAILURE() << "not a message box";
      d->reject();
      return;
    }
    text = box->text();
    buttons = box->standardButtons();
    icon = box->icon();
    box->accept();
  });
  f->FileSTSaveExecute(nullptr);
  // The real message box separates the sentences with "\n".
  EXPECT_EQ(text, "Level of Detail is not Near.\nPlease set View - Level of Detail to Near and check the global "
                  "image of a sculpted Prim saved.");
  EXPECT_EQ(buttons, QMessageBox::Ok);
  EXPECT_EQ(icon, QMessageBox::Warning);
  // Back to Near so the saves below reach their dialogs.
  ViewLevel = 1;

  // What the dialog handler records of the last file dialog it saw.
  struct TSeen {
    QString title;
    QStringList filters;
    QString selected;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    bool confirms = true;
  } seen;
  // Looks at the dialog, then picks kind (none: cancels) and name.
  auto answer = [&seen](const QString& kind, const QString& name) {
    test::WhenModal([&seen, kind, name](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      if (dialog == nullptr) {
        ADD_FAILURE() << "not a file dialog";
        d->reject();
        return;
      }
      // confirms is true unless the dialog is set not to ask before overwriting.
      seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->selectedNameFilter(), dialog->acceptMode(),
              dialog->fileMode(), !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
      if (kind.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->selectNameFilter(kind);
      // The dialog fills in its name box only while the box has no focus, and
      // a dialog already active has given it the focus.
      if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
      dialog->selectFile(name);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  };

  // The OBJ kind forces "model.x" to "model.obj", the file written above.
  answer("OBJ File (*.obj)", Path("model.x"));
  f->FileSTSaveExecute(nullptr);
  EXPECT_EQ(seen.title, "Save Sclpted Prim");
  EXPECT_EQ(seen.filters, (QStringList{"TGA File (*.tga)", "OBJ File (*.obj)", "TARVEN Text File (*.txt)",
                                       "MIRVOSTAN Text File (*.txt)", "ZELK Text File (*.txt)"}));
  // At first use the dialog selects the first kind.
  EXPECT_EQ(seen.selected, "TGA File (*.tga)");
  EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
  EXPECT_FALSE(seen.confirms);
  // FilterIndex counts from 1, so "OBJ File" is 2, and the dialog keeps the name as typed.
  EXPECT_EQ(f->SaveDialog1.FilterIndex, 2);
  EXPECT_EQ(f->SaveDialog1.FileName, Path("model.x"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));  // replaced without a question
  EXPECT_NE(old.readAll(), QByteArray("old\n"));
  old.close();

  // Cancelling shows which kind the dialog now opens with: the one chosen last.
  answer(QString(), QString());
  f->FileSTSaveExecute(nullptr);
  EXPECT_EQ(seen.selected, "OBJ File (*.obj)");

  ASSERT_TRUE(SaveSculptMap(f->CS.CP, Path("map.tga")));
  answer("Blender TGA File (*.tga)", Path("map.tga"));
  f->FileSTLoadExecute(nullptr);
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:map.tga");
  EXPECT_EQ(seen.title, "Load Sculped Prim Texture");
  EXPECT_EQ(seen.filters.size(), 8);
  EXPECT_EQ(seen.selected, "All File (*.tga *.bmp *.jpg *.png *.obj *.txt)");
  EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
  // The open dialog accepts any file name, not only existing ones.
  EXPECT_EQ(seen.fileMode, QFileDialog::AnyFile);
  // "Blender TGA File" is the fourth load kind.
  EXPECT_EQ(f->OpenDialog1.FilterIndex, 4);
  EXPECT_EQ(f->OpenDialog1.FileName, Path("map.tga"));

  answer(QString(), QString());
  f->FileTxLoadExecute(nullptr);
  EXPECT_EQ(seen.title, "Load Texture");
  // The texture dialog shares OpenDialog1, so index 4 now selects its own fourth kind.
  EXPECT_EQ(seen.selected, "JPEG File (*.jpg)");  // index 4 carried over
}

}  // namespace
