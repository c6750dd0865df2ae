// Checks on files of outside data before they are read.
#pragma once

#include <QString>

namespace tarven {

// False when fileName exists but is no regular file: a directory, a FIFO, a
// device such as /dev/zero, or a link to one of them. Reading those could wait
// for a writer or never come to an end. A missing file is true.
bool IsRegularFileOrMissing(const QString& fileName);

// Throws std::runtime_error with the message `what "fileName": reason`, as
// every reader of outside files reports a file it cannot open or read.
[[noreturn]] void ThrowFileError(const char* what, const QString& fileName, const QString& reason);

// Throws std::runtime_error naming the file when IsRegularFileOrMissing is
// false. A missing file passes; opening it reports that. Every loader of
// outside files calls this before it opens one.
void CheckRegularFile(const QString& fileName);

}  // namespace tarven
