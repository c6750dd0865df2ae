// Loads that cannot use their file and saves that fail: the user's model and
// file stay, and one message names the file and says why.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

#include "FileCommandsFixture.h"
#include "FileTestHelpers.h"
#include "ModalDialog.h"
#include "core/tst_uFileFailure.h"
#include "uMainWidgets.h"
#include "uMesh.h"
#include "uObjFile.h"
#include "uProgram.h"
#include "uReg.h"
#include "uSculptMap.h"

using namespace tarven;
using filefailure::RunAsUser;
using filefailure::TFailure;
using filefailure::TFailureScope;
using tarven::test::FileCommands;
using tarven::test::TMessageBoxWatch;
using tarven::test::ReadAll;
using tarven::test::WriteAll;

namespace {

QByteArray RandomBytes(int n) {
  std::mt19937 gen(21);
  QByteArray b(n, '\0');
  for (char& c : b) c = static_cast<char>(gen() & 0xFF);
  return b;
}

// An OBJ file of count vertex lines; the line numbered badLine (from 1) gets
// a fourth coordinate.
QByteArray ObjLines(int count, int badLine) {
  QByteArray b = "# a mesh\r\n";
  for (int i = 0; i < count; ++i) b += i + 2 == badLine ? "v 0.1 0.2 0.3 0.4\r\n" : "v 0.1 0.2 0.3\r\n";
  return b;
}

QByteArray PictureBytes(int w, int h, const char* format) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(qRgb(100, 150, 200));
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  return b;
}

// count copies of a data line.
QList<QByteArray> Repeat(int count, const char* line) { return QList<QByteArray>(count, QByteArray(line)); }

// data with line t replaced.
QList<QByteArray> With(QList<QByteArray> data, int t, const char* line) {
  data[t] = line;
  return data;
}

// A profile text file: the header, the data lines, the footer unless null.
QByteArray TextFile(const char* header, const QList<QByteArray>& data, const char* footer) {
  QByteArray b = QByteArray(header) + "\r\n";
  for (const QByteArray& l : data) b += l + "\r\n";
  if (footer != nullptr) b += QByteArray(footer) + "\r\n";
  return b;
}

// File > Load through its menu action of files that the readers cannot use:
// the model, the grid, the page, the status panels, the texture, the mesh
// and the undo ring stay as they were, and one message names the file and
// says why.
TEST_F(FileCommands, LoadThatCannotUseItsFileKeepsEverythingAndSaysWhy) {
  TMainFrm* f = Make();
  const struct {
    const char* name;
    QByteArray bytes;  // null: no file
    const char* message;  // %1 stands for the file's path
  } cases[] = {
      {"missing.tga", QByteArray(), "Cannot open file \"%1\": No such file or directory."},
      {"junk.png", RandomBytes(5000), "Cannot read picture \"%1\": it is not a PNG picture the program can read."},
      {"junk.jpg", RandomBytes(5000), "Cannot read picture \"%1\": it is not a JPEG picture the program can read."},
      {"png.tga", PictureBytes(64, 64, "png"),
       "Cannot read picture \"%1\": it is not a TGA picture the program can read."},
      {"junk.obj", QByteArray("some text\r\nthat is\r\nno mesh at all\r\n"),
       "Cannot load file \"%1\": it holds no vertices of a sculpted prim (0 vertex lines, where a sculpted "
       "prim has 770, 898, 962, 994, 1010, 1018 or 1022)."},
      {"short.obj", ObjLines(993, 0),
       "Cannot load file \"%1\": it holds no vertices of a sculpted prim (993 vertex lines, where a sculpted "
       "prim has 770, 898, 962, 994, 1010, 1018 or 1022)."},
      {"four.obj", ObjLines(994, 7),
       "Cannot load file \"%1\": line 7 is a vertex line without exactly three coordinates."},
      {"wide.png", PictureBytes(512, 256, "png"),
       "Cannot load file \"%1\": its size of 512 x 256 pixels fits none of the seven aspect ratios."},
      {"odd.bmp", PictureBytes(300, 75, "bmp"),
       "Cannot load file \"%1\": its size of 300 x 75 pixels has the proportions of 64x16, but a sculpt map of "
       "64x16 is 128, 256, 512 or 1024 pixels wide."},
  };
  ShowEditedModel(f, 2, 0, 4, {0.5f, 0.0f, 0.25f});  // 128x8, a lathe point moved
  const TShown before = Shown(f);
  ASSERT_EQ(before.cols, 129);
  ASSERT_EQ(before.panels[0], "Aspect Ratio:128x8");
  QAction* load = f->Action("FileSTLoad");
  ASSERT_NE(load, nullptr);

  for (const auto& c : cases) {
    const QString path = Path(QLatin1String(c.name));
    if (!c.bytes.isNull()) {
      ASSERT_NO_FATAL_FAILURE(WriteAll(path, c.bytes));
    }
    answers.push_back({path, 1});
    TMessageBoxWatch boxes;
    load->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1) << c.name;
    EXPECT_EQ(boxes.Texts()[0], QString::fromUtf8(c.message).arg(path));
    ExpectSameShown(before, f, c.name);
  }

  // A map that can be used still loads, with its undo step.
  TSPCtrlState saved{};
  NewCtrlState(saved, 0);
  saved.CP[3][4] = {0.5f, -0.25f, 0.125f};
  ASSERT_TRUE(SaveSculptMap(saved.CP, Path("good.tga")));
  answers.push_back({Path("good.tga"), 1});
  TMessageBoxWatch boxes;
  load->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_NEAR(f->CS.CP[3][4].x, 0.5f, 1.0f / 127);
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:good.tga");
  EXPECT_EQ(f->UBuf.p1, (before.p1 + 1) % 256);
}

