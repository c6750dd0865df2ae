#include "uCommand.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace tarven {

void ShowCommandError(QWidget* parent, const QString& message) {
  QString text = message.trimmed();
  if (text.isEmpty()) text = QStringLiteral("An unknown error occurred");
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

bool RunCommand(QWidget* parent, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::exception& e) {
    ShowCommandError(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowCommandError(parent, QString());
  }
  return false;
}

}  // namespace tarven
