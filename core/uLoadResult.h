// What a reader of a shape file made of it.
#pragma once

#include <QString>

namespace tarven {

// A reader that could not use its file leaves its fall-back in the model (see
// the reader) and says why in Failure, a message that names the file as the
// readers' exceptions do. Empty when the file's contents were loaded.
struct TLoadResult {
  QString Failure;
  bool Loaded() const { return Failure.isEmpty(); }
};

// The result "Cannot load file "<fileName>": <reason>".
inline TLoadResult LoadFailure(const QString& fileName, const QString& reason) {
  return {QStringLiteral("Cannot load file \"%1\": %2").arg(fileName, reason)};
}

}  // namespace tarven
