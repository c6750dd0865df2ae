// The settings file at start-up and shutdown, when it cannot be taken.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <string>

#include "FileTestHelpers.h"
#include "ModalDialog.h"
#include "PipeWatch.h"
#include "ShellFixture.h"
#include "uMainWidgets.h"

using namespace tarven;
using tarven::test::ShellTest;

namespace {

enum class TStoreKind { Fifo, OverSize };
void PrintTo(TStoreKind kind, std::ostream* os) { *os << (kind == TStoreKind::Fifo ? "FIFO" : "oversized file"); }

// A settings file larger than the limit that would set Zoom to 6.
QByteArray OverSizeFile() {
  QByteArray bytes("[Setup]\nZoom=6\n;");
  bytes += QByteArray(kMaxSettingsFileBytes, 'x');
  return bytes + '\n';
}

class RefusedSettings : public ShellTest, public ::testing::WithParamInterface<TStoreKind> {
 protected:
  void TearDown() override {
    QFile::remove(file_);
    ShellTest::TearDown();
  }
  const QString file_ = SettingsFileName();
};

}  // namespace

// Start-up says once that it cannot take the file and starts with the
// defaults; shutdown leaves the file as it is, without a second message and
// without waiting on a FIFO.
TEST_P(RefusedSettings, StartWithDefaultsSayItOnceAndLeaveTheFile) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file_).path()));
  QFile::remove(file_);
  if (GetParam() == TStoreKind::Fifo)
    ASSERT_EQ(mkfifo(QFile::encodeName(file_).constData(), 0600), 0);
  else
    ASSERT_NO_FATAL_FAILURE(test::WriteAll(file_, OverSizeFile()));
  test::TPipeWatch watch(QFile::encodeName(file_));
  test::TMessageBoxWatch boxes;

  TMainFrm* f = CreateShown();
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(file_)) << boxes.Texts()[0].toStdString();
  EXPECT_EQ(Zoom, 2);
  EXPECT_EQ(f->Image->size(), QSize(510, 510));  // the lathe page at the default zoom

  f->close();
  Destroy();
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
  if (GetParam() == TStoreKind::Fifo)
    EXPECT_TRUE(test::IsFifo(file_));
  else
    EXPECT_EQ(test::ReadAll(file_), OverSizeFile());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedSettings, ::testing::Values(TStoreKind::Fifo, TStoreKind::OverSize),
                         [](const auto& p) { return std::string(p.param == TStoreKind::Fifo ? "Fifo" : "OverSize"); });

// A FIFO where the organisation's settings file would be: the window starts
// with the program's own settings and without a message, and shutdown saves
// them; nothing waits on the FIFO, and it stays.
using OrganisationSettings = ShellTest;

TEST_F(OrganisationSettings, FifoThereNeitherStopsNorChangesStartUp) {
  const QString own = SettingsFileName();
  const QString fallBack = test::OrganisationSettingsFileName();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
  ASSERT_NO_FATAL_FAILURE(test::WriteAll(own, "[Setup]\nZoom=3\n"));
  const test::TRemoveFileAtEnd removeAtEnd{fallBack};
  ASSERT_EQ(mkfifo(QFile::encodeName(fallBack).constData(), 0600), 0);
  test::TPipeWatch watch(QFile::encodeName(fallBack));
  test::TMessageBoxWatch boxes;

  TMainFrm* f = CreateShown();
  EXPECT_EQ(Zoom, 3);
  EXPECT_EQ(f->Image->size(), QSize(765, 765));  // the lathe page at Zoom 3
  Zoom = 4;
  f->close();
  Destroy();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
  EXPECT_TRUE(test::IsFifo(fallBack));
  EXPECT_TRUE(test::ReadAll(own).contains("Zoom=4"));
}
