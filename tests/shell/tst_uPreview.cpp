#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTabBar>
#include <cmath>
#include <memory>

#include "ShellFixture.h"
#include "uCamera.h"
#include "uMainWidgets.h"
#include "uPreview.h"

using namespace tarven;
using tarven::test::ShellTest;
using tarven::test::WaitForFrame;

namespace {

::testing::Environment* const kKeepGLDriver =
    ::testing::AddGlobalTestEnvironment(new tarven::test::TKeepGLDriverLoaded);

const QColor kGrey(128, 128, 128);

bool Near(const QColor& a, const QColor& b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QImage SolidTexture(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(c);
  return img;
}

// A quad facing the camera in the plane through the target (world z = 0),
// spanning world x in [x0, x1] and y in [y0, y1], with texture t running from
// 0 at the bottom to 1 at the top. Mesh (X, Y, Z) shows at world (X, Z, -Y).
void SetQuad(TFreeForm& form, float x0, float x1, float y0, float y1) {
  form.Vertices = {{x0, 0, y0}, {x1, 0, y0}, {x1, 0, y1}, {x0, 0, y1}};
  form.TexCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  form.Normals.assign(4, TVector3f{0, -1, 0});
  form.Indices = {0, 1, 2, 0, 2, 3};
  form.StructureChanged();
}

// The view alone in a window of the main window's view size.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPreview::OpenGLAvailable()) GTEST_SKIP() << "no OpenGL context could be made";
    view_ = std::make_unique<TPreview>(form_, camera_);
    view_->resize(441, 620);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), 30000));
    ASSERT_TRUE(WaitForFrame(view_.get()) || view_->Failed() || !view_->isValid());
  }
  void TearDown() override { view_.reset(); }

  QImage Frame() {
    EXPECT_TRUE(WaitForFrame(view_.get()));
    return view_->grabFramebuffer();
  }
  QColor At(const QImage& img, int dx, int dy) const {
    return img.pixelColor(img.width() / 2 + dx, img.height() / 2 + dy);
  }

  TFreeForm form_;
  TGLCamera camera_;
  std::unique_ptr<TPreview> view_;
};

TEST_F(PreviewTest, QuadLandsWhereTheFocalLengthPutsIt) {
  SKIP_WITHOUT_GL(view_);
  // Half width 0.5 at depth 3: 0.5 / 3 * 100 * 96 * 2 / 25.4 = 126 pixels.
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  form_.Texture = SolidTexture(8, 8, QColor(200, 40, 90));
  form_.TextureChanged();
  const QImage img = Frame();
  for (int d : {-118, 118}) {
    EXPECT_TRUE(Near(At(img, d, 20), QColor(200, 40, 90))) << d;
    EXPECT_TRUE(Near(At(img, 20, d), QColor(200, 40, 90))) << d;
  }
  for (int d : {-134, 134}) {
    EXPECT_TRUE(Near(At(img, d, 20), kGrey)) << d;
    EXPECT_TRUE(Near(At(img, 20, d), kGrey)) << d;
  }

  // Twice the focal length, twice the size.
  camera_.FocalLength = 200.0f;
  const QImage zoomed = Frame();
  EXPECT_TRUE(Near(At(zoomed, 200, 20), QColor(200, 40, 90)));
  EXPECT_TRUE(Near(At(zoomed, 20, -240), QColor(200, 40, 90)));
}

TEST_F(PreviewTest, WorldRightAndUpShowRightAndUp) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, 0.2f, 0.5f, 0.2f, 0.5f);
  form_.Texture = SolidTexture(4, 4, QColor(10, 200, 30));
  form_.TextureChanged();
  const QImage img = Frame();
  EXPECT_TRUE(Near(At(img, 80, -80), QColor(10, 200, 30)));
  EXPECT_TRUE(Near(At(img, -80, 80), kGrey));
  EXPECT_TRUE(Near(At(img, -80, -80), kGrey));
  EXPECT_TRUE(Near(At(img, 80, 80), kGrey));
}

TEST_F(PreviewTest, TextureRowZeroIsTheBottomRow) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  QImage tex = SolidTexture(16, 16, QColor(0, 0, 255));
  for (int y = 8; y < 16; ++y)
    for (int x = 0; x < 16; ++x) tex.setPixelColor(x, y, QColor(255, 0, 0));
  form_.Texture = tex;  // rows 0..7 blue (bottom), 8..15 red (top)
  form_.TextureChanged();
  const QImage img = Frame();
  EXPECT_TRUE(Near(At(img, 30, -90), QColor(255, 0, 0), 4));
  EXPECT_TRUE(Near(At(img, 30, 90), QColor(0, 0, 255), 4));
}

