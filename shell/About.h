// The about box, created once at program start.
#pragma once

#include <QDialog>

namespace tarven {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

// The program's one about box (null outside the program's run).
extern TAboutBox* AboutBox;

}  // namespace tarven
