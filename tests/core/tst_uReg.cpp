#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "FileTestHelpers.h"
#include "PipeWatch.h"
#include "SettingsDefaults.h"
#include "uReg.h"

using namespace tarven;

namespace {

using test::Store;
using test::ReadSetting;
using test::WriteSetting;

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    Store().clear();
    test::ResetSettingsVariables();
  }
  void TearDown() override { Store().clear(); }
};

}  // namespace

TEST_F(Settings, FirstStartKeepsInitialValues) {
  LoadSettings();
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(Zoom, 2);
  EXPECT_EQ(PointerSize, 3);
  EXPECT_EQ(SnapGrid, 0);
  EXPECT_EQ(RotateDegree, 30);
  EXPECT_EQ(TwistDegree, 60);
  EXPECT_EQ(PreViewZoom, 1.02);
  EXPECT_EQ(TgaSize, 512);
  EXPECT_FALSE(SculptTransparent);
  EXPECT_FALSE(MaximizedWindow);
}

struct ClampCase {
  const char* name;
  const char* stored;
  int32_t* variable;
  int32_t expected;
};

std::ostream& operator<<(std::ostream& os, const ClampCase& c) {
  return os << c.name << "=" << c.stored;
}

class SettingsClamp : public Settings, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsClamp, LoadAppliesClamp) {
  const ClampCase c = GetParam();
  WriteSetting(c.name, QString::fromLatin1(c.stored));
  LoadSettings();
  EXPECT_EQ(*c.variable, c.expected) << c.name << " = " << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsClamp,
    ::testing::Values(ClampCase{"TgaSize", "100", &TgaSize, 128}, ClampCase{"TgaSize", "1024", &TgaSize, 128},
                      ClampCase{"TgaSize", "64", &TgaSize, 64}, ClampCase{"Zoom", "0", &Zoom, 1},
                      ClampCase{"Zoom", "9", &Zoom, 8}, ClampCase{"Zoom", "5", &Zoom, 5},
                      ClampCase{"Zoom", "abc", &Zoom, 2}, ClampCase{"Pointer Size", "0", &PointerSize, 1},
                      ClampCase{"Pointer Size", "25", &PointerSize, 20}, ClampCase{"Grid", "-3", &SnapGrid, 0},
                      ClampCase{"Grid", "3", &SnapGrid, 3}, ClampCase{"RotateDegree", "0", &RotateDegree, 1},
                      ClampCase{"RotateDegree", "360", &RotateDegree, 180},
                      ClampCase{"TwistDegree", "0", &TwistDegree, 1},
                      ClampCase{"TwistDegree", "360", &TwistDegree, 180},
                      ClampCase{"View Level", "3", &ViewLevel, 3}, ClampCase{"View Level", "4", &ViewLevel, 4}));

TEST_F(Settings, SaveWritesTextFlagsAndDoubleBytes) {
  ViewLevel = 4;
  Zoom = 7;
  SculptTransparent = true;
  MaximizedWindow = false;
  SaveSettings(true);
  QSettings s = Store();
  s.beginGroup(QStringLiteral("Setup"));
  EXPECT_EQ(s.value(QStringLiteral("View Level")).toString(), QStringLiteral("4"));
  EXPECT_EQ(s.value(QStringLiteral("Zoom")).toString(), QStringLiteral("7"));
  EXPECT_EQ(s.value(QStringLiteral("Maximized Window")).toString(), QStringLiteral("1"));
  EXPECT_EQ(s.value(QStringLiteral("SculptTransparent")).toString(), QStringLiteral("1"));
  EXPECT_EQ(s.value(QStringLiteral("PreViewZoom")).toByteArray(),
            QByteArray::fromHex("52B81E85EB51F03F"));
  EXPECT_EQ(s.childKeys().size(), 10);
  EXPECT_FALSE(MaximizedWindow);  // the argument is stored, the variable untouched
}

// A store that cannot be written is reported, not passed over as saved.
TEST_F(Settings, SaveThatCannotWriteThrowsNamingTheFile) {
  const QString file = Store().fileName();
  QFile::remove(file);
  ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file belongs
  try {
    SaveSettings(false);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(file), -1) << e.what();
  }
  ASSERT_TRUE(QDir(file).removeRecursively());
  SaveSettings(false);  // writable again: no exception
  EXPECT_EQ(ReadSetting("Zoom").toString(), QStringLiteral("2"));
}

