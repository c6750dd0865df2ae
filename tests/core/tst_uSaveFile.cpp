#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "FileTestHelpers.h"
#include "tst_uFileFailure.h"
#include "uObjFile.h"
#include "uReg.h"
#include "uSaveFile.h"
#include "uSculptMap.h"

using namespace tarven;
using filefailure::RunAsUser;
using filefailure::TFailure;
using filefailure::TFailureScope;
using test::ExpectThrowNaming;
using test::ReadAll;
using test::WriteAll;

namespace {

// Exit codes of a save run in a child.
constexpr int kSaved = 0;
constexpr int kThrewNamingFile = 1;
constexpr int kThrewWithoutName = 2;
constexpr int kNoThrow = 3;

// Runs save in a child as another user; kThrewNamingFile when it threw a
// message that holds name.
int SaveInChild(const std::function<void()>& save, const QString& name) {
  return RunAsUser([&] {
    try {
      save();
      return kSaved;
    } catch (const std::runtime_error& e) {
      return std::string(e.what()).find(name.toStdString()) != std::string::npos ? kThrewNamingFile
                                                                                  : kThrewWithoutName;
    }
  });
}

class SaveFile : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  qsizetype FileCount() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(); }
  QTemporaryDir dir_;
};

TEST_F(SaveFile, ReplacesTheFileWholeAndLeavesNoTemporary) {
  const QString name = Path("a.txt");
  WriteAll(name, QByteArray(5000, 'x'));
  SaveFileBytes(name, "short");
  EXPECT_EQ(ReadAll(name), "short");
  SaveFileWith(name, [](QIODevice& d) { return d.write("one ") == 4 && d.write("two") == 3; });
  EXPECT_EQ(ReadAll(name), "one two");
  EXPECT_EQ(FileCount(), 1);
}

// A folder that takes no new files: a writable file in it is replaced, a new
// file is refused with its name. Run as a user that permissions stop.
TEST_F(SaveFile, ReadOnlyFolderTakesAWritableFileButNoNewOne) {
  const QString existing = Path("old.txt");
  const QString fresh = Path("new.txt");
  WriteAll(existing, "earlier contents, longer than the new");
  TFailureScope failure(TFailure::ReadOnlyFolder, dir_.path());
  ASSERT_TRUE(failure.Active()) << failure.WhyNot();
  EXPECT_EQ(SaveInChild([&] { SaveFileBytes(existing, "new contents"); }, existing), kSaved);
  EXPECT_EQ(SaveInChild([&] { SaveFileBytes(fresh, "new contents"); }, fresh), kThrewNamingFile);
  failure.End();
  EXPECT_EQ(ReadAll(existing), "new contents");
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_EQ(FileCount(), 1);
}

// A writable file in a folder that takes no new files, and a disk that fills
// up while it is written: the earlier contents stay, whichever writer saves.
TEST_F(SaveFile, FullDiskInReadOnlyFolderKeepsTheEarlierFile) {
  const QString name = Path("keep.tga");
  const QByteArray earlier = "earlier contents";
  TgaSize = 64;
  const auto cs = test::NewModel(0);
  const std::function<void()> saves[] = {
      [&] { SaveFileBytes(name, QByteArray(100000, 'y')); },
      [&] {
        SaveFileWith(name, [](QIODevice& d) {
          return d.write(QByteArray(30, 'a')) == 30 && d.write(QByteArray(70000, 'b')) == 70000;
        });
      },
      [&] {
        if (!SaveSculptMap(cs->CP, name)) throw std::runtime_error(name.toStdString());
      },
  };
  int k = 0;
  for (const auto& save : saves) {
    WriteAll(name, earlier);
    TFailureScope readOnly(TFailure::ReadOnlyFolder, dir_.path());
    TFailureScope full(TFailure::FileSizeLimit, dir_.path());
    ASSERT_TRUE(readOnly.Active()) << readOnly.WhyNot();
    ASSERT_TRUE(full.Active()) << full.WhyNot();
    EXPECT_EQ(SaveInChild(save, name), kThrewNamingFile) << k;
    full.End();
    readOnly.End();
    EXPECT_EQ(ReadAll(name), earlier) << k;
    EXPECT_EQ(FileCount(), 1) << k;
    ++k;
  }
}

