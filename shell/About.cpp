#include "About.h"

namespace tarven {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Version Infomation"));
}

}  // namespace tarven