// File > Load of profile text files that cannot be used, at 128x8 (9 lathe
// and bend data lines, 257 extrusion data lines): everything stays, and one
// message names the file and says why. A lathe file that can be used still
// loads, with its undo step.
TEST_F(FileCommands, TextLoadThatCannotUseItsFileKeepsEverythingAndSaysWhy) {
  TMainFrm* f = Make();
  const char* const lathe = "--TARVEN DATA V3";
  const char* const latheEnd = "--END OF TARVEN DATA V3";
  const char* const extrusion = "--MIRVOSTAN DATA V3";
  const char* const extrusionEnd = "--END OF MIRVOSTAN DATA V3";
  const char* const bend = "--ZELK DATA V1";
  const char* const bendEnd = "--END OF ZELK DATA V1";
  const QList<QByteArray> latheData = Repeat(9, "60\t100");
  const QList<QByteArray> extrusionData = Repeat(257, "60\t100");
  const QList<QByteArray> bendData = With(With(Repeat(9, "60\t100\t70\t110"), 0, "127\t254"), 8, "127\t0");
  const char* const noKind =
      "Cannot load file \"%1\": it is no TARVEN, MIRVOSTAN or ZELK text file: it holds none of their header "
      "lines \"--TARVEN DATA V3\", \"--MIRVOSTAN DATA V3\" and \"--ZELK DATA V1\".";
  const struct {
    const char* name;
    QByteArray bytes;
    const char* message;  // %1 stands for the file's path
  } cases[] = {
      {"none.txt", "0\t0\r\n1\t1\r\n--END OF TARVEN DATA V3\r\n", noKind},
      {"empty.txt", "", noKind},
      {"lower.txt", TextFile("--tarven data v3", latheData, latheEnd),
       "Cannot load file \"%1\": its header line differs only in letter case from \"--TARVEN DATA V3\", the "
       "header line of a TARVEN text file."},
      {"mixed.txt", TextFile("--Mirvostan Data V3", extrusionData, extrusionEnd),
       "Cannot load file \"%1\": its header line differs only in letter case from \"--MIRVOSTAN DATA V3\", the "
       "header line of a MIRVOSTAN text file."},
      {"lowerbend.txt", TextFile("--zelk data v1", bendData, bendEnd),
       "Cannot load file \"%1\": its header line differs only in letter case from \"--ZELK DATA V1\", the "
       "header line of a ZELK text file."},
      {"ratio.txt", TextFile(lathe, Repeat(33, "60\t100"), latheEnd),
       "Cannot load file \"%1\": it is a TARVEN text file of 33 data lines, where the grid of 128x8 takes 9; "
       "the file may have been written at another aspect ratio."},
      {"ratio-nofooter.txt", TextFile(lathe, Repeat(1, "60\t100"), nullptr),
       "Cannot load file \"%1\": it is a TARVEN text file of 1 data line, where the grid of 128x8 takes 9; the "
       "file may have been written at another aspect ratio."},
      {"nofooter.txt", TextFile(lathe, latheData, nullptr),
       "Cannot load file \"%1\": it is a TARVEN text file without its end line \"--END OF TARVEN DATA V3\"."},
      {"short.txt", TextFile(lathe, With(latheData, 3, "60"), latheEnd),
       "Cannot load file \"%1\": it is a TARVEN text file whose line 5 holds 1 number, where a data line needs "
       "2."},
      {"extrusion-ratio.txt", TextFile(extrusion, Repeat(33, "60\t100"), extrusionEnd),
       "Cannot load file \"%1\": it is a MIRVOSTAN text file of 33 data lines, where the grid of 128x8 takes "
       "257; the file may have been written at another aspect ratio."},
      {"extrusion-nofooter.txt", TextFile(extrusion, extrusionData, nullptr),
       "Cannot load file \"%1\": it is a MIRVOSTAN text file without its end line \"--END OF MIRVOSTAN DATA "
       "V3\"."},
      {"extrusion-short.txt", TextFile(extrusion, With(extrusionData, 200, ""), extrusionEnd),
       "Cannot load file \"%1\": it is a MIRVOSTAN text file whose line 202 holds no numbers, where a data line "
       "needs 2."},
      {"bend-ratio.txt", TextFile(bend, bendData.mid(1), bendEnd),
       "Cannot load file \"%1\": it is a ZELK text file of 8 data lines, where the grid of 128x8 takes 9; the "
       "file may have been written at another aspect ratio."},
      {"bend-nofooter.txt", TextFile(bend, bendData, nullptr),
       "Cannot load file \"%1\": it is a ZELK text file without its end line \"--END OF ZELK DATA V1\"."},
      {"bend-pole.txt", TextFile(bend, With(bendData, 8, "x"), bendEnd),
       "Cannot load file \"%1\": it is a ZELK text file whose line 10 holds 1 number, where a pole's data line "
       "needs 2."},
      {"bend-inner.txt", TextFile(bend, With(bendData, 1, "60\t100\t70"), bendEnd),
       "Cannot load file \"%1\": it is a ZELK text file whose line 3 holds 3 numbers, where a data line between "
       "the poles needs 4."},
  };
  ShowEditedModel(f, 2, 0, 4, {0.5f, 0.0f, 0.25f});  // 128x8, a lathe point moved
  const TShown before = Shown(f);
  ASSERT_EQ(before.rows, 9);
  QAction* load = f->Action("FileSTLoad");
  ASSERT_NE(load, nullptr);

  for (const auto& c : cases) {
    const QString path = Path(QLatin1String(c.name));
    ASSERT_NO_FATAL_FAILURE(WriteAll(path, c.bytes));
    answers.push_back({path, 8});
    TMessageBoxWatch boxes;
    load->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1) << c.name;
    EXPECT_EQ(boxes.Texts()[0], QString::fromUtf8(c.message).arg(path));
    ExpectSameShown(before, f, c.name);
  }

  // A lathe file from the bottom pole up, with a field that is no number
  // (127: radius 1), loads as before: the profile, its rings, the undo step.
  const QString good = Path("good.txt");
  WriteAll(good, TextFile(lathe, {"0\t254", "x\t190", "60\t100", "60\t100", "60\t100", "60\t100", "60\t100",
                                  "60\t64", "0\t0"},
                          latheEnd));
  answers.push_back({good, 8});
  TMessageBoxWatch boxes;
  load->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(f->StatusText(1), "Sculped Prim:good.txt");
  EXPECT_EQ(f->UBuf.p1, (before.p1 + 1) % 256);
  EXPECT_EQ(f->CS.AR, 2);
  EXPECT_NEAR(f->CS.CP[0][1].x, 1.0f, 1e-6f);
  EXPECT_NEAR(f->CS.CP[0][1].z, -63 / 127.0f, 1e-6f);
  EXPECT_NEAR(f->CS.CP[0][8].z, 1.0f, 1e-6f);
  EXPECT_NEAR(std::hypot(f->CS.CP[HalfCol][7].x, f->CS.CP[HalfCol][7].y), 60 / 127.0f, 1e-6f);  // built
}

