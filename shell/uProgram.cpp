/*
 * Sets up the process and the application, then runs the program. A local pointer owns the main
 * window, which is also reachable through the MainFrm global. The about box and the setup dialog
 * are created with the main window as their parent.
 */
#include "uProgram.h"

#include <QApplication>
#include <QIcon>
#include <memory>

#include "About.h"
#include "uMain.h"
#include "uObjFile.h"
#include "uSaveFile.h"
#include "uSetupDlg.h"

namespace tarven {

void InitProcess() { IgnoreFileSizeSignal(); }

void InitApplication() {
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QApplication::setOrganizationName(QStringLiteral("VEXAM PROJECT"));
  QApplication::setApplicationVersion(QStringLiteral("2.0.51.1516"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarven/tarven.png")));
}

int RunProgram() {
  InitPrimFormatSettings();  // before the window: every text number goes through it
  std::unique_ptr<TMainFrm> main(new TMainFrm);
  MainFrm = main.get();
  AboutBox = new TAboutBox(MainFrm);
  SetupDlg = new TSetupDlg(MainFrm);
  MainFrm->show();
  const int code = QApplication::exec();
  // The dialog globals are cleared before the main window is destroyed; the setup dialog's parent
  // is the main window, so it is destroyed with it.
  AboutBox = nullptr;
  SetupDlg = nullptr;
  main.reset();
  return code;
}

}  // namespace tarven
