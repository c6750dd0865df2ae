// The Stairs plug-in's dialog: kind, number of steps and sleeve height.
#pragma once

#include <QDialog>

#include "uSculptedPrim.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tarven {

class TStairsDlg : public QDialog {
  Q_OBJECT
 public:
  // Modal over owner and centred on it; nothing is chosen at first.
  explicit TStairsDlg(QWidget* owner);

  // Shows the dialog; on OK with a kind chosen writes the stairs into CS
  // (AR := 0 and a 33 x 33 CP) and returns true. Otherwise CS is untouched.
  bool Execute(TSPCtrlState& CS);
  // Label2 := the step count followed by " steps".
  void TrackBar1Change();

  QPushButton* BitBtn1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
};

// Sizes label to its text at its place; a caption that would reach right (the
// left edge of what lies beside it) is set in a narrower face until it ends
// before it.
void FitCaption(QLabel* label, int right);

}  // namespace tarven
