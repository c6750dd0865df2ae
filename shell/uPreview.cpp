/*
 * A widget that holds the 3-D view's GL window (TPreviewSurface) in a window container kept the
 * size of the whole widget. It passes on the surface's Unavailable and frameSwapped signals and
 * makes form changes schedule redraws. Most public calls go straight to the surface. Whether
 * OpenGL works at all is tested once, with a throwaway context.
 */
#include "uPreview.h"

#include <QOpenGLContext>
#include <QResizeEvent>

#include "uPreviewSurface.h"

namespace tarven {

TPreview::TPreview(TFreeForm& form, TGLCamera& camera, QWidget* parent)
    : QWidget(parent), form_(form), camera_(camera), surface_(new TPreviewSurface(form, camera, this)) {
  // A native window of its own: the view's frames go straight to the screen
  // instead of being composed into the whole top-level window.
  container_ = QWidget::createWindowContainer(surface_, this);
  container_->setFocusPolicy(Qt::NoFocus);
  setMinimumSize(1, 1);
  connect(surface_, &TPreviewSurface::Unavailable, this, &TPreview::Unavailable);
  connect(surface_, &QOpenGLWindow::frameSwapped, this, &TPreview::frameSwapped);
  // Replaces any earlier OnChanged handler; the destructor clears it, so the form never calls back
  // into a destroyed view.
  form_.OnChanged = [this] { Redraw(); };
}

TPreview::~TPreview() {
  form_.OnChanged = nullptr;
  // The GL objects are freed while the surface, which the container owns, still exists.
  ReleaseContext();
}

bool TPreview::OpenGLAvailable() {
  // The probe context is made only on the first call; every later call returns the stored result.
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

QString TPreview::UnavailableText() {
  return QStringLiteral("OpenGL is not available: the 3-D view cannot be shown.");
}

// Values are given row by row, so world x = X, world y = Z and world z = -Y; for example, mesh (0,
// 1, 0) lands at world (0, 0, -1).
QMatrix4x4 TPreview::FrameMatrix() {
  return QMatrix4x4(1, 0, 0, 0,   //
                    0, 0, 1, 0,   //
                    0, -1, 0, 0,  //
                    0, 0, 0, 1);
}

void TPreview::Redraw() { surface_->update(); }

void TPreview::ReleaseContext() { surface_->ReleaseContext(); }

bool TPreview::isValid() const { return surface_->isValid(); }

bool TPreview::Failed() const { return surface_->Failed(); }

QString TPreview::FailureText() const { return surface_->FailureText(); }

QWindow* TPreview::Surface() const { return surface_; }

QImage TPreview::grabFramebuffer() { return surface_->Grab(); }

void TPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The container must cover the widget exactly: the surface sends the pointer's events on to this
  // widget at the same positions.
  container_->setGeometry(rect());
}

}  // namespace tarven
