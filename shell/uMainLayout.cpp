// The main window's components, menus and placement.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "uCommand.h"
#include "uMain.h"
#include "uMainWidgets.h"
#include "uNumEdit.h"
#include "uPreview.h"

namespace tarven {

namespace {

// Highlight white, a selected item on the button face, the unused part white.
// A lone Alt key takes the keyboard into one bar only (altKeys): two bars
// taking it at once would leave one holding the keys after Escape.
QMenuBar* NewMenuBar(QWidget* parent, bool altKeys) {
  // Native menu bars are turned off because both panels carry their own bar, and a native one
  // could be taken out of its panel into a platform menu.
  auto* bar = new QMenuBar(parent);
  bar->setNativeMenuBar(false);
  bar->setFont(TahomaFont(12));
  bar->setFixedHeight(24);
  // The Alt-key rule is appended after the base rules, so a bar built with altKeys false gets it
  // in the same QMenuBar rule set.
  bar->setStyleSheet(QStringLiteral(
      "QMenuBar { spacing: 0px; background: white; }"
      "QMenuBar::item { background: transparent; border: 1px solid transparent; padding: 3px 6px; }"
      "QMenuBar::item:selected { background: white; border-color: palette(highlight); }"
      "QMenuBar::item:pressed { background: palette(button); border-color: palette(mid); }") +
                     (altKeys ? QString() : QStringLiteral("QMenuBar { menubar-altkey-navigation: 0; }")));
  return bar;
}

// A side panel with its menu bar on top; returns the column the panel's content goes into.
QVBoxLayout* NewPanel(const QString& name, QWidget*& panel, QMenuBar*& menuBar, bool altKeys) {
  // The panel and its menu bar are handed back through the reference arguments, while the returned
  // column is owned by the panel; zero margins and spacing keep the bar flush against the panel's
  // top edge.
  panel = new QWidget;
  panel->setObjectName(name);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  menuBar = NewMenuBar(panel, altKeys);
  column->addWidget(menuBar);
  return column;
}

// Both roles are set: labels paint with WindowText and line edits with Text, so this one helper
// colors the readout labels and the number edits alike.
void SetTextColor(QWidget* w, const QColor& color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, color);
  pal.setColor(QPalette::Text, color);
  w->setPalette(pal);
}

QToolButton* NewStepButton(QWidget* parent, bool up, const QColor& color, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setIcon(TriangleGlyph(up, color));
  b->setIconSize(QSize(13, 13));
  // Without focus, a click on a step button leaves keyboard focus where it was, usually on the
  // scroll box.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// Only the Panel2 menu bar takes the lone Alt key. Both bars exist before CreateMenus runs at the
// end.
void TMainFrm::CreateComponents() {
  setWindowTitle(QStringLiteral("TARVEN PRO-Scrupted Prim Editor-"));
  setFont(TahomaFont(11));

  // The 3-D side.
  QVBoxLayout* left = NewPanel(QStringLiteral("Panel1"), Panel1, ActionMainMenuBar1, false);
  // GLMessage is the stack's first page, so it is current until a preview is added and made
  // current.
  ViewStack = new QStackedWidget(Panel1);
  GLMessage = new QLabel(ViewStack);
  GLMessage->setAlignment(Qt::AlignCenter);
  GLMessage->setWordWrap(true);
  GLMessage->setMargin(16);
  ViewStack->addWidget(GLMessage);
  left->addWidget(ViewStack, 1);
  if (TPreview::OpenGLAvailable()) {
    GLSceneViewer1 = new TPreview(GLFreeForm1, GLCamera1, ViewStack);
    GLSceneViewer1->setObjectName(QStringLiteral("GLSceneViewer1"));
    ViewStack->addWidget(GLSceneViewer1);
    ViewStack->setCurrentWidget(GLSceneViewer1);
    // Queued, so ShowViewMessage runs from the event loop after the preview's emitting code has
    // returned, not in the middle of it.
    connect(GLSceneViewer1, &TPreview::Unavailable, this, &TMainFrm::ShowViewMessage,
            Qt::QueuedConnection);
  } else {
    ShowViewMessage(TPreview::UnavailableText());
  }

  // The 2-D side.
  QVBoxLayout* right = NewPanel(QStringLiteral("Panel2"), Panel2, ActionMainMenuBar2, true);
  TabControl = new TTabControl(Panel2);
  right->addWidget(TabControl, 1);

  ScrollBox1 = new QScrollArea(TabControl);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  // Not resizable, so Image keeps the picture's own size, which PictureChanged gives it, and the
  // scroll bars appear when the picture is larger than the box.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->setFocusPolicy(Qt::StrongFocus);
  Image = new TImageView;
  ScrollBox1->setWidget(Image);
  // As a Client child, its left edge stays at 4, but its top is set just below the tab strip. Its
  // size grows with the control: at 628 x 720, dx = dy = 100, giving 620 x 624.
  TabControl->Place(ScrollBox1, QRect(4, 6, 520, 524), TTabControl::TAnchor::Client);
  // This runs after TabControl exists, because every Bitmap-page control is placed on it.
  CreateBitmapPageControls();

  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Panel2);
  // Panel1 keeps its 441 pixels when the window resizes, and Panel2 takes the rest; the 3
  // subtracted is the handle width.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({441, kClientWidth - 441 - 3});
  setCentralWidget(Splitter1);

  // Status bar: 120, 200 and the rest.
  QStatusBar* bar = statusBar();
  bar->setFixedHeight(19);
  // Width 0 marks the last panel. It gets no fixed width and a stretch of 1, so it fills what the
  // 120 and 200 pixel panels leave.
  const int widths[3] = {120, 200, 0};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(bar);
    label->setTextFormat(Qt::PlainText);  // file names as they are spelt, never as markup
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    if (widths[i] > 0) label->setFixedWidth(widths[i]);
    bar->addWidget(label, widths[i] > 0 ? 0 : 1);
    StatusPanels[i] = label;
  }

