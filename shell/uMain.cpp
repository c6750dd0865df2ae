// Start-up, shutdown, the page switch and the routines that commands end with.
#include "uMain.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <memory>

#include "uCommand.h"
#include "uMainWidgets.h"
#include "uMesh.h"
#include "uPointGrid.h"
#include "uPreview.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedTarven.h"
#include "uSculptedZelk.h"

namespace tarven {

// The destructor clears this pointer only while it still points to that window.
TMainFrm* MainFrm = nullptr;

namespace {

const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kBlue(0, 0, 255);

void SetLabelColor(QLabel* label, const QColor& color) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
}

}  // namespace

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
  // FormCreate runs last because its steps use the tab bar, the view level actions, the status
  // panels and the GL widgets made by CreateComponents.
  CreateComponents();
  CreateFileDialogs();
  ConnectInput();
  CenterOnScreen();
  FormCreate();
}

TMainFrm::~TMainFrm() {
  DisconnectInput();
  FormDestroy();
  // The view refers to GLFreeForm1, which goes before the child widgets do.
  delete GLSceneViewer1;
  GLSceneViewer1 = nullptr;
  if (MainFrm == this) MainFrm = nullptr;
}

// Each step runs on its own: a step that fails is reported and the later
// steps still run, so the window opens usable.
void TMainFrm::FormCreate() {
  CanCp = false;
  // A page of -1 makes DrawPage do nothing until TabControlChange reads the selected tab.
  page = -1;
  mode = mNone;
  // If the settings fail to load, SettingsLoaded stays false, and FormDestroy then does not save
  // over them.
  SettingsLoaded = RunCommand(this, [] { LoadSettings(); });
  RunCommand(this, [this] {
    ToolsTab = QStringList{QStringLiteral("TARVEN"), QStringLiteral("MIRVOSTAN"),
                           QStringLiteral("Bitmap"), QStringLiteral("ZELK")};
    // Adding tabs is not a page switch; the first tab ends up selected.
    const QSignalBlocker block(TabControl->Tabs());
    for (const QString& name : ToolsTab) TabControl->Tabs()->addTab(name);
    TabControl->Tabs()->setCurrentIndex(0);
  });
  RunCommand(this, [this] {
    BitmapTarven = QImage();
    BitmapMirvostan = QImage();
    BitmapZelk = QImage();
  });
  RunCommand(this, [this] {
    // Any view level other than 1, 2 or 4 is reset to 1; for example, 3 becomes 1.
    switch (ViewLevel) {
      case 2: ViewLevel02->setChecked(true); break;
      case 4: ViewLevel04->setChecked(true); break;
      case 1: ViewLevel01->setChecked(true); break;
      default:
        ViewLevel = 1;
        ViewLevel01->setChecked(true);
        break;
    }
  });
  RunCommand(this, [this] { NewShape(0); });
  RunCommand(this, [this] { ResetTexture(); });
  // This step needs CS, so it must follow NewShape.
  RunCommand(this, [this] { UBufInit(UBuf, CS); });
  RunCommand(this, [this] { TabControlChange(); });
  if (MaximizedWindow) setWindowState(windowState() | Qt::WindowMaximized);
  RunCommand(this, [this] { LoadPlugins(); });
}

// One guarded sequence: a step that fails is reported and skips the rest.
void TMainFrm::FormDestroy() {
  RunCommand(this, [this] {
    if (GLSceneViewer1 != nullptr) GLSceneViewer1->ReleaseContext();
    ToolsTab.clear();
    BitmapTarven = QImage();
    BitmapMirvostan = QImage();
    BitmapZelk = QImage();
    // A settings file refused at start-up was reported then and is left as it is.
    if (SettingsLoaded) SaveSettings(windowState().testFlag(Qt::WindowMaximized));
  });
  // UnloadPlugins sits outside the guarded sequence, so plug-ins are unloaded even when an earlier
  // step throws.
  UnloadPlugins();
}

void TMainFrm::DrawPage() {
  // Page numbers follow the order of ToolsTab: 0 TARVEN, 1 MIRVOSTAN, 2 Bitmap (the point grid), 3
  // ZELK.
  switch (page) {
    case 0: TarvenDraw(CS, Image->Picture, BitmapTarven); break;
    case 2: DrawPointGrid(CS, Image->Picture); break;
    case 1: MirvostanDraw(CS, Image->Picture, BitmapMirvostan); break;
    case 3: ZelkDraw(CS, Image->Picture, BitmapZelk); break;
    default: return;
  }
  Image->PictureChanged();
}

