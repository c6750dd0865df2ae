// The GL window of the 3-D view: draws a TFreeForm (mesh and texture) unlit
// over a grey ground, with the axes of the frame that holds it. It lives in
// TPreview, which takes its pointer events.
#pragma once

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "uCamera.h"
#include "uFreeForm.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace tarven {

class TPreviewSurface : public QOpenGLWindow, protected QOpenGLFunctions {
  Q_OBJECT
 public:
  // Pointer events go on to host; form and camera must outlive the surface.
  TPreviewSurface(TFreeForm& form, TGLCamera& camera, QObject* host);
  ~TPreviewSurface() override;

  // Frees the GL objects while the context still exists; afterwards only
  // the background is drawn. Safe to call more than once.
  void ReleaseContext();

  bool Failed() const { return failed_; }
  QString FailureText() const { return failureText_; }

  // The picture the next frame shows, read back from the GL; null without a context.
  QImage Grab();

 signals:
  // Emitted once when OpenGL cannot start.
  void Unavailable(const QString& message);

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void initializeGL() override;
  void paintGL() override;

 private:
  void Fail(const QString& message);
  void DrawFrame();
  void UploadMesh();
  void UploadTexture();
  void DrawAxes();
  void DrawMesh();
  void ReleaseGLObjects();

  TFreeForm& form_;
  TGLCamera& camera_;
  QObject* host_;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  QOpenGLBuffer vertexBuffer_{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indexBuffer_{QOpenGLBuffer::IndexBuffer};
  QOpenGLBuffer axisBuffer_{QOpenGLBuffer::VertexBuffer};
  std::unique_ptr<QOpenGLTexture> texture_;
  int indexCount_ = 0;
  int vertexCount_ = 0;
  uint64_t meshRevision_ = 0;
  uint64_t textureRevision_ = 0;
  bool meshUploaded_ = false;
  bool textureUploaded_ = false;
  bool functionsReady_ = false;  // the GL functions are resolved
  bool glReady_ = false;
  bool failed_ = false;
  QString failureText_;
};

}  // namespace tarven