TEST_F(Settings, RoundTripRestoresEveryValue) {
  ViewLevel = 4;
  Zoom = 8;
  PointerSize = 5;
  SnapGrid = 4;
  RotateDegree = 45;
  TwistDegree = 90;
  PreViewZoom = 1.1;
  TgaSize = 256;
  SculptTransparent = true;
  SaveSettings(true);
  ViewLevel = 1;
  Zoom = 2;
  PointerSize = 3;
  SnapGrid = 0;
  RotateDegree = 30;
  TwistDegree = 60;
  PreViewZoom = 1.02;
  TgaSize = 512;
  SculptTransparent = false;
  LoadSettings();
  EXPECT_EQ(ViewLevel, 4);
  EXPECT_EQ(Zoom, 8);
  EXPECT_EQ(PointerSize, 5);
  EXPECT_EQ(SnapGrid, 4);
  EXPECT_EQ(RotateDegree, 45);
  EXPECT_EQ(TwistDegree, 90);
  EXPECT_EQ(PreViewZoom, 1.1);
  EXPECT_EQ(TgaSize, 256);
  EXPECT_TRUE(SculptTransparent);
  EXPECT_TRUE(MaximizedWindow);
}

TEST_F(Settings, UnreadableValuesKeepCurrentAndLoadingGoesOn) {
  WriteSetting("PreViewZoom", QByteArray("\x01\x02\x03", 3));
  WriteSetting("Maximized Window", QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  WriteSetting("TgaSize", QStringLiteral("9999"));
  WriteSetting("Zoom", QStringLiteral("20"));
  PreViewZoom = 1.5;
  LoadSettings();
  EXPECT_EQ(PreViewZoom, 1.5);
  EXPECT_FALSE(MaximizedWindow);
  EXPECT_EQ(TgaSize, 128);  // later values and the clamps still run
  EXPECT_EQ(Zoom, 8);
}

// A missing value keeps the variable's current value, not its initial one.
TEST_F(Settings, MissingValuesKeepCurrentValues) {
  WriteSetting("Grid", QStringLiteral("4"));  // the group exists, the other values do not
  Zoom = 6;
  PreViewZoom = 1.3;
  SculptTransparent = true;
  TgaSize = 64;
  LoadSettings();
  EXPECT_EQ(SnapGrid, 4);
  EXPECT_EQ(Zoom, 6);
  EXPECT_EQ(PreViewZoom, 1.3);
  EXPECT_TRUE(SculptTransparent);
  EXPECT_EQ(TgaSize, 64);
}

// Booleans are read as integers: any non-zero number is True, text that is no
// number keeps the current value.
TEST_F(Settings, BooleansReadAsIntegers) {
  WriteSetting("Maximized Window", QStringLiteral("2"));
  WriteSetting("SculptTransparent", QStringLiteral("yes"));
  SculptTransparent = true;
  LoadSettings();
  EXPECT_TRUE(MaximizedWindow);
  EXPECT_TRUE(SculptTransparent);
  WriteSetting("SculptTransparent", QStringLiteral("0"));
  LoadSettings();
  EXPECT_FALSE(SculptTransparent);
}

// A stored PreViewZoom is taken only when it is a finite number above 0.
TEST_F(Settings, PreViewZoomOnlyFinitePositive) {
  const auto bytesOf = [](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i) b[i] = char((bits >> (8 * i)) & 0xFF);
    return b;
  };
  const struct {
    double stored;
    double expected;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 1.5},  {std::numeric_limits<double>::infinity(), 1.5},
               {-std::numeric_limits<double>::infinity(), 1.5}, {0.0, 1.5},
               {-0.0, 1.5},                                     {-1.02, 1.5},
               {2.5, 2.5},                                      {std::numeric_limits<double>::denorm_min(),
                                                                 std::numeric_limits<double>::denorm_min()}};
  for (const auto& c : cases) {
    WriteSetting("PreViewZoom", bytesOf(c.stored));
    WriteSetting("TgaSize", QStringLiteral("64"));
    PreViewZoom = 1.5;
    LoadSettings();
    EXPECT_EQ(PreViewZoom, c.expected) << c.stored;
    EXPECT_EQ(TgaSize, 64);  // the values after it are still read
  }
}

TEST_F(Settings, TheFileIsTheStoresFile) { EXPECT_EQ(SettingsFileName(), Store().fileName()); }

