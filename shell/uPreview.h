// The 3-D view: draws a TFreeForm (mesh and texture) unlit over a grey ground,
// with the axes of the frame that holds it.
#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "uCamera.h"
#include "uFreeForm.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace tarven {

class TPreview : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT
 public:
  // form and camera must outlive the view; the view sets form.OnChanged to
  // schedule a redraw and clears it when destroyed.
  TPreview(TFreeForm& form, TGLCamera& camera, QWidget* parent = nullptr);
  ~TPreview() override;

  // Whether an OpenGL context can be made at all (asked once, then kept).
  // Without one no view may be created: the window system cannot show it.
  static bool OpenGLAvailable();

  TGLCamera& Camera() const { return camera_; }

  // Frees the GL objects of the view while its context still exists; the
  // view draws only the background afterwards. Safe to call more than once.
  void ReleaseContext();

  // True once OpenGL could not start (no context, or the shaders failed).
  bool Failed() const { return failed_; }
  QString FailureText() const { return failureText_; }

  // Model matrix of the frame that holds the mesh: mesh (X, Y, Z) at world (X, Z, -Y).
  static QMatrix4x4 FrameMatrix();

 signals:
  // Emitted once when OpenGL cannot start; the owner shows message instead.
  void Unavailable(const QString& message);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void showEvent(QShowEvent* event) override;

 private:
  void Fail(const QString& message);
  void UploadMesh();
  void UploadTexture();
  void DrawAxes();
  void DrawMesh();
  void ReleaseGLObjects();
  // What a frame shows: the same key draws the same picture.
  struct TFrameKey {
    QMatrix4x4 mvp;
    QSize size;
    uint64_t meshRevision = 0;
    uint64_t textureRevision = 0;
    bool operator==(const TFrameKey&) const = default;
  };
  TFrameKey CurrentFrameKey() const;

  TFreeForm& form_;
  TGLCamera& camera_;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  QOpenGLBuffer vertexBuffer_{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indexBuffer_{QOpenGLBuffer::IndexBuffer};
  QOpenGLBuffer axisBuffer_{QOpenGLBuffer::VertexBuffer};
  std::unique_ptr<QOpenGLTexture> texture_;
  int indexCount_ = 0;
  int vertexCount_ = 0;
  uint64_t meshRevision_ = 0;
  uint64_t textureRevision_ = 0;
  // Key of the picture in the frame buffer; unset when the buffer holds none.
  std::optional<TFrameKey> drawn_;
  bool meshUploaded_ = false;
  bool textureUploaded_ = false;
  bool glReady_ = false;
  bool failed_ = false;
  QString failureText_;
};

}  // namespace tarven
