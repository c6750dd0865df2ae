// Shared by the fuzz targets: a check that stops the run as a finding, and
// the input written to a file of a given name, for readers that take a path.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tarven::fuzz {

// A failed check is a finding: abort so that the fuzzer keeps the input.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

// Writes the input to name in a temporary folder kept for the whole run and
// returns the file's path; the file is rewritten for each input.
inline QString WriteInput(const uint8_t* data, size_t size, const char* name) {
  static QTemporaryDir dir;
  Check(dir.isValid());
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile f(path);
  Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  return path;
}

}  // namespace tarven::fuzz
