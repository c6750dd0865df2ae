/*
 * Builds the fixed-size about box: an etched panel with the program icon, two name lines and a
 * link label, plus an OK button that accepts the dialog. The dialog's event filter takes clicks on
 * the link label and opens its address on a left-button release. Escape is swallowed, and the box
 * is recentred on the primary screen each time it is shown.
 */
#include "About.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "uMainWidgets.h"

namespace tarven {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Version Infomation"));
  setFont(TahomaFont(12));
  setFixedSize(288, 184);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(7, 7, 274, 140);
  // A lowered outer bevel round a raised inner one: an etched edge.
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(7, 7, 64, 64);
  ProgramIcon->setScaledContents(true);
  ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/tarven/tarven.png")));

  ProductName = new QLabel(QStringLiteral("TARVEN PRO Ver2.0.51"), Panel1);
  ProductName->move(77, 7);
  ProductName->adjustSize();
  ProductName2 = new QLabel(QStringLiteral("- Sculpted Prim Previewer -"), Panel1);
  ProductName2->move(77, 25);
  ProductName2->adjustSize();

  L1 = new QLabel(QLatin1String(kAboutLinkUrl), Panel1);
  // Where MS PGothic is missing a condensed face keeps the address as narrow.
  const QString pGothic = QStringLiteral("ＭＳ Ｐゴシック");
  // The fallback faces are registered before the font is built, so the address keeps a narrow
  // width where MS PGothic is missing.
  QFont::insertSubstitutions(pGothic, {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")});
  QFont linkFont(pGothic);
  linkFont.setPixelSize(12);
  L1->setFont(linkFont);
  QPalette pal = L1->palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  L1->setPalette(pal);
  L1->setCursor(Qt::PointingHandCursor);
  L1->adjustSize();
  // Designed at x = 64; an address too long for that stays inside the panel.
  L1->move(std::max(2, std::min(64, (Panel1->width() - L1->width()) / 2)), 122);
  L1->installEventFilter(this);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(110, 153, 69, 23);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::L1Click() { QDesktopServices::openUrl(QUrl(L1->text())); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // Only a release inside the label counts, so pressing and then dragging off the label cancels
  // the click. Returning true keeps the event from reaching the label.
  if (watched == L1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && L1->rect().contains(
          static_cast<QMouseEvent*>(event)->position().toPoint())) {
    L1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    // QDialog::keyPressEvent is skipped here, which stops the base class from rejecting the
    // dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Centred on the screen, not over the main window.
void TAboutBox::showEvent(QShowEvent* event) {
  // Without a primary screen the box keeps its current place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

}  // namespace tarven