// A write the system takes only in part (the size limit stands in for a full
// disk): Qt keeps no reason of its own, yet the message gives the system's
// and names the file, and the earlier file stays.
TEST_F(SaveFile, ShortWriteGivesTheSystemsReasonAndKeepsTheEarlierFile) {
  const QString name = Path("keep.txt");
  for (qsizetype size : {qsizetype(100), qsizetype(100000)}) {
    WriteAll(name, "earlier");
    TFailureScope failure(TFailure::FileSizeLimit, dir_.path());
    ASSERT_TRUE(failure.Active()) << failure.WhyNot();
    try {
      SaveFileBytes(name, QByteArray(size, 'y'));
      ADD_FAILURE() << "no exception for " << size;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + name.toStdString() + "\": File too large");
    }
    failure.End();
    EXPECT_EQ(ReadAll(name), "earlier") << size;
    EXPECT_EQ(FileCount(), 1) << size;
  }
}

TEST_F(SaveFile, FailedOrThrowingWriterKeepsTheEarlierFile) {
  const QString name = Path("keep.txt");
  WriteAll(name, "earlier");
  EXPECT_THROW(SaveFileWith(name, [](QIODevice& d) { return d.write("partial") < 0; }), std::runtime_error);
  EXPECT_THROW(SaveFileWith(name,
                            [](QIODevice& d) -> bool {
                              d.write("partial");
                              throw std::logic_error("writer failed");
                            }),
               std::logic_error);
  EXPECT_EQ(ReadAll(name), "earlier");
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(SaveFile, MissingFolderThrowsNamingTheFile) {
  const QString name = Path("no/such/folder/x.txt");
  ExpectThrowNaming([&] { SaveFileBytes(name, "x"); }, name);
}

// Every writer of a model file, saving over a writable file in a folder that
// takes no new files, writes the same bytes as into an ordinary folder.
struct TWriter {
  const char* name;
  std::function<void(const TSPCtrlState&, const QString&)> save;
};

void PrintTo(const TWriter& w, std::ostream* os) { *os << w.name; }

class ModelWriters : public SaveFile, public ::testing::WithParamInterface<TWriter> {};

TEST_P(ModelWriters, SaveOverWritableFileInReadOnlyFolder) {
  TgaSize = 64;
  auto cs = test::NewModel(1);
  cs->CP[3][4] = {0.25f, -0.5f, 0.75f};
  QTemporaryDir other;
  const QString reference = other.filePath(QString::fromLatin1(GetParam().name));
  GetParam().save(*cs, reference);
  const QByteArray expected = ReadAll(reference);
  ASSERT_FALSE(expected.isEmpty());

  const QString name = Path(GetParam().name);
  WriteAll(name, "earlier");
  TFailureScope failure(TFailure::ReadOnlyFolder, dir_.path());
  ASSERT_TRUE(failure.Active()) << failure.WhyNot();
  EXPECT_EQ(SaveInChild([&] { GetParam().save(*cs, name); }, name), kSaved);
  failure.End();
  EXPECT_EQ(ReadAll(name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ModelWriters,
    ::testing::Values(TWriter{"model.obj", [](const TSPCtrlState& s, const QString& f) { SaveObj(s, f); }},
                      TWriter{"model.tga",
                              [](const TSPCtrlState& s, const QString& f) {
                                if (!SaveSculptMap(s.CP, f)) throw std::runtime_error("not saved");
                              }}),
    [](const ::testing::TestParamInfo<TWriter>& p) {
      return std::string(p.param.name).substr(6);  // the extension
    });

}  // namespace
