#include "uFileCheck.h"

#include <QFileInfo>
#include <stdexcept>

namespace tarven {

void CheckRegularFile(const QString& fileName) {
  const QFileInfo info(fileName);  // follows links
  if (!info.exists() || info.isFile()) return;
  throw std::runtime_error(
      QStringLiteral("Cannot open file \"%1\": not a regular file").arg(fileName).toStdString());
}

}  // namespace tarven