  // Tab switches and tab control resizes reach their handlers only through RunCommand.
  connect(TabControl->Tabs(), &QTabBar::currentChanged, this,
          [this] { RunCommand(this, [this] { TabControlChange(); }); });
  connect(TabControl, &TTabControl::Resized, this,
          [this] { RunCommand(this, [this] { TabControlResize(); }); });
  CreateMenus();
}

void TMainFrm::CreateBitmapPageControls() {
  const QColor red(255, 0, 0), lime(0, 255, 0), blue(0, 0, 255);
  const QColor darkRed(153, 0, 0), darkGreen(0, 153, 0), darkBlue(0, 0, 153);
  using A = TTabControl::TAnchor;

  // width 0: the width of the text.
  auto label = [this](const QString& text, const QColor& color, QPoint at, int width = 0) {
    auto* l = new QLabel(text, TabControl);
    SetTextColor(l, color);
    // adjustSize runs before placing, so l->width() is the text's own width when no width is
    // given.
    l->adjustSize();
    TabControl->Place(l, QRect(at, QSize(width > 0 ? width : l->width(), l->height())), A::RightBottom);
    return l;
  };
  // Each readout reaches to the next one's left edge, the last to the frame.
  LBX = label(QStringLiteral("000"), red, {446, 550}, 472 - 446);
  LBY = label(QStringLiteral("000"), lime, {472, 550}, 497 - 472);
  // With the design width 528, LBZ is 528 - 2 - 497 = 29 pixels wide, ending 2 pixels short of the
  // right edge.
  LBZ = label(QStringLiteral("000"), blue, {497, 550}, TTabControl::kDesignSize.width() - 2 - 497);
  LBS = label(QStringLiteral("Step size"), palette().color(QPalette::WindowText), {349, 583});

  SE1 = new QSpinBox(TabControl);
  // NudgeByStep multiplies each button's direction by this value, so one click moves the selection
  // by 1 to 255 units.
  SE1->setRange(1, 255);
  SE1->setValue(1);
  SE1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  TabControl->Place(SE1, QRect(399, 580, 38, 22), A::RightBottom);

  struct TBtn {
    QToolButton** field;
    bool up;
    QColor color;
    QPoint at;
    const char* name;
  };
  // Up buttons form the top row at y 565 and down buttons the row at y 589, in the same x, y, z
  // column order as the readouts above them.
  const TBtn buttons[6] = {
      {&BitBtnXup, true, red, {443, 565}, "BitBtnXup"},
      {&BitBtnYUp, true, lime, {468, 565}, "BitBtnYUp"},
      {&BitBtnZUp, true, blue, {494, 565}, "BitBtnZUp"},
      {&BitBtnXDn, false, darkRed, {443, 589}, "BitBtnXDn"},
      {&BitBtnYDn, false, darkGreen, {468, 589}, "BitBtnYDn"},
      {&BitBtnZDn, false, darkBlue, {494, 589}, "BitBtnZDn"},
  };
  for (const TBtn& b : buttons) {
    *b.field = NewStepButton(TabControl, b.up, b.color, b.name);
    TabControl->Place(*b.field, QRect(b.at, QSize(25, 25)), A::RightBottom);
  }

  auto numEdit = [this](const QColor& color, QPoint at) {
    auto* e = new TNumEdit(TabControl);  // right-aligned, digits only
    e->setText(QStringLiteral("000"));
    SetTextColor(e, color);
    TabControl->Place(e, QRect(at, QSize(33, 21)), A::RightBottom);
    return e;
  };
  NEX = numEdit(red, {172, 591});
  NEY = numEdit(lime, {211, 591});
  NEZ = numEdit(blue, {250, 591});

  BitBtnXYZUpdate = new QPushButton(QStringLiteral("Update"), TabControl);
  TabControl->Place(BitBtnXYZUpdate, QRect(289, 589, 49, 25), A::RightBottom);
}

void TMainFrm::CenterOnScreen() {
  // Resizing comes first, so size() below is the designed client size even when the screen lookup
  // fails.
  resize(kClientWidth, kClientHeight);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect avail = screen->availableGeometry();
  QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), avail);
  // On a screen smaller than the window keep its title bar reachable.
  r.moveTopLeft(QPoint(std::max(r.left(), avail.left()), std::max(r.top(), avail.top())));
  move(r.topLeft());
}

}  // namespace tarven
