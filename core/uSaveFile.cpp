#include "uSaveFile.h"

#include <QSaveFile>
#include <stdexcept>

namespace tarven {

namespace {

[[noreturn]] void ThrowSaveError(const char* what, const QString& fileName, const QString& reason) {
  throw std::runtime_error(
      QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), fileName, reason).toStdString());
}

// The message of a failed write. Qt gives no reason for a write that the
// system took only in part, as on a full disk.
QString WriteErrorText(const QSaveFile& file, const QString& fileName) {
  const QString reason = file.error() == QFileDevice::NoError ? QString() : file.errorString();
  if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
    return QStringLiteral("could not write all of %1: the disk may be full").arg(fileName);
  return QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, reason);
}

}  // namespace

void SaveFileWith(const QString& fileName, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(fileName);
  file.setDirectWriteFallback(true);
  // Unbuffered: writers hand over whole blocks, which go to the system as
  // they are, without a copy through the file's own buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    ThrowSaveError("Cannot create file", fileName, file.errorString());
  // An exception from write leaves through the destructor, which drops the
  // temporary file.
  if (!write(file) || file.error() != QFileDevice::NoError) {
    const QString message = WriteErrorText(file, fileName);
    file.cancelWriting();
    throw std::runtime_error(message.toStdString());
  }
  if (!file.commit()) throw std::runtime_error(WriteErrorText(file, fileName).toStdString());
}

void SaveFileBytes(const QString& fileName, const QByteArray& bytes) {
  SaveFileWith(fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

}  // namespace tarven