void TMainFrm::ShowPageControls() {
  const bool bitmapPage = page == 2;
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnXup, BitBtnXDn, BitBtnYUp, BitBtnYDn,
                                                     BitBtnZUp, BitBtnZDn, SE1, LBS, LBX})
    w->setVisible(bitmapPage);
  // The profile pages read out the pointer's position in LBY and LBZ.
  const bool readouts = page >= 0 && page <= 3;
  LBY->setVisible(readouts);
  LBZ->setVisible(readouts);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnXYZUpdate, NEX, NEY, NEZ}) w->hide();
}

void TMainFrm::TabControlChange() {
  QTabBar* tabs = TabControl->Tabs();
  if (tabs->count() > 0) {
    // A tab text that is not in ToolsTab, or no current tab at all, gives page -1. Then nothing is
    // drawn and the page's controls and readouts are hidden.
    page = static_cast<int>(ToolsTab.indexOf(tabs->tabText(tabs->currentIndex())));
    DrawPage();
    switch (page) {
      case 0:
      case 3:
        SetLabelColor(LBY, kRed);
        SetLabelColor(LBZ, kBlue);
        break;
      case 1:
        SetLabelColor(LBY, kRed);
        SetLabelColor(LBZ, kLime);
        break;
      case 2:
        SetLabelColor(LBX, kRed);
        SetLabelColor(LBY, kLime);
        SetLabelColor(LBZ, kBlue);
        UpdatePointEdits();
        break;
      default: break;
    }
    ShowPageControls();
  }
  // This runs even when there are no tabs, so the scroll box always starts at its top left.
  ScrollBox1->horizontalScrollBar()->setValue(0);
  ScrollBox1->verticalScrollBar()->setValue(0);
  // Focus is moved only while the window is shown.
  if (isVisible()) ScrollBox1->setFocus();
}

void TMainFrm::TabControlResize() { TabControlChange(); }

void TMainFrm::ShowAspectRatio() {
  static const char* const kTexts[7] = {"32x32", "64x16", "128x8", "256x4", "16x64", "8x128", "4x256"};
  // The text is indexed by CS.AR; for example, AR 2 shows "Aspect Ratio:128x8". An AR outside 0..6
  // leaves panel 0 as it was.
  if (CS.AR < 0 || CS.AR > 6) return;
  SetStatusText(0, QStringLiteral("Aspect Ratio:") + QLatin1String(kTexts[CS.AR]));
}

void TMainFrm::NewShape(int32_t ar) {
  NewCtrlState(CS, ar);
  RefreshMesh(CS, GLFreeForm1);
  SetStatusText(1, QStringLiteral("Sculped Prim:Initial Data"));
  ShowAspectRatio();
}

void TMainFrm::RefreshAfterEdit() {
  DrawPage();
  RefreshMesh(CS, GLFreeForm1);
  // The edited state is pushed onto UBuf after the page and the mesh have been refreshed.
  UBufPush(UBuf, CS);
}

bool TMainFrm::ChangeModelOrKeep(const std::function<bool()>& change) {
  // A copy of the whole state is taken before the change runs.
  const auto before = std::make_unique<TSPCtrlState>(CS);
  bool ok = false;
  try {
    ok = change();
  } catch (...) {
    // The change may have called ApplyAspectRatio (the stairs dialog calls it with 0), so
    // restoring CS alone would not be enough. The exception is then rethrown so that RunCommand
    // reports it.
    CS = *before;
    ApplyAspectRatio(CS.AR);
    throw;
  }
  if (!ok) {
    CS = *before;
    ApplyAspectRatio(CS.AR);
  }
  return ok;
}

void TMainFrm::ResetTexture() {
  SetGridTexture(GLFreeForm1, 0, 1);
  SetStatusText(2, QStringLiteral("Texture:Initial Data"));
}

QString TMainFrm::StatusText(int panel) const {
  // Only panels 0..2 exist. Any other index reads as an empty string, and SetStatusText ignores
  // it.
  return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

void TMainFrm::SetStatusText(int panel, const QString& text) {
  if (panel >= 0 && panel < 3) StatusPanels[panel]->setText(text);
}

void TMainFrm::ShowViewMessage(const QString& message) {
  GLMessage->setText(message);
  // The message replaces whatever page ViewStack was showing and stays until another widget is
  // made current.
  ViewStack->setCurrentWidget(GLMessage);
}

}  // namespace tarven
