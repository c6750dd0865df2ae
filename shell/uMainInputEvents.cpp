// The window's key preview and wheel, the orbit of the 3-D view, and the
// binding of the image and the "Bitmap" page controls to their handlers.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>
#include <cfloat>
#include <cmath>
#include <optional>

#include "uCommand.h"
#include "uInputMarker.h"
#include "uMain.h"
#include "uMainWidgets.h"
#include "uPreview.h"
#include "uReg.h"

namespace tarven {

namespace {

// Keys the scroll box would scroll the editor image with; here they edit.
bool IsScrollKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
  }
}

// Sees every event of the application before its receiver does.
class TInputFilter : public QObject {
 public:
  explicit TInputFilter(TMainFrm* frm)
      : QObject(frm), frm_(frm), marker_([this](uint32_t mark) { MarkCameBack(mark); }) {
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
      connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Idle(); });
  }
  ~TInputFilter() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* obj, QEvent* event) override {
    if (pending_ && event->isInputEvent() && event->type() != QEvent::KeyRelease) SettlePendingRelease(event);
    switch (event->type()) {
      case QEvent::ShortcutOverride: lastRelease_ = nullptr; break;
      case QEvent::KeyPress: {
        lastRelease_ = nullptr;
        auto* key = static_cast<QKeyEvent*>(event);
        return IsScrollKey(key->key()) && InScrollBox(obj);
      }
      case QEvent::KeyRelease: KeyRelease(obj, static_cast<QKeyEvent*>(event)); break;
      case QEvent::Wheel: return Wheel(obj, static_cast<QWheelEvent*>(event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        if (obj == frm_->GLSceneViewer1 && obj != nullptr) ViewMouse(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        // A release that a popup or another control gets is no longer the image's.
        if (obj->isWidgetType() && frm_->Image != nullptr && obj != frm_->Image) {
          auto* m = static_cast<QMouseEvent*>(event);
          frm_->Image->LoseButtons(m->button(), m->modifiers());
        }
        break;
      case QEvent::WindowBlocked:
        // A modal window takes the mouse: the image gets no release any more.
        if (obj == frm_ && frm_->Image != nullptr)
          frm_->Image->LoseButtons(Qt::AllButtons, QApplication::keyboardModifiers());
        break;
      case QEvent::FocusOut:
        if (obj == frm_->SE1) SpinEditFocusOut(static_cast<QFocusEvent*>(event)->reason());
        break;
      default: break;
    }
    return false;
  }

 private:
  // A widget of this window (not a dialog or popup of it).
  bool InWindow(QObject* obj) const {
    return obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == frm_;
  }

  bool InScrollBox(QObject* obj) const {
    return obj->isWidgetType() &&
           (obj == frm_->ScrollBox1 || frm_->ScrollBox1->isAncestorOf(static_cast<QWidget*>(obj)));
  }

  void ViewMouse(QMouseEvent* m) {
    const QPoint p = m->position().toPoint();
    RunCommand(frm_, [&] {
      if (m->type() == QEvent::MouseMove)
        frm_->GLSceneViewer1MouseMove(m->buttons(), m->modifiers(), p.x(), p.y());
      else
        frm_->GLSceneViewer1MouseDown(m->button(), m->modifiers(), p.x(), p.y());
    });
  }

  // Once per release, before the focused control; a release the focused
  // control leaves alone travels on to its parents and is not taken again.
  // Releases of keys held together follow each other without a press
  // between them, and may come in at the same address: each is its own.
  //
  // A held key repeats as a release followed at once by a press of the same
  // key with the same time stamp, which Qt does not always mark as a repeat
  // (the press may come in after the loop has gone idle). So a release with
  // a time stamp is acted on only when another input event comes first, or
  // when a mark sent through the window system's event stream at idle comes
  // back before the press does.
  //
  // The window system hands every release to the window (no widget) before
  // its focused control.
  void KeyRelease(QObject* obj, QKeyEvent* key) {
    QWidget* w = InWindow(obj) && !key->isAutoRepeat() ? static_cast<QWidget*>(obj) : nullptr;  // ours
    if (w != nullptr && key == lastRelease_ && key->key() == lastKey_ && lastTarget_ != nullptr &&
        w != lastTarget_ && w->isAncestorOf(lastTarget_))
      return;
    ActOnPendingRelease();  // no press followed it
    if (w == nullptr) return;
    lastRelease_ = key;
    lastKey_ = key->key();
    lastTarget_ = w;
    if (qobject_cast<QMenuBar*>(w) != nullptr) return;  // keys walking a menu bar are the menu's
    pending_ = TRelease{key->key(), key->modifiers(), key->timestamp(), key->nativeScanCode(), 0};
    if (key->timestamp() == 0) {
      ActOnPendingRelease();  // nothing can mark it as a repeat
      return;
    }
    // A press that came in before this release is none of its repeat, even
    // with the same time stamp (a release in the millisecond of a repeat).
    marker_.WatchForPress(pending_->code, pending_->time);
  }

  // A press of the pending release's key with its time stamp: the key is
  // still held and the release was a repeat. Any other input: it was real.
  void SettlePendingRelease(const QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == pending_->key && key->timestamp() == pending_->time) {
        pending_.reset();
        return;
      }
    }
    ActOnPendingRelease();
  }

  // The loop has nothing left to do: a press sent with the pending release
  // comes in before the mark sent now comes back. Without such a stream the
  // release is acted on now.
  void Idle() {
    if (!pending_ || pending_->mark != 0) return;
    pending_->mark = marker_.Send(frm_);
    if (pending_->mark == 0) ActOnPendingRelease();
  }

  // The press, when it came in, is still on its way to its control, which
  // settles the release; otherwise there is none.
  void MarkCameBack(uint32_t mark) {
    if (!pending_ || pending_->mark != mark || marker_.PressCameIn()) return;
    ActOnPendingRelease();
  }

  void ActOnPendingRelease() {
    if (!pending_) return;
    const TRelease r = *pending_;
    pending_.reset();
    RunCommand(frm_, [&] { frm_->FormKeyUp(r.key, r.modifiers); });
  }

  // The wheel zooms whatever lies under the pointer; no control scrolls with it.
  bool Wheel(QObject* obj, QWheelEvent* wheel) {
    if (!InWindow(obj)) return false;
    QPoint angle = wheel->angleDelta();
    // The X11 platform turns the wheel sideways while Alt is held.
    if (angle.y() == 0 && wheel->modifiers().testFlag(Qt::AltModifier)) angle = angle.transposed();
    const int delta = angle.y();
    if (delta != 0) {
      const QPoint at = wheel->globalPosition().toPoint();
      RunCommand(frm_, [&] { frm_->FormMouseWheel(wheel->modifiers(), delta, at); });
    }
    return true;
  }

  // Leaving the step edit for another control of the window; not when the
  // window or the application loses the focus, nor for a menu.
  void SpinEditFocusOut(Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
      return;
    // Moving the focus while it is being moved is left until that is done.
    QMetaObject::invokeMethod(
        frm_, [f = frm_] { RunCommand(f, [f] { f->SE1Exit(); }); }, Qt::QueuedConnection);
  }

  struct TRelease {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint64 time;
    uint32_t code;  // native
    uint32_t mark;  // of the mark sent for it; 0 before
  };

  TMainFrm* frm_;
  std::optional<TRelease> pending_;  // a release not yet acted on
  TInputMarker marker_;
  const QKeyEvent* lastRelease_ = nullptr;
  int lastKey_ = 0;
  QPointer<QWidget> lastTarget_;
};

}  // namespace