namespace {

// A settings file of exactly size bytes that sets Zoom to 6 and pads with a comment.
QByteArray SettingsFileOfSize(qsizetype size) {
  QByteArray bytes("[Setup]\nZoom=6\n;");
  bytes += QByteArray(size - bytes.size() - 1, 'x');
  bytes += '\n';
  return bytes;
}

enum class TStoreKind { Fifo, Directory, OverSize };

struct RefusedCase {
  TStoreKind kind;
  const char* name;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SettingsRefused : public Settings, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  void TearDown() override {
    QFile::remove(file_);  // also a FIFO
    QDir(file_).removeRecursively();
    Settings::TearDown();
  }
  // Puts the case's kind of file where the store's file goes.
  void Make() {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file_).path()));
    QFile::remove(file_);
    const QByteArray p = QFile::encodeName(file_);
    switch (GetParam().kind) {
      case TStoreKind::Fifo: ASSERT_EQ(mkfifo(p.constData(), 0600), 0); break;
      case TStoreKind::Directory: ASSERT_TRUE(QDir().mkdir(file_)); break;
      case TStoreKind::OverSize: test::WriteAll(file_, SettingsFileOfSize(kMaxSettingsFileBytes + 1)); break;
    }
  }
  // The thing at the path is still what Make put there.
  void ExpectUntouched() {
    const QFileInfo info(file_);
    switch (GetParam().kind) {
      case TStoreKind::Fifo: {
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(file_).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        break;
      }
      case TStoreKind::Directory: EXPECT_TRUE(info.isDir()); break;
      case TStoreKind::OverSize: EXPECT_EQ(test::ReadAll(file_), SettingsFileOfSize(kMaxSettingsFileBytes + 1));
    }
  }
  const QString file_ = Store().fileName();
};

}  // namespace

// A store file that is no regular file, or far larger than the program
// writes, is never opened: loading keeps the values and names the file,
// saving names it and leaves it as it is. Nothing waits on a FIFO.
TEST_P(SettingsRefused, NeitherReadNorWritten) {
  ASSERT_NO_FATAL_FAILURE(Make());
  test::TPipeWatch watch(QFile::encodeName(file_));
  Zoom = 3;
  test::ExpectThrowNaming([] { LoadSettings(); }, file_);
  EXPECT_EQ(Zoom, 3);
  test::ExpectThrowNaming([] { SaveSettings(true); }, file_);
  EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
  ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsRefused,
                         ::testing::Values(RefusedCase{TStoreKind::Fifo, "Fifo"},
                                           RefusedCase{TStoreKind::Directory, "Directory"},
                                           RefusedCase{TStoreKind::OverSize, "OverSize"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A file of the largest size taken is read, and written at the save.
TEST_F(Settings, AFileOfTheSizeLimitIsReadAndWritten) {
  const QString file = Store().fileName();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  test::WriteAll(file, SettingsFileOfSize(kMaxSettingsFileBytes));
  LoadSettings();
  EXPECT_EQ(Zoom, 6);
  Zoom = 7;
  SaveSettings(false);
  EXPECT_EQ(ReadSetting("Zoom").toString(), QStringLiteral("7"));
}

// The organisation's file beside the program's folder is none of the store's:
// a FIFO there is never opened, at loading or at saving, and a value in a
// regular file there is not taken.
TEST_F(Settings, TheOrganisationsFallBackFileIsNeverRead) {
  const QString own = SettingsFileName();
  const QString fallBack = test::OrganisationSettingsFileName();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
  test::WriteAll(own, "[Setup]\nZoom=6\n");
  const test::TRemoveFileAtEnd removeAtEnd{fallBack};
  const QByteArray p = QFile::encodeName(fallBack);
  ASSERT_EQ(mkfifo(p.constData(), 0600), 0);
  test::TPipeWatch watch(p);
  LoadSettings();
  EXPECT_EQ(Zoom, 6);
  Zoom = 7;
  SaveSettings(false);
  EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
  EXPECT_TRUE(test::IsFifo(fallBack));
  ASSERT_TRUE(QFile::remove(fallBack));
  EXPECT_TRUE(test::ReadAll(own).contains("Zoom=7"));

  test::WriteAll(fallBack, "[Setup]\nGrid=4\n");
  LoadSettings();
  EXPECT_EQ(SnapGrid, 0);
}
