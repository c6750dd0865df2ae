// The platform's file dialogs behind TMainFrm::RunFileDialog, and the warning box.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "uMain.h"
#include "uMainFiles.h"

namespace tarven {

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

void TMainFrm::CreateFileDialogs() {
  SaveDialog1.Title = QStringLiteral("Save Sclpted Prim");
  SaveDialog1.Filter = QStringLiteral(
      "TGA File|*.tga|OBJ File|*.obj|TARVEN Text File|*.txt|MIRVOSTAN Text File|*.txt|ZELK Text File|*.txt");
  // No demand that the named file exists, no question before overwriting,
  // no default extension: the commands force the extension themselves.
  RunFileDialog = [this](TFileDialog& d, bool save) {
    QFileDialog dialog(this, d.Title, d.Folder);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(d.Filter);
    dialog.setNameFilters(filters);
    if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dialog.selectNameFilter(filters[d.FilterIndex - 1]);
    if (!d.FileName.isEmpty()) dialog.selectFile(d.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    d.FileName = dialog.selectedFiles().constFirst();
    d.Folder = dialog.directory().absolutePath();
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0) d.FilterIndex = static_cast<int>(index) + 1;
    return true;
  };
  ShowWarning = [this](const QString& text) {
    // The carriage return breaks the line as it does in the system's message box.
    QString shown = text;
    shown.replace(QChar(13), QLatin1Char('\n'));
    QMessageBox::warning(this, QApplication::applicationDisplayName(), shown, QMessageBox::Ok);
  };
}

}  // namespace tarven
