/*
 * Holds the right side's widgets and helpers. TTabControl records each placed child with its
 * design rectangle and anchor, then recomputes every geometry on each Place and resize before
 * emitting Resized. TImageView turns Qt mouse events into MouseDown, MouseMove and MouseUp
 * signals, tracking the buttons it has reported held. A release it never received is therefore
 * reported at the next press or move. The free helpers build the Tahoma font, narrow a label's
 * font until its text fits, and paint the triangle icons of the step buttons.
 */
#include "uMainWidgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

namespace tarven {

// Where Tahoma is missing a condensed face stands in: the captions were
// placed for Tahoma's narrow letters.
QFont TahomaFont(int pixelHeight) {
  // The function-local static registers the substitutes once, on the first call, before any Tahoma
  // font is built.
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")});
    return true;
  }();
  (void)substituted;
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixelHeight);
  return f;
}

TTabControl::TTabControl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  // The base line is not drawn, because paintEvent draws the whole frame. At x 2, with width minus
  // 4, the strip keeps 2 pixels free on each side.
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->move(2, 0);
}

void TTabControl::Place(QWidget* child, const QRect& designRect, TAnchor anchor) {
  // Arranging at once gives the new child its place before any resize arrives.
  placed_.push_back({child, designRect, anchor});
  Arrange();
}

void TTabControl::Arrange() {
  const int tabHeight = tabs_->sizeHint().height();
  tabs_->resize(std::max(0, width() - 4), tabHeight);
  // dx and dy are the growth over the design size. A RightBottom rectangle at 399, 580 in a 628 x
  // 720 control moves to 499, 680.
  const int dx = width() - kDesignSize.width();
  const int dy = height() - kDesignSize.height();
  for (const TPlaced& p : placed_) {
    if (p.anchor == TAnchor::RightBottom) {
      p.widget->setGeometry(p.design.translated(dx, dy));
    } else {
      // The page area starts right below the tab strip; the designed height
      // is kept there and grows with the control.
      const int top = tabHeight + 1;
      p.widget->setGeometry(QRect(p.design.left(), top, std::max(0, p.design.width() + dx),
                                  std::max(0, p.design.height() + dy)));
    }
  }
}

void TTabControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
  // Resized is emitted after Arrange, so handlers already see the children at their new places.
  emit Resized();
}

void TTabControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame opt;
  opt.initFrom(this);
  // The frame starts one pixel above the strip's bottom, so the tabs overlap its top line.
  const int top = tabs_->height() - 1;
  opt.rect = QRect(0, top, width(), height() - top);
  opt.shape = QTabBar::RoundedNorth;
  opt.tabBarSize = tabs_->size();
  opt.tabBarRect = tabs_->geometry();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &painter, this);
}

namespace {

bool IsReportedButton(Qt::MouseButton b) {
  return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // moves without a button update the readouts
  // Images usually carry no transparency; no background is erased before paintEvent draws the
  // picture over it.
  setContextMenuPolicy(Qt::PreventContextMenu);  // the right button is a gesture here
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  // Buttons still taken as held but absent from this event lost their release elsewhere. After a
  // left release lost to a popup, a right press gives held_ & ~buttons = Left, so MouseUp(Left)
  // comes before MouseDown(Right).
  LoseButtons(held_ & ~event->buttons(), event->modifiers());
  if (!IsReportedButton(event->button())) return;
  const QPoint p = event->position().toPoint();
  held_ |= event->button();
  last_ = p;
  emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

// The second press of a double click is a press like any other.
void TImageView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TImageView::mouseMoveEvent(QMouseEvent* event) {
  LoseButtons(held_ & ~event->buttons(), event->modifiers());
  const QPoint p = event->position().toPoint();
  last_ = p;
  emit MouseMove(event->modifiers(), p.x(), p.y());
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  // Releases of other buttons, such as back or forward, are dropped, matching the presses that
  // were never reported.
  if (!IsReportedButton(event->button())) return;
  const QPoint p = event->position().toPoint();
  held_ &= ~event->button();
  last_ = p;
  emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TImageView::LoseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift) {
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (!(held_ & buttons).testFlag(b)) continue;
    // The bit is cleared before emitting, so a handler that calls LoseButtons again does not
    // report the same release twice.
    held_ &= ~b;
    emit MouseUp(b, shift, last_.x(), last_.y());
  }
}

void TImageView::PictureChanged() {
  // A null picture gives a 0 x 0 view. update runs even when the size is unchanged, since the
  // pixels may have changed.
  const QSize s = Picture.isNull() ? QSize(0, 0) : Picture.size();
  if (size() != s) resize(s);
  update();
}

QSize TImageView::sizeHint() const { return Picture.isNull() ? QSize(0, 0) : Picture.size(); }

void TImageView::paintEvent(QPaintEvent* event) {
  if (Picture.isNull()) return;
  QPainter painter(this);
  // The view has the picture's size, so the exposed rectangle is both the target and the source.
  painter.drawImage(event->rect(), Picture, event->rect());
}

namespace {

// Pixels the text takes: its advance, or its ink where that reaches further.
int TextWidth(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  // The ink width covers glyphs that overhang their advance, such as italics.
  return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
}

}  // namespace

void SetFittedText(QLabel* label, const QString& text) {
  QFont font = label->font();
  // Starting from AnyStretch undoes an earlier narrowing, so a text that now fits gets the normal
  // width back.
  font.setStretch(QFont::AnyStretch);
  const int room = label->contentsRect().width();
  int width = TextWidth(font, text);
  // Narrower faces do not scale evenly: narrow step by step until it fits.
  for (int stretch = 100; width > room && room > 0 && stretch > 1;) {
    // Each pass narrows by at least 1 and stops at 1, when the text fits, or when there is no
    // room. With room 100 and width 125, the stretch goes to 100 * 100 / 125 = 80.
    stretch = std::max(1, std::min(stretch - 1, stretch * room / width));
    font.setStretch(stretch);
    width = TextWidth(font, text);
  }
  if (font != label->font()) label->setFont(font);
  label->setText(text);
}

QIcon TriangleGlyph(bool up, const QColor& color) {
  QPixmap pm(13, 13);
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(color);
  painter.setBrush(color);
  QPainterPath path;
  if (up) {
    // The half-pixel coordinates centre the one-pixel pen on pixel rows, and antialiasing is off,
    // so edges stay sharp.
    path.moveTo(6.5, 1.5);
    path.lineTo(12, 11.5);
    path.lineTo(1, 11.5);
  } else {
    path.moveTo(1, 1.5);
    path.lineTo(12, 1.5);
    path.lineTo(6.5, 11.5);
  }
  path.closeSubpath();
  painter.drawPath(path);
  painter.end();
  QIcon icon(pm);
  // The disabled icon is the same pixmap, so a disabled button keeps its colored triangle instead
  // of the style's greyed one.
  icon.addPixmap(pm, QIcon::Disabled);
  return icon;
}

}  // namespace tarven
