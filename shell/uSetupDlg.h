// The setup dialog, created once at program start.
#pragma once

#include <QDialog>

namespace tarven {

class TSetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSetupDlg(QWidget* parent = nullptr);
};

// The program's one setup dialog (null outside the program's run).
extern TSetupDlg* SetupDlg;

}  // namespace tarven