void TMainFrm::ConnectInput() {
  InputFilter = new TInputFilter(this);
  connect(Image, &TImageView::MouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    RunCommand(this, [&] { ImageMouseDown(b, s, x, y); });
  });
  connect(Image, &TImageView::MouseMove, this, [this](Qt::KeyboardModifiers s, int x, int y) {
    RunCommand(this, [&] { ImageMouseMove(s, x, y); });
  });
  connect(Image, &TImageView::MouseUp, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    RunCommand(this, [&] { ImageMouseUp(b, s, x, y); });
  });
  const std::pair<QToolButton*, void (TMainFrm::*)()> buttons[6] = {
      {BitBtnXup, &TMainFrm::BitBtnXupClick}, {BitBtnXDn, &TMainFrm::BitBtnXDnClick},
      {BitBtnYUp, &TMainFrm::BitBtnYUpClick}, {BitBtnYDn, &TMainFrm::BitBtnYDnClick},
      {BitBtnZUp, &TMainFrm::BitBtnZUpClick}, {BitBtnZDn, &TMainFrm::BitBtnZDnClick},
  };
  for (const auto& [button, handler] : buttons)
    connect(button, &QToolButton::clicked, this, [this, h = handler] { RunCommand(this, [this, h] { (this->*h)(); }); });
  connect(BitBtnXYZUpdate, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { BitBtnXYZUpdateClick(); }); });
}

void TMainFrm::DisconnectInput() {
  delete InputFilter;
  InputFilter = nullptr;
}

void TMainFrm::FormMouseWheel(Qt::KeyboardModifiers, int WheelDelta, QPoint MousePos) {
  if (Panel2->mapFromGlobal(MousePos).x() > 0) {  // right of the 2-D side's left edge
    Zoom = WheelDelta > 0 ? std::min(Zoom + 1, 8) : std::max(Zoom - 1, 2);
    TabControlChange();
    return;
  }
  // A power that overflows or has no value leaves the focal length as it was.
  const double f = GLCamera1.FocalLength * std::pow(PreViewZoom, WheelDelta / 120.0);
  if (!std::isfinite(f) || std::fabs(f) > FLT_MAX) return;
  float g = static_cast<float>(f);
  if (!(g >= 50.0f)) g = 50.0f;
  if (g > 300.0f) g = 300.0f;
  GLCamera1.FocalLength = g;
  if (GLSceneViewer1 != nullptr) GLSceneViewer1->Redraw();
}

void TMainFrm::GLSceneViewer1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
  mx = X;
  my = Y;
}

void TMainFrm::GLSceneViewer1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers, int X, int Y) {
  if (!Buttons.testFlag(Qt::LeftButton)) return;
  try {
    GLCamera1.MoveAroundTarget(my - Y, mx - X);
  } catch (...) {
    return;  // a failed move keeps the camera and the last position
  }
  my = Y;
  mx = X;
  if (GLSceneViewer1 != nullptr) GLSceneViewer1->Redraw();
}

}  // namespace tarven
