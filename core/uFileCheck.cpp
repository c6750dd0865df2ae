/*
 * Checks that a path names no directory, FIFO or device before a loader opens it, and reports any
 * refusal as a std::runtime_error naming the file.
 */
#include "uFileCheck.h"

#include <QFileInfo>
#include <stdexcept>

namespace tarven {

bool IsRegularFileOrMissing(const QString& fileName) {
  const QFileInfo info(fileName);  // follows links
  // A missing path passes, so the later open call reports it with the system's reason.
  return !info.exists() || info.isFile();
}

void ThrowFileError(const char* what, const QString& fileName, const QString& reason) {
  throw std::runtime_error(QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), fileName, reason).toStdString());
}

void CheckRegularFile(const QString& fileName) {
  if (IsRegularFileOrMissing(fileName)) return;
  ThrowFileError("Cannot open file", fileName, QStringLiteral("not a regular file"));
}

}  // namespace tarven
