// Fixture of the profile text file tests: a scratch folder, a grid to load
// into, the file's lines, and the grid variables put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>

#include "FileTestHelpers.h"
#include "GridCompare.h"
#include "uSculptedPrim.h"
#include "uSculptedU.h"

namespace tarven::test {

// The lines of a file, without their CR LF; the last line end ends no line.
inline QList<QByteArray> FileLines(const QString& name) {
  QList<QByteArray> lines = ReadAll(name).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

inline QByteArray JoinCrLf(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}

class TextFileTest {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TSPCtrlState> state = NewModel(0);
  TControlPoints& cp = state->CP;
  std::unique_ptr<TSPCtrlState> ref = NewModel(0);  // the default shape of the current grid

  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  static QString Data(const char* name) {
    return QStringLiteral(TARVEN_TEST_DATA "/text/") + QString::fromLatin1(name);
  }
  // A new model at ar in both grids; the grid variables follow.
  void Reset(int ar) {
    *state = *NewModel(ar);
    *ref = *NewModel(ar);
  }
  // Writes the lines as a file with CR LF endings and gives its path.
  QString Put(const char* name, const QList<QByteArray>& lines) {
    WriteAll(Path(name), JoinCrLf(lines));
    return Path(name);
  }
};

template <typename Base>
class TextFixtureOf : public Base, public TextFileTest {
 protected:
  void TearDown() override { ApplyAspectRatio(0); }
};

using TextFixture = TextFixtureOf<::testing::Test>;
template <typename P>
using TextTableFixture = TextFixtureOf<::testing::TestWithParam<P>>;

}  // namespace tarven::test
