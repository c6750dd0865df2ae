#include "uPreviewSurface.h"

#include "uPreview.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QOpenGLContext>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QSurfaceFormat>
#include <algorithm>
#include <memory>
#include <vector>

namespace tarven {

namespace {

// Written for GLSL 1.10 / ES 1.00: Qt defines the precision words away on desktop GL.
const char* const kVertexShader = R"(
attribute highp vec3 a_position;
attribute highp vec2 a_texcoord;
uniform highp mat4 u_mvp;
varying highp vec2 v_texcoord;
void main() {
  v_texcoord = a_texcoord;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Texture replaces the colour, no lighting; fully transparent texels are dropped
// so that they leave the depth buffer alone.
const char* const kFragmentShader = R"(
uniform sampler2D u_texture;
uniform bool u_textured;
uniform mediump vec4 u_color;
varying mediump vec2 v_texcoord;
void main() {
  mediump vec4 c = u_textured ? texture2D(u_texture, v_texcoord) : u_color;
  if (c.a <= 0.0) discard;
  gl_FragColor = c;
}
)";

constexpr float kAxisLength = 100.0f;  // reaches past the far plane
constexpr int kAxisVertices = 12;      // three axes, two halves each

// Each axis: the negative half in the dark colour, then the positive half.
const float kAxisPoints[kAxisVertices][3] = {
    {0, 0, 0}, {-kAxisLength, 0, 0}, {0, 0, 0}, {kAxisLength, 0, 0},
    {0, 0, 0}, {0, -kAxisLength, 0}, {0, 0, 0}, {0, kAxisLength, 0},
    {0, 0, 0}, {0, 0, -kAxisLength}, {0, 0, 0}, {0, 0, kAxisLength},
};
const QVector4D kAxisColors[6] = {
    {0.5f, 0, 0, 1}, {1, 0, 0, 1}, {0, 0.5f, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.5f, 1}, {0, 0, 1, 1},
};

// The next mipmap level of an RGBA8888 image: each pixel the mean of a 2 x 2
// block (a dimension already 1 stays 1). A software GL builds mipmaps far
// slower than this loop.
QImage HalveRGBA(const QImage& src) {
  const int w = std::max(1, src.width() / 2), h = std::max(1, src.height() / 2);
  QImage dst(w, h, QImage::Format_RGBA8888);
  const int sx1 = src.width() > 1 ? 1 : 0;
  const int sy1 = src.height() > 1 ? 1 : 0;
  for (int y = 0; y < h; ++y) {
    const uchar* r0 = src.constScanLine(std::min(2 * y, src.height() - 1));
    const uchar* r1 = src.constScanLine(std::min(2 * y + sy1, src.height() - 1));
    uchar* out = dst.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const int a = 4 * std::min(2 * x, src.width() - 1);
      const int b = 4 * std::min(2 * x + sx1, src.width() - 1);
      for (int c = 0; c < 4; ++c)
        out[4 * x + c] = static_cast<uchar>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
  return dst;
}

}  // namespace

TPreviewSurface::TPreviewSurface(TFreeForm& form, TGLCamera& camera, QObject* host)
    : form_(form), camera_(camera), host_(host) {
  QSurfaceFormat fmt = format();
  fmt.setDepthBufferSize(24);
  setFormat(fmt);
  // The keyboard stays with the window's controls.
  setFlag(Qt::WindowDoesNotAcceptFocus);
}

TPreviewSurface::~TPreviewSurface() {
  ReleaseContext();
  if (QOpenGLContext* ctx = context()) disconnect(ctx, nullptr, this, nullptr);
}

void TPreviewSurface::Fail(const QString& message) {
  if (failed_) return;
  failed_ = true;
  failureText_ = message;
  emit Unavailable(message);
}

bool TPreviewSurface::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      // The view's widget takes the pointer's events, at the same positions:
      // the surface covers it exactly.
      if (host_ != nullptr) {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(host_, copy.get());
        return true;
      }
      break;
    default: break;
  }
  return QOpenGLWindow::event(event);
}

void TPreviewSurface::exposeEvent(QExposeEvent* event) {
  QOpenGLWindow::exposeEvent(event);
  // An exposed surface paints at once; one without a context could not.
  if (isExposed() && !isValid())
    Fail(TPreview::UnavailableText());
}

