// The setup dialog, created once at program start: the degrees of one Rotate
// and one TWist step, the pixel size of a saved sculpt map and whether a
// saved map is fully transparent.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarven {

class TSetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSetupDlg(QWidget* parent = nullptr);

  // Shows RotateDegree, TwistDegree (each appended to its list when it is not
  // an item), TgaSize and SculptTransparent, modally; only OK writes them
  // back (30 and 60 for an item that is not a number).
  void Execute();

  QLabel* Label1;
  QComboBox* ComboBox1;  // rotation degrees
  QLabel* Label2;
  QComboBox* ComboBox2;  // twist degrees
  QLabel* Label3;
  QComboBox* ComboBox3;  // TGA save size
  QCheckBox* CheckBox1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
};

// The program's one setup dialog (null outside the program's run).
extern TSetupDlg* SetupDlg;

}  // namespace tarven
