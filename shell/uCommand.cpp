#include "uCommand.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace tarven {

void ShowCommandError(QWidget* parent, const QString& message) {
  QString text = message.trimmed();
  if (text.isEmpty()) text = QStringLiteral("An unknown error occurred");
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  // Plain text: a file name in the message shows as it is spelt, never as markup.
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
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