void TPreviewSurface::initializeGL() {
  QOpenGLContext* ctx = context();
  if (ctx == nullptr || !ctx->isValid()) {
    Fail(TPreview::UnavailableText());
    return;
  }
  connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, &TPreviewSurface::ReleaseContext,
          Qt::DirectConnection);
  initializeOpenGLFunctions();
  functionsReady_ = true;

  program_ = std::make_unique<QOpenGLShaderProgram>();
  const bool ok = program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
                  program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) &&
                  (program_->bindAttributeLocation("a_position", 0),
                   program_->bindAttributeLocation("a_texcoord", 1), program_->link());
  if (!ok) {
    const QString log = program_->log().trimmed();
    program_.reset();
    Fail(QStringLiteral("The 3-D view's shaders could not be built: %1").arg(log));
    return;
  }
  vertexBuffer_.create();
  indexBuffer_.create();
  axisBuffer_.create();
  // Positions, then unused texture coordinates: the axes feed the shader as
  // the mesh does, so that a software GL builds one pipeline for both.
  const float kNoTexCoords[kAxisVertices][2] = {};
  axisBuffer_.bind();
  axisBuffer_.allocate(static_cast<int>(sizeof kAxisPoints + sizeof kNoTexCoords));
  axisBuffer_.write(0, kAxisPoints, static_cast<int>(sizeof kAxisPoints));
  axisBuffer_.write(static_cast<int>(sizeof kAxisPoints), kNoTexCoords, static_cast<int>(sizeof kNoTexCoords));
  axisBuffer_.release();
  meshUploaded_ = false;
  textureUploaded_ = false;
  glReady_ = true;
}

void TPreviewSurface::ReleaseContext() {
  if (!glReady_) return;
  if (context() != nullptr && context()->isValid()) {
    makeCurrent();
    ReleaseGLObjects();
    doneCurrent();
  } else {
    ReleaseGLObjects();
  }
}

void TPreviewSurface::ReleaseGLObjects() {
  texture_.reset();
  vertexBuffer_.destroy();
  indexBuffer_.destroy();
  axisBuffer_.destroy();
  program_.reset();
  indexCount_ = 0;
  vertexCount_ = 0;
  glReady_ = false;
}

void TPreviewSurface::UploadMesh() {
  meshRevision_ = form_.MeshRevision;
  meshUploaded_ = true;
  indexCount_ = 0;
  vertexCount_ = 0;
  const size_t n = form_.Vertices.size();
  // A mesh whose lists disagree, or whose indices leave the vertex list, is
  // not drawn: the GL would read past the buffers.
  if (n == 0 || form_.TexCoords.size() != n || form_.Indices.size() % 3 != 0 ||
      n > static_cast<size_t>(INT32_MAX / 20) ||
      form_.Indices.size() > static_cast<size_t>(INT32_MAX / 4))
    return;
  if (std::any_of(form_.Indices.begin(), form_.Indices.end(), [n](uint32_t i) { return i >= n; }))
    return;

  const int posBytes = static_cast<int>(n * sizeof(TVector3f));
  const int texBytes = static_cast<int>(n * sizeof(TTexCoord));
  vertexBuffer_.bind();
  vertexBuffer_.allocate(posBytes + texBytes);
  vertexBuffer_.write(0, form_.Vertices.data(), posBytes);
  vertexBuffer_.write(posBytes, form_.TexCoords.data(), texBytes);
  vertexBuffer_.release();
  indexBuffer_.bind();
  indexBuffer_.allocate(form_.Indices.data(), static_cast<int>(form_.Indices.size() * 4));
  indexBuffer_.release();
  vertexCount_ = static_cast<int>(n);
  indexCount_ = static_cast<int>(form_.Indices.size());
}

