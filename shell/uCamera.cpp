#include "uCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarven {

namespace {

constexpr double kPoleMargin = 0.025;        // radians kept from either pole of Up
constexpr double kDotsPerMillimetre = 96.0 / 25.4;
// The clipping near plane. The frustum of the focal length has its near plane
// at NearPlane(), which moves towards the model as the focal length grows; the
// same picture is drawn with the frustum cut much closer to the camera.
constexpr double kClipNear = 0.05;

double DegToRad(double d) { return d * std::numbers::pi / 180.0; }

}  // namespace

void TGLCamera::MoveAroundTarget(double pitchDelta, double turnDelta) {
  const QVector3D toCamera = Position - Target;
  const float dist = toCamera.length();
  if (!(dist > 0.0f) || !std::isfinite(pitchDelta) || !std::isfinite(turnDelta)) return;
  const QVector3D up = Up.normalized();
  const QVector3D n = toCamera / dist;

  // Horizontal direction of the camera around the up axis; on the axis itself
  // any direction perpendicular to up will do.
  QVector3D h = n - QVector3D::dotProduct(n, up) * up;
  if (h.length() < 1e-4f) {
    h = QVector3D::crossProduct(up, QVector3D(1.0f, 0.0f, 0.0f));
    if (h.length() < 1e-4f) h = QVector3D::crossProduct(up, QVector3D(0.0f, 0.0f, 1.0f));
  }
  h.normalize();

  const double dot = std::clamp(static_cast<double>(QVector3D::dotProduct(up, n)), -1.0, 1.0);
  const double pitch = std::clamp(std::acos(dot) + DegToRad(pitchDelta), kPoleMargin,
                                  std::numbers::pi - kPoleMargin);
  QVector3D dir = up * static_cast<float>(std::cos(pitch)) + h * static_cast<float>(std::sin(pitch));

  QMatrix4x4 turn;
  turn.rotate(static_cast<float>(turnDelta), up);
  dir = turn.map(dir);
  Position = Target + dir * dist;
}

QMatrix4x4 TGLCamera::ViewMatrix() const {
  QMatrix4x4 m;
  m.lookAt(Position, Target, Up);
  return m;
}

double TGLCamera::NearPlane(double width, double height) const {
  const double m = std::max({width, height, 1.0});
  return FocalLength * 2.0 * kDotsPerMillimetre / m;
}

QMatrix4x4 TGLCamera::ProjectionMatrix(double width, double height) const {
  width = std::max(width, 1.0);
  height = std::max(height, 1.0);
  const double m = std::max(width, height);
  const double nearPlane = NearPlane(width, height);
  const double clipNear = std::min(kClipNear, nearPlane);
  const double s = clipNear / nearPlane;  // the sides scaled to the clipping plane
  QMatrix4x4 p;
  p.frustum(static_cast<float>(-width / (2.0 * m) * s), static_cast<float>(width / (2.0 * m) * s),
            static_cast<float>(-height / (2.0 * m) * s), static_cast<float>(height / (2.0 * m) * s),
            static_cast<float>(clipNear), static_cast<float>(nearPlane + DepthOfView));
  return p;
}

}  // namespace tarven
