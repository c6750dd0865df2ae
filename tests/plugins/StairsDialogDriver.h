// Drives the Stairs dialog while its modal loop runs: finds it by its object
// names, so it works on the plug-in's own copy of the class as well.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>

namespace tarven::test {

struct TStairsChoice {
  int kind;      // item index of "Stairs Type", -1 for none
  int steps;     // 3..14
  int position;  // "Sleeves Height", 0..16
};

// Runs action on the Stairs dialog once it is the active modal window; gives
// up after about a minute (a loaded machine can be slow to show it), so a
// dialog that never opens fails the test.
inline void WhenStairsDialogUp(const std::function<void(QDialog*)>& action, int attempts = 3000) {
  QTimer::singleShot(20, [action, attempts] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->objectName() == QLatin1String("StairsDlg")) {
      action(static_cast<QDialog*>(modal));
    } else if (attempts > 0) {
      WhenStairsDialogUp(action, attempts - 1);
    }
  });
}

// Sets the three controls as a user would and clicks OK.
inline void ChooseStairs(QDialog* dlg, const TStairsChoice& choice) {
  dlg->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(choice.kind);
  dlg->findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(choice.steps);
  dlg->findChild<QSlider*>(QStringLiteral("TrackBar2"))->setValue(choice.position);
  dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
}

inline void AnswerStairsDialog(const TStairsChoice& choice) {
  WhenStairsDialogUp([choice](QDialog* dlg) { ChooseStairs(dlg, choice); });
}

// Closes the dialog as its close box does.
inline void CloseStairsDialog() {
  WhenStairsDialogUp([](QDialog* dlg) { dlg->reject(); });
}

}  // namespace tarven::test
