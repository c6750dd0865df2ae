// The 3-D view: a widget holding the GL window that draws the mesh. Pointer
// events over the view arrive at this widget, as at any other.
#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QString>
#include <QWidget>

#include "uCamera.h"
#include "uFreeForm.h"

namespace tarven {

class TPreviewSurface;

class TPreview : public QWidget {
  Q_OBJECT
 public:
  // form and camera must outlive the view; the view sets form.OnChanged to
  // schedule a redraw and clears it when destroyed.
  TPreview(TFreeForm& form, TGLCamera& camera, QWidget* parent = nullptr);
  ~TPreview() override;

  // Whether an OpenGL context can be made at all (asked once, then kept).
  // Without one no view may be created: the window system cannot show it.
  static bool OpenGLAvailable();
  // What the window shows in the view's place when OpenGL cannot start.
  static QString UnavailableText();

  TGLCamera& Camera() const { return camera_; }

  // Schedules a new frame.
  void Redraw();

  // Frees the GL objects of the view while its context still exists; the
  // view draws only the background afterwards. Safe to call more than once.
  void ReleaseContext();

  // True once the GL context exists.
  bool isValid() const;
  // True once OpenGL could not start (no context, or the shaders failed).
  bool Failed() const;
  QString FailureText() const;

  // The picture the view shows; null before its context exists.
  QImage grabFramebuffer();

  // The GL window inside the view; the window system sends it the pointer's events.
  QWindow* Surface() const;

  // Model matrix of the frame that holds the mesh: mesh (X, Y, Z) at world (X, Z, -Y).
  static QMatrix4x4 FrameMatrix();

 signals:
  // Emitted once when OpenGL cannot start; the owner shows message instead.
  void Unavailable(const QString& message);
  // A frame has been shown.
  void frameSwapped();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TFreeForm& form_;
  TGLCamera& camera_;
  TPreviewSurface* surface_;  // owned by container_
  QWidget* container_;
};

}  // namespace tarven
