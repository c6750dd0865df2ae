// Widgets of the main window's right side: the tab control whose children
// keep their places relative to its edges, and the view of the editor image.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class QLabel;
class QTabBar;

namespace tarven {

// A tab strip over a page area. Children are placed in the control's own
// coordinates as designed for kDesignSize and follow its resizes by anchors.
class TTabControl : public QWidget {
  Q_OBJECT
 public:
  static constexpr QSize kDesignSize{528, 620};

  enum class TAnchor {
    RightBottom,  // keeps its distances to the right and bottom edges
    Client,       // left edge, width and height as designed, right below the
                  // tab strip; width and height grow with the control
  };

  explicit TTabControl(QWidget* parent = nullptr);

  QTabBar* Tabs() const { return tabs_; }
  // Places child (a child of this control) at designRect and keeps it anchored.
  void Place(QWidget* child, const QRect& designRect, TAnchor anchor);

 signals:
  void Resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct TPlaced {
    QWidget* widget;
    QRect design;
    TAnchor anchor;
  };
  void Arrange();

  QTabBar* tabs_;
  std::vector<TPlaced> placed_;
};

// Shows the editor image at its own size; the page drawers paint Picture.
// Reports presses and releases of the left, right and middle buttons and
// every pointer move, with or without a button held, in image pixels. While
// a button is held the view keeps the mouse, so positions may lie outside.
// A held button whose release the view cannot get any more (a popup or a
// modal window took the mouse) is reported released at the last position.
class TImageView : public QWidget {
  Q_OBJECT
 public:
  explicit TImageView(QWidget* parent = nullptr);

  QImage Picture;
  // Takes the size of Picture and repaints.
  void PictureChanged();
  QSize sizeHint() const override;
  // Reports the release of those of `buttons` that were pressed here and are
  // still taken as held, at the last position reported.
  void LoseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift);

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::MouseButtons held_;  // pressed here, release not reported yet
  QPoint last_;            // the last position reported
};

// "Tahoma" at pixelHeight; where Tahoma is missing a condensed face stands in.
QFont TahomaFont(int pixelHeight);

// Sets label's text whole within the label's width: a text wider than that
// is shown in a narrower font.
void SetFittedText(QLabel* label, const QString& text);

// A 13 x 13 glyph of a triangle pointing up or down in color.
QIcon TriangleGlyph(bool up, const QColor& color);

}  // namespace tarven
