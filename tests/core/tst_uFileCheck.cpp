/*
 * Checks that every loader of outside files refuses a FIFO, a symbolic link to /dev/zero or a
 * directory given a loader's extension, and that its exception message names the path. It also
 * checks that CheckRegularFile lets regular files, links to them and missing paths through. Each
 * test parameter builds one such object per extension in a temporary folder, then runs
 * CheckRegularFile and the loaders for that extension.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <string>

#include "FileTestHelpers.h"
#include "uFileCheck.h"
#include "uImageLoader.h"
#include "uObjFile.h"
#include "uSculptMap.h"

using namespace tarven;

namespace {

// Something that is no regular file, under a name that a loader takes.
enum class TKind { Fifo, LinkToDevZero, Directory };

// Creates the object at path and returns true on success; the final return false runs only for a
// value outside the enum.
bool Make(TKind kind, const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  switch (kind) {
    case TKind::Fifo:
      return mkfifo(p.constData(), 0600) == 0;
    case TKind::LinkToDevZero:
      return symlink("/dev/zero", p.constData()) == 0;
    case TKind::Directory:
      return QDir().mkdir(path);
  }
  return false;
}

const char* const kExtensions[] = {"obj", "tga", "png", "jpg", "gif", "bmp", "psd"};

class NotAFile : public ::testing::TestWithParam<TKind> {
 protected:
  void TearDown() override { ApplyAspectRatio(0); }
  QTemporaryDir dir_;
};

// Every loader of outside files refuses it at once with a message naming
// it (a read would wait for a writer, or never end); a sculpt-map load falls
// back to the default shape.
TEST_P(NotAFile, EveryLoaderRefusesIt) {
  // Each extension gets its own name, such as thing.tga, in the same folder, so the objects made
  // for earlier extensions stay beside it.
  for (const char* ext : kExtensions) {
    const QString name = dir_.filePath(QStringLiteral("thing.") + QLatin1String(ext));
    ASSERT_TRUE(Make(GetParam(), name)) << ext;
    // SCOPED_TRACE adds the loader and the extension to any failure reported inside
    // ExpectThrowNaming.
    const auto expectRefused = [&](const std::function<void()>& load, const char* what) {
      SCOPED_TRACE(std::string(what) + " of ." + ext);
      test::ExpectThrowNaming(load, name);
    };
    expectRefused([&] { CheckRegularFile(name); }, "CheckRegularFile");
    // An .obj path goes through LoadObj, and the model's AR value given to NewModel must come
    // through the refusal unchanged.
    if (QLatin1String(ext) == "obj") {
      auto cs = test::NewModel(2);
      expectRefused([&] { LoadObj(*cs, name); }, "LoadObj");
      EXPECT_EQ(cs->AR, 2);
    } else {
      expectRefused([&] { (void)LoadPicture(name); }, "LoadPicture");
      QImage bitmap;
      EXPECT_EQ(LoadImageToBitmap(name, bitmap), -1) << ext;
      auto cs = test::NewModel(1);
      // This marker at [3][3] must be gone after the refused load, which shows that LoadSculptMap
      // wrote its default shape instead of keeping the old values.
      cs->CP[3][3] = {0.5f, 0.5f, 0.5f};
      LoadSculptMap(*cs, name, false);
      EXPECT_EQ(cs->AR, 1) << ext;
      EXPECT_NE(cs->CP[3][3].x, 0.5f) << ext;  // the default shape
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFile,
                         ::testing::Values(TKind::Fifo, TKind::LinkToDevZero, TKind::Directory),
                         [](const ::testing::TestParamInfo<TKind>& p) {
                           // Names each case after its kind, as in
                           // Kinds/NotAFile.EveryLoaderRefusesIt/Fifo.
                           return std::string(p.param == TKind::Fifo            ? "Fifo"
                                              : p.param == TKind::LinkToDevZero ? "LinkToDevZero"
                                                                                : "Directory");
                         });

TEST(FileCheck, RegularFilesAndMissingOnesPass) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.obj"));
  test::WriteAll(file, "v 0 0 0\n");
  const QString link = dir.filePath(QStringLiteral("link.obj"));
  // The link points at a regular file, so it must pass just as the file itself does.
  ASSERT_EQ(symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_NO_THROW(CheckRegularFile(file));
  EXPECT_NO_THROW(CheckRegularFile(link));
  // A path that does not exist does not throw either.
  EXPECT_NO_THROW(CheckRegularFile(dir.filePath(QStringLiteral("missing.obj"))));
}

}  // namespace