void TPreviewSurface::UploadTexture() {
  textureRevision_ = form_.TextureRevision;
  textureUploaded_ = true;
  texture_.reset();
  if (form_.Texture.isNull()) return;

  QImage img = form_.Texture.convertToFormat(QImage::Format_RGBA8888);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0 && (img.width() > maxSize || img.height() > maxSize))
    img = img.scaled(std::min(img.width(), maxSize), std::min(img.height(), maxSize),
                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  auto tex = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
  tex->setAutoMipMapGenerationEnabled(false);
  tex->setSize(img.width(), img.height());
  tex->setFormat(QOpenGLTexture::RGBA8_UNorm);
  tex->setMipLevels(tex->maximumMipLevels());
  tex->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
  if (!tex->isStorageAllocated()) return;
  QOpenGLPixelTransferOptions opts;
  opts.setAlignment(4);
  // Row 0 of the image is the bottom row, as the GL counts them.
  tex->setData(0, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, img.constBits(), &opts);
  QImage level = img;
  for (int i = 1; i < tex->mipLevels(); ++i) {
    level = HalveRGBA(level);
    tex->setData(i, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, level.constBits(), &opts);
  }
  tex->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
  tex->setWrapMode(QOpenGLTexture::Repeat);
  texture_ = std::move(tex);
}

void TPreviewSurface::paintGL() { DrawFrame(); }

void TPreviewSurface::DrawFrame() {
  if (!functionsReady_) return;  // no context was made: nothing can be drawn
  glClearColor(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!glReady_ || !program_) return;

  if (!meshUploaded_ || meshRevision_ != form_.MeshRevision) UploadMesh();
  if (!textureUploaded_ || textureRevision_ != form_.TextureRevision) UploadTexture();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);

  program_->bind();
  program_->setUniformValue(
      "u_mvp", camera_.ProjectionMatrix(width(), height()) * camera_.ViewMatrix() * TPreview::FrameMatrix());
  program_->setUniformValue("u_texture", 0);
  // Bound for the axes too: they then draw in the same state as the mesh.
  if (texture_) {
    glActiveTexture(GL_TEXTURE0);
    texture_->bind(0);
  }
  // The frame's axes first, so that the mesh's translucent parts show them.
  DrawAxes();
  DrawMesh();
  if (texture_) texture_->release(0);
  program_->release();

  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

QImage TPreviewSurface::Grab() {
  if (!isValid() || !functionsReady_) return {};
  // What a shown frame holds is gone after the swap: draw it once more, at
  // the size a paint would use (a resize since the last frame has not reached
  // the viewport yet), and read it back before any swap.
  const QSize pixels(int(width() * devicePixelRatio()), int(height() * devicePixelRatio()));
  QImage img(pixels, QImage::Format_RGBA8888);
  if (img.isNull()) return {};
  makeCurrent();
  glViewport(0, 0, pixels.width(), pixels.height());
  DrawFrame();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
  doneCurrent();
  // The GL counts rows from the bottom.
  return img.mirrored().convertToFormat(QImage::Format_RGB32);
}

void TPreviewSurface::DrawAxes() {
  glDisable(GL_CULL_FACE);
  program_->setUniformValue("u_textured", false);
  axisBuffer_.bind();
  program_->enableAttributeArray(0);
  program_->setAttributeBuffer(0, GL_FLOAT, 0, 3);
  program_->enableAttributeArray(1);
  program_->setAttributeBuffer(1, GL_FLOAT, static_cast<int>(sizeof kAxisPoints), 2);
  for (int i = 0; i < 6; ++i) {
    program_->setUniformValue("u_color", kAxisColors[i]);
    glDrawArrays(GL_LINES, 2 * i, 2);
  }
  program_->disableAttributeArray(0);
  program_->disableAttributeArray(1);
  axisBuffer_.release();
}

void TPreviewSurface::DrawMesh() {
  if (indexCount_ == 0) return;
  glEnable(GL_CULL_FACE);
  if (texture_) {
    program_->setUniformValue("u_textured", true);
  } else {
    program_->setUniformValue("u_textured", false);
    program_->setUniformValue("u_color", QVector4D(1, 1, 1, 1));
  }
  vertexBuffer_.bind();
  program_->enableAttributeArray(0);
  program_->setAttributeBuffer(0, GL_FLOAT, 0, 3);
  program_->enableAttributeArray(1);
  program_->setAttributeBuffer(1, GL_FLOAT, vertexCount_ * static_cast<int>(sizeof(TVector3f)), 2);
  indexBuffer_.bind();
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  indexBuffer_.release();
  program_->disableAttributeArray(0);
  program_->disableAttributeArray(1);
  vertexBuffer_.release();
}

}  // namespace tarven
