#include "uFileCheck.h"

#include <QFileInfo>
#include <stdexcept>

namespace tarven {

bool IsRegularFileOrMissing(const QString& fileName) {
  const QFileInfo info(fileName);  // follows links
  return !info.exists() || info.isFile();
}

void CheckRegularFile(const QString& fileName) {
  if (IsRegularFileOrMissing(fileName)) return;
  throw std::runtime_error(
      QStringLiteral("Cannot open file \"%1\": not a regular file").arg(fileName).toStdString());
}

}  // namespace tarven
