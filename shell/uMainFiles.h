// File-name rules of the load and save commands.
#pragma once

#include <QString>

namespace tarven {

// The extension of the file name's last part with its dot, ASCII letters in
// upper case; empty when the name has none.
QString UpperExtension(const QString& fileName);

// fileName with its extension replaced by ext (appended when it has none).
QString ForceExtension(const QString& fileName, const QString& ext);

// Converts "Name|*.a;*.b|Other|*.c" into Qt's name filters
// ("Name (*.a *.b)", "Other (*.c)").
QStringList QtNameFilters(const QString& filter);

}  // namespace tarven
