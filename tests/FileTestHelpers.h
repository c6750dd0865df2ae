// Shared by the tests of the file readers and writers: a file's bytes read
// and written whole, a failure that names the file, and a fresh model to
// load into or save from.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "uSculptedPrim.h"

namespace tarven::test {

// The file's bytes; empty when it cannot be opened.
inline QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes as the whole file; a failure fails the calling test (check
// with ASSERT_NO_FATAL_FAILURE where the test must stop).
inline void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs f and expects a std::runtime_error whose message names the file.
template <typename F>
void ExpectThrowNaming(F&& f, const QString& name) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(name.toStdString()), std::string::npos) << e.what();
  }
}

// A model of aspect ratio ar with every byte outside the used grid zero.
inline std::unique_ptr<TSPCtrlState> NewModel(int ar) {
  auto cs = std::make_unique<TSPCtrlState>();
  std::memset(cs.get(), 0, sizeof(TSPCtrlState));
  NewCtrlState(*cs, ar);
  return cs;
}

}  // namespace tarven::test