TEST_F(PreviewTest, AlphaBlendsWithTheBackground) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  form_.Texture = SolidTexture(4, 4, QColor(255, 255, 255, 0));
  form_.TextureChanged();
  EXPECT_TRUE(Near(At(Frame(), 40, 40), kGrey));

  form_.Texture = SolidTexture(4, 4, QColor(255, 255, 255, 128));
  form_.TextureChanged();
  // 255 * 128/255 + 128 * 127/255 = 191.7
  EXPECT_TRUE(Near(At(Frame(), 40, 40), QColor(192, 192, 192), 3));
}

TEST_F(PreviewTest, MeshChangesReachTheNextFrame) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  form_.Texture = SolidTexture(4, 4, QColor(250, 250, 0));
  form_.TextureChanged();
  ASSERT_TRUE(Near(At(Frame(), 40, 40), QColor(250, 250, 0)));

  form_.Vertices.clear();
  form_.TexCoords.clear();
  form_.Indices.clear();
  form_.StructureChanged();
  EXPECT_TRUE(Near(At(Frame(), 40, 40), kGrey));
}

TEST_F(PreviewTest, MeshWithIndicesPastItsVerticesIsNotDrawn) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  form_.Texture = SolidTexture(4, 4, QColor(250, 250, 0));
  form_.Indices = {0, 1, 2, 0, 2, 4000000};
  form_.StructureChanged();
  EXPECT_TRUE(Near(At(Frame(), 40, 40), kGrey));

  form_.Indices = {0, 1, 2, 0, 2, 3};
  form_.TexCoords.pop_back();  // lists of different lengths
  form_.StructureChanged();
  EXPECT_TRUE(Near(At(Frame(), 40, 40), kGrey));
}

TEST_F(PreviewTest, WithoutTextureTheMeshIsWhite) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  EXPECT_TRUE(Near(At(Frame(), 40, 40), QColor(255, 255, 255)));
}

TEST_F(PreviewTest, AxesCrossTheCentre) {
  SKIP_WITHOUT_GL(view_);
  const QImage img = Frame();
  // World x (red) runs across, world y (the frame's z, blue) up and down.
  const QColor across = At(img, 100, 0);
  const QColor upright = At(img, 0, -100);
  EXPECT_GT(across.red(), 200);
  EXPECT_LT(across.green() + across.blue(), 60);
  EXPECT_GT(upright.blue(), 200);
  EXPECT_LT(upright.red() + upright.green(), 60);
  EXPECT_TRUE(Near(At(img, 100, 100), kGrey));
}

// A grab right after a resize, before the next frame, draws at the new size.
TEST_F(PreviewTest, GrabRightAfterAResizeDrawsAtTheNewSize) {
  SKIP_WITHOUT_GL(view_);
  SetQuad(form_, -0.5f, 0.5f, -0.5f, 0.5f);
  form_.Texture = SolidTexture(8, 8, QColor(200, 40, 90));
  form_.TextureChanged();
  ASSERT_TRUE(WaitForFrame(view_.get()));
  for (QSize s : {QSize(300, 200), QSize(600, 500)}) {
    view_->resize(s);
    const QImage img = view_->grabFramebuffer();
    ASSERT_EQ(img.size(), s);
    // The quad keeps its size in pixels (126 to each side) about the new centre.
    for (int d : {-118, 118}) EXPECT_TRUE(Near(At(img, d, 20), QColor(200, 40, 90))) << s.width() << " " << d;
    for (int d : {-134, 134}) EXPECT_TRUE(Near(At(img, d, 20), kGrey)) << s.width() << " " << d;
    ASSERT_TRUE(WaitForFrame(view_.get()));
  }
}

using MainWindowView = ShellTest;