// A map save that fails gives the system's reason after the file's name, as
// the other writers do.
TEST_F(FileCommands, FailedMapSaveGivesTheReason) {
  TMainFrm* f = Make();
  TgaSize = 512;
  const QString missing = Path("no/such/folder/map");
  answers.push_back({missing, 1});
  QString text;
  try {
    f->FileSTSaveExecute(nullptr);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  }
  // The reason the OBJ writer gives for the same folder.
  QString objText;
  try {
    SaveObj(f->CS, missing + ".obj");
  } catch (const std::exception& e) {
    objText = QString::fromUtf8(e.what());
  }
  const QString reason = objText.mid(objText.indexOf(QLatin1String("\": ")));
  ASSERT_GT(reason.size(), 3) << objText.toStdString();
  EXPECT_EQ(text.toStdString(), ("Cannot write file \"" + missing + ".tga" + reason).toStdString());

  // A write past the file-size limit.
  const QString name = Path("full.tga");
  WriteAll(name, "earlier");
  answers.push_back({name, 1});
  TFailureScope full(TFailure::FileSizeLimit, dir.path());
  ASSERT_TRUE(full.Active()) << full.WhyNot();
  try {
    f->FileSTSaveExecute(nullptr);
    text.clear();
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  }
  full.End();
  EXPECT_EQ(text.toStdString(), ("Cannot write file \"" + name + "\": File too large").toStdString());
  EXPECT_EQ(ReadAll(name), "earlier");
}

