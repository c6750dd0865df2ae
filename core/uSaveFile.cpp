#include "uSaveFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>
#include <stdexcept>

namespace tarven {

namespace {

[[noreturn]] void ThrowSaveError(const char* what, const QString& fileName, const QString& reason) {
  throw TSaveError(QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), fileName, reason), reason);
}

TSaveError DiskFull(const QString& fileName) {
  return TSaveError(QStringLiteral("could not write all of %1: the disk may be full").arg(fileName),
                    QStringLiteral("not all of it could be written, the disk may be full"));
}

// The error of a failed write. Qt keeps no reason for a write that the
// system took only in part (a full disk, the file-size limit): one byte more,
// which the system then refuses at once, brings its reason back. The file is
// dropped or put back afterwards.
TSaveError WriteError(QFileDevice& file, const QString& fileName) {
  if (file.error() == QFileDevice::NoError && file.isOpen()) file.write("", 1);
  const QString reason = file.error() == QFileDevice::NoError ? QString() : file.errorString();
  if (reason.isEmpty() || reason == QLatin1String("Unknown error")) return DiskFull(fileName);
  return TSaveError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, reason), reason);
}

// A folder that takes no new files holds no temporary file, so a writable
// file in it is written over in place. The new contents are made whole in
// memory first, and are written over the old bytes without cutting the file
// first: when the system takes them only in part, the old bytes go back.
void RewriteInPlace(const QString& fileName, const std::function<bool(QIODevice&)>& write) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!write(buffer)) throw DiskFull(fileName);
  buffer.close();

  QFile file(fileName);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
    ThrowSaveError("Cannot create file", fileName, file.errorString());
  const QByteArray old = file.readAll();
  if (file.error() != QFileDevice::NoError)
    ThrowSaveError("Cannot create file", fileName, file.errorString());
  if (file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size())) return;
  const TSaveError error = WriteError(file, fileName);
  file.unsetError();
  if (file.seek(0) && file.write(old) == old.size()) file.resize(old.size());
  throw error;
}

}  // namespace

void SaveFileWith(const QString& fileName, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(fileName);
  // Unbuffered: writers hand over whole blocks, which go to the system as
  // they are, without a copy through the file's own buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    const QFileInfo existing(fileName);
    if (existing.isFile() && existing.isWritable()) return RewriteInPlace(fileName, write);
    ThrowSaveError("Cannot create file", fileName, file.errorString());
  }
  // An exception from write leaves through the destructor, which drops the
  // temporary file.
  if (!write(file) || file.error() != QFileDevice::NoError) {
    const TSaveError error = WriteError(file, fileName);
    file.cancelWriting();
    throw error;
  }
  if (!file.commit()) throw WriteError(file, fileName);
}

void SaveFileBytes(const QString& fileName, const QByteArray& bytes) {
  SaveFileWith(fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

TSignalHandler IgnoreFileSizeSignal() { return std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tarven
