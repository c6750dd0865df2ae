#include "uSetupDlg.h"

namespace tarven {

TSetupDlg* SetupDlg = nullptr;

TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Setup"));
}

}  // namespace tarven
