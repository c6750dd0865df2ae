// The camera of the 3-D view: position, target, focal length and the scene
// library's perspective, and the orbit about the target.
#pragma once

#include <QMatrix4x4>
#include <QVector3D>

namespace tarven {

class TGLCamera {
 public:
  QVector3D Position{0.0f, 0.0f, 3.0f};
  QVector3D Target{0.0f, 0.0f, 0.0f};
  QVector3D Up{0.0f, 1.0f, 0.0f};  // kept; the camera looks at Target with this up
  float FocalLength = 100.0f;      // the 3-D zoom
  float DepthOfView = 90.0f;       // far plane = near plane + DepthOfView

  // Orbits about Target, one degree per unit: turnDelta about Up through the
  // target, pitchDelta about the camera's right axis. The angle between Up and
  // the target-to-camera direction stays within [0.025, pi - 0.025] rad; the
  // distance to the target is kept. Positive deltas come from the pointer moving
  // left and up (delta = old - new), so the object follows the pointer.
  void MoveAroundTarget(double pitchDelta, double turnDelta);

  QMatrix4x4 ViewMatrix() const;
  // Distance of the focal length's frustum plane for a view of width x height
  // device-independent pixels.
  double NearPlane(double width, double height) const;
  // The frustum with left/right -+W/(2M), bottom/top -+H/(2M) at NearPlane,
  // M = max(W, H), far plane at NearPlane + DepthOfView, clipped near the
  // camera (at 0.05, or at NearPlane where that is closer) so that no focal
  // length cuts the model away.
  QMatrix4x4 ProjectionMatrix(double width, double height) const;
};

}  // namespace tarven
