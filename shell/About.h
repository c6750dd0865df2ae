// The about box, created once at program start: product name, version and a
// link to a web page about sculpted prims.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace tarven {

// The address behind the about box's link, shown as its caption.
inline constexpr const char* kAboutLinkUrl = "https://wiki.secondlife.com/wiki/Sculpted_Prims";

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Opens the caption of L1 with the user's browser; a failure is ignored.
  void L1Click();

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* ProductName2;
  QLabel* L1;
  QPushButton* OKButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Without a cancel button Escape does not close the box.
  void keyPressEvent(QKeyEvent* event) override;
};

// The program's one about box (null outside the program's run).
extern TAboutBox* AboutBox;

}  // namespace tarven
