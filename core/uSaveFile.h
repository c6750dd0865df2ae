// Writing a whole file safely: every writer of the program saves through here.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <stdexcept>

namespace tarven {

// The error of a failed save: what() names the file, Reason says why in
// the system's words ("Permission denied", "No space left on device").
struct TSaveError : std::runtime_error {
  TSaveError(const QString& message, const QString& reason)
      : std::runtime_error(message.toStdString()), Reason(reason) {}
  QString Reason;
};

// Writes a file through a QSaveFile: the new contents go to a temporary file
// that replaces fileName only once all of it is written, so a failed save
// leaves an earlier file as it was. In a folder that takes no new files a
// writable existing file is written over in place instead, from contents made
// whole in memory first; a write that fails there puts the old bytes back.
// write gets the open device, unbuffered (each write goes to the system as it
// is, so writers hand over whole blocks), and returns false when it could not write
// everything. Throws TSaveError naming the file when the file cannot
// be created, written or committed; a write that comes up short without a
// reason from the system is reported as a possibly full disk. A write past
// the file-size limit fails in the same ways once IgnoreFileSizeSignal has
// run (before that, SIGXFSZ ends the process).
void SaveFileWith(const QString& fileName, const std::function<bool(QIODevice&)>& write);

// SaveFileWith for contents held in memory: all of bytes, or an error.
void SaveFileBytes(const QString& fileName, const QByteArray& bytes);

// Makes a write past the process's file-size limit fail with its error
// (EFBIG) instead of ending the process with SIGXFSZ. Returns the handler
// that was set before.
using TSignalHandler = void (*)(int);
TSignalHandler IgnoreFileSizeSignal();

}  // namespace tarven
