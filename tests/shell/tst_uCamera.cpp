#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <QSizeF>
#include <QVector3D>
#include <QVector4D>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "uCamera.h"

using namespace tarven;

namespace {

// Pixel offset from the view's centre of a world point, y downwards.
QPointF Pixel(const TGLCamera& cam, const QVector3D& world, double w, double h) {
  const QVector3D ndc = (cam.ProjectionMatrix(w, h) * cam.ViewMatrix()).map(world);
  return {ndc.x() * w / 2.0, -ndc.y() * h / 2.0};
}

double AngleFromUp(const TGLCamera& cam) {
  const QVector3D n = (cam.Position - cam.Target).normalized();
  return std::acos(std::clamp(static_cast<double>(QVector3D::dotProduct(n, cam.Up.normalized())), -1.0, 1.0));
}

struct ViewSize {
  double w, h, focal;
};
void PrintTo(const ViewSize& v, std::ostream* os) { *os << v.w << "x" << v.h << " F " << v.focal; }

class CameraProjection : public ::testing::TestWithParam<ViewSize> {};

// A point X to the side at depth d lands X/d * F * 192/25.4 pixels from the
// centre, whatever the view's size.
TEST_P(CameraProjection, LateralOffsetScalesWithFocalLengthOnly) {
  TGLCamera cam;
  cam.FocalLength = static_cast<float>(GetParam().focal);
  const double scale = GetParam().focal * 2.0 * 96.0 / 25.4;
  const QPointF right = Pixel(cam, {0.6f, 0.0f, 0.0f}, GetParam().w, GetParam().h);
  EXPECT_NEAR(right.x(), 0.6 / 3.0 * scale, 0.05);
  EXPECT_NEAR(right.y(), 0.0, 1e-3);
  const QPointF up = Pixel(cam, {0.0f, 0.3f, 1.0f}, GetParam().w, GetParam().h);
  EXPECT_NEAR(up.y(), -0.3 / 2.0 * scale, 0.05);
  // Depth of view: far plane 90 past the near one.
  EXPECT_NEAR(cam.NearPlane(GetParam().w, GetParam().h),
              GetParam().focal * 192.0 / 25.4 / std::max(GetParam().w, GetParam().h), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraProjection,
                         ::testing::Values(ViewSize{441, 620, 100}, ViewSize{800, 300, 100}, ViewSize{441, 620, 50},
                                           ViewSize{1000, 1000, 300}),
                         [](const auto& p) {
                           const ViewSize& v = p.param;
                           return std::to_string(static_cast<int>(v.w)) + "x" + std::to_string(static_cast<int>(v.h)) +
                                  "F" + std::to_string(static_cast<int>(v.focal));
                         });

TEST(Camera, FarPlaneIsDepthOfViewPastTheFocalPlane) {
  TGLCamera cam;
  cam.Position = {0, 0, 0};
  cam.Target = {0, 0, -1};
  const double nearPlane = cam.NearPlane(441, 620);
  const QMatrix4x4 p = cam.ProjectionMatrix(441, 620);
  EXPECT_NEAR(p.map(QVector3D(0, 0, static_cast<float>(-(nearPlane + 90.0)))).z(), 1.0, 1e-4);
}

// The model lies within sqrt(3) of the target, three units from the camera at
// every orbit: for every focal length of the wheel's range and every view size
// the window allows, its nearest and farthest points lie between the clipping
// planes.
TEST(Camera, NoFocalLengthClipsTheModel) {
  const double reach = std::sqrt(3.0);
  for (QSizeF size : {QSizeF(1, 1), QSizeF(441, 620), QSizeF(150, 900), QSizeF(3840, 2160), QSizeF(8000, 8000)}) {
    for (float focal = 50.0f; focal <= 300.0f; focal *= 1.02f) {
      TGLCamera cam;
      cam.FocalLength = focal;
      const QMatrix4x4 p = cam.ProjectionMatrix(size.width(), size.height()) * cam.ViewMatrix();
      for (double z : {reach, -reach}) {
        const QVector4D clip = p * QVector4D(0.0f, 0.0f, static_cast<float>(z), 1.0f);
        EXPECT_GT(clip.w(), 0.0f);
        EXPECT_LT(std::abs(clip.z() / clip.w()), 1.0f) << size.width() << "x" << size.height() << " F " << focal
                                                       << " z " << z;
      }
    }
  }
}

// Orbit deltas are old minus new pointer position: moving the pointer right
// gives a negative turn, and the front of the object follows the pointer.
TEST(Camera, OrbitMovesTheObjectWithThePointer) {
  const QVector3D front(0.0f, 0.0f, 0.7f);
  TGLCamera cam;
  const QPointF before = Pixel(cam, front, 441, 620);
  cam.MoveAroundTarget(0.0, -10.0);  // pointer 10 pixels to the right
  EXPECT_GT(Pixel(cam, front, 441, 620).x(), before.x() + 5.0);

  TGLCamera tilt;
  tilt.MoveAroundTarget(-10.0, 0.0);  // pointer 10 pixels down
  EXPECT_GT(Pixel(tilt, front, 441, 620).y(), before.y() + 5.0);
}

TEST(Camera, OrbitTurnsOneDegreePerUnitAndKeepsTheDistance) {
  TGLCamera cam;
  cam.MoveAroundTarget(0.0, -90.0);
  EXPECT_NEAR(cam.Position.x(), -3.0f, 1e-4);
  EXPECT_NEAR(cam.Position.y(), 0.0f, 1e-4);
  EXPECT_NEAR(cam.Position.z(), 0.0f, 1e-4);
  cam.MoveAroundTarget(30.0, 0.0);
  EXPECT_NEAR(AngleFromUp(cam), (90.0 + 30.0) * std::numbers::pi / 180.0, 1e-5);
  EXPECT_NEAR((cam.Position - cam.Target).length(), 3.0f, 1e-4);
  EXPECT_EQ(cam.Up, QVector3D(0, 1, 0));
}

TEST(Camera, PitchStopsShortOfThePoles) {
  TGLCamera cam;
  cam.MoveAroundTarget(1000.0, 0.0);
  EXPECT_NEAR(AngleFromUp(cam), std::numbers::pi - 0.025, 1e-5);
  cam.MoveAroundTarget(-5000.0, 0.0);
  EXPECT_NEAR(AngleFromUp(cam), 0.025, 1e-5);
  // Still a usable view: turning at the pole keeps the distance and the pitch.
  cam.MoveAroundTarget(0.0, 45.0);
  EXPECT_NEAR(AngleFromUp(cam), 0.025, 1e-5);
  EXPECT_NEAR((cam.Position - cam.Target).length(), 3.0f, 1e-4);
}

TEST(Camera, OrbitAroundAnOffsetTarget) {
  TGLCamera cam;
  cam.Target = {1.0f, 2.0f, 0.0f};
  cam.Position = {1.0f, 2.0f, 4.0f};
  cam.MoveAroundTarget(0.0, 180.0);
  EXPECT_NEAR(cam.Position.x(), 1.0f, 1e-4);
  EXPECT_NEAR(cam.Position.y(), 2.0f, 1e-4);
  EXPECT_NEAR(cam.Position.z(), -4.0f, 1e-4);
}

TEST(Camera, NonFiniteDeltasLeaveTheCameraAlone) {
  TGLCamera cam;
  cam.MoveAroundTarget(std::nan(""), 10.0);
  cam.MoveAroundTarget(0.0, INFINITY);
  EXPECT_EQ(cam.Position, QVector3D(0, 0, 3));
}

}  // namespace