TEST_F(MainWindowView, FirstFrameIsGreyAtTheCornersWithTheTexturedMeshInTheMiddle) {
  TMainFrm* f = CreateShown();
  TPreview* view = f->GLSceneViewer1;
  SKIP_WITHOUT_GL(view);
  ASSERT_TRUE(WaitForFrame(view) || view->Failed() || !view->isValid());
  SKIP_WITHOUT_GL(view);
  EXPECT_EQ(f->ViewStack->currentWidget(), view);
  EXPECT_EQ(view->width(), 441);

  const QImage img = view->grabFramebuffer();
  ASSERT_FALSE(img.isNull());
  const int w = img.width() - 1, h = img.height() - 1;
  for (QPoint p : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
    EXPECT_EQ(img.pixelColor(p), kGrey) << p.x() << "," << p.y();

  // The can covers the middle: the white ground of the grid texture, crossed
  // by its lines and labels (the background has no white).
  int white = 0, samples = 0;
  for (int dy = -40; dy <= 40; dy += 8)
    for (int dx = -40; dx <= 40; dx += 8, ++samples)
      if (Near(img.pixelColor(img.width() / 2 + dx, img.height() / 2 + dy), QColor(255, 255, 255), 24)) ++white;
  EXPECT_GT(white, samples / 4);

  // What shows there is the mesh's texture: a new one replaces it on the next frame.
  f->GLFreeForm1.Texture = SolidTexture(512, 512, QColor(30, 160, 220));
  f->GLFreeForm1.TextureChanged();
  ASSERT_TRUE(WaitForFrame(view));
  const QImage retextured = view->grabFramebuffer();
  EXPECT_TRUE(Near(retextured.pixelColor(img.width() / 2 + 20, img.height() / 2 + 20), QColor(30, 160, 220)));
  EXPECT_EQ(retextured.pixelColor(0, 0), kGrey);
}

TEST_F(MainWindowView, ReleasedViewDrawsOnlyTheBackground) {
  TMainFrm* f = CreateShown();
  TPreview* view = f->GLSceneViewer1;
  SKIP_WITHOUT_GL(view);
  ASSERT_TRUE(WaitForFrame(view) || view->Failed() || !view->isValid());
  // Shutdown frees the GL objects first; the view then shows only the ground.
  view->ReleaseContext();
  view->ReleaseContext();
  f->GLFreeForm1.StructureChanged();
  ASSERT_TRUE(WaitForFrame(view));
  EXPECT_EQ(view->grabFramebuffer().pixelColor(220, 300), kGrey);
  Destroy();
  EXPECT_TRUE(tarven::test::ReadSetting("Maximized Window").isValid());
}

// Share of the pixels in a rectangle of the image that show the white ground of
// the grid texture.
double WhiteShare(const QImage& img, const QRect& r) {
  int white = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Near(img.pixelColor(x, y), QColor(255, 255, 255), 24)) ++white;
  return static_cast<double>(white) / (r.width() * r.height());
}

// Zooming in draws the picture of the focal length without cutting the front
// of the model away: the default shape fills the view at the top of the
// wheel's range, and where nothing was cut the picture is the one it was.
TEST_F(MainWindowView, ZoomingInKeepsTheModelWhole) {
  TMainFrm* f = CreateShown();
  TPreview* view = f->GLSceneViewer1;
  SKIP_WITHOUT_GL(view);
  ASSERT_TRUE(WaitForFrame(view) || view->Failed() || !view->isValid());
  SKIP_WITHOUT_GL(view);
  ASSERT_EQ(view->size(), QSize(441, 620));

  for (int focal : {100, 180}) {
    f->GLCamera1.FocalLength = static_cast<float>(focal);
    ASSERT_TRUE(WaitForFrame(view));
    const QImage img = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage(QStringLiteral(TARVEN_TEST_DATA "/preview/default_focal%1.png").arg(focal))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), expected.size()) << focal;
    int differing = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != expected.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "focal length " << focal;
  }

  for (int focal : {250, 300}) {
    f->GLCamera1.FocalLength = static_cast<float>(focal);
    ASSERT_TRUE(WaitForFrame(view));
    const QImage img = view->grabFramebuffer();
    const int w = img.width() / 2, h = img.height() / 2;
    for (QRect quarter : {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h), QRect(w, h, w, h)})
      EXPECT_GT(WhiteShare(img, quarter), 0.25) << "focal length " << focal << " quarter at " << quarter.x() << ","
                                                << quarter.y();
  }
}

// The window without OpenGL; run by the next test in a child process whose
// window system offers no OpenGL.
TEST_F(MainWindowView, ChildWithoutOpenGL) {
  if (qEnvironmentVariableIsEmpty("TARVEN_TEST_CHILD_NO_GL"))
    GTEST_SKIP() << "runs only as the child of NoOpenGL.WindowShowsAMessageAndGoesOn";
  ASSERT_FALSE(TPreview::OpenGLAvailable());
  TMainFrm* f = CreateShown();
  EXPECT_EQ(f->GLSceneViewer1, nullptr);
  EXPECT_EQ(f->ViewStack->currentWidget(), f->GLMessage);
  EXPECT_TRUE(f->GLMessage->isVisible());
  EXPECT_TRUE(f->GLMessage->text().contains(QStringLiteral("OpenGL")));
  EXPECT_EQ(f->StatusText(0), QStringLiteral("Aspect Ratio:32x32"));
  EXPECT_EQ(f->GLFreeForm1.Vertices.size(), 33u * 33u);
  f->TabControl->Tabs()->setCurrentIndex(2);
  EXPECT_EQ(f->page, 2);
  f->GLCamera1.FocalLength = 150.0f;  // the camera is there for the input handlers
  QTest::qWait(200);
  f->RefreshAfterEdit();
  EXPECT_TRUE(UBufCanUndo(f->UBuf));
}

TEST(NoOpenGL, WindowShowsAMessageAndGoesOn) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs the xcb platform";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
  env.insert(QStringLiteral("TARVEN_TEST_CHILD_NO_GL"), QStringLiteral("1"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MainWindowView.ChildWithoutOpenGL")});
  ASSERT_TRUE(child.waitForFinished(240000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace
