// The shell's one guard around commands and start-up steps.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarven {

// Runs command. An exception that escapes it is shown in a message box over
// parent (captioned with the application's title) and the program goes on.
// Returns false when the command ended with an exception.
bool RunCommand(QWidget* parent, const std::function<void()>& command);

// The message box of RunCommand: modal, one OK button.
void ShowCommandError(QWidget* parent, const QString& message);

}  // namespace tarven