// The program's start-up ignores SIGXFSZ: a map save past the file-size limit
// fails, is reported, and leaves the earlier map as it was, in a folder that
// takes new files and in one that takes none (where the map is written over
// in place). The save runs in a child process, as the program would.
TEST_F(FileCommands, SavePastTheFileSizeLimitIsReportedAndKeepsTheEarlierMap) {
  TMainFrm* f = Make();
  const QString name = Path("map.tga");
  constexpr int kReportedByName = 1, kOtherError = 2, kSaved = 3;
  for (bool takesNoNewFiles : {false, true}) {
    TgaSize = 64;  // 16,924 bytes, under the limit
    NewCtrlState(f->CS, 0);
    ASSERT_TRUE(SaveSculptMap(f->CS.CP, name));
    const QByteArray earlier = ReadAll(name);
    TgaSize = 512;  // 1 MB, over it
    f->CS.CP[0][5] = {0.5f, 0.0f, 0.25f};
    // The child runs as another user when this is root: the folder is opened
    // to it, or made one that takes no new files.
    std::unique_ptr<TFailureScope> readOnly;
    if (takesNoNewFiles) {
      readOnly = std::make_unique<TFailureScope>(TFailure::ReadOnlyFolder, dir.path());
      ASSERT_TRUE(readOnly->Active()) << readOnly->WhyNot();
    } else {
      ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
      ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::Permissions(0x6666)));
    }
    answers.push_back({name, 1});
    const int code = RunAsUser([&] {
      std::signal(SIGXFSZ, SIG_DFL);  // as a new process starts
      InitProcess();
      const rlimit limit{40 * 1024, 40 * 1024};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kOtherError;
      try {
        f->FileSTSaveExecute(nullptr);
      } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what()) == "Cannot write file \"" + name + "\": File too large"
                   ? kReportedByName
                   : kOtherError;
      }
      return kSaved;
    });
    readOnly.reset();
    EXPECT_EQ(code, kReportedByName) << (takesNoNewFiles ? "folder that takes no new files" : "folder");
    EXPECT_EQ(ReadAll(name), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
}

}  // namespace
