// Shared helpers of the shell tests: an empty settings store and default
// settings variables before each test, and waiting for the 3-D view's frames.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <cstring>

#include "uMain.h"
#include "uPreview.h"
#include "uReg.h"

namespace tarven::test {

inline QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kRegOrganization),
                   QString::fromLatin1(kRegApplication));
}

inline void WriteSetting(const char* name, const QVariant& value) {
  QSettings s = Store();
  s.setValue(QStringLiteral("Setup/") + QLatin1String(name), value);
  s.sync();
}

inline QVariant ReadSetting(const char* name) {
  QSettings s = Store();
  return s.value(QStringLiteral("Setup/") + QLatin1String(name));
}

// The variables as a first start with no stored settings leaves them.
inline void ResetSettingsVariables() {
  ViewLevel = 1;
  Zoom = 2;
  PointerSize = 3;
  SnapGrid = 0;
  MaximizedWindow = false;
  RotateDegree = 30;
  TwistDegree = 60;
  PreViewZoom = 1.02;
  TgaSize = 512;
  SculptTransparent = false;
  Symmetry = 0;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store().clear();
    ResetSettingsVariables();
  }
  void TearDown() override {
    delete frm_;
    frm_ = nullptr;
    Store().clear();
    ResetSettingsVariables();
  }
  TMainFrm* Create() {
    frm_ = new TMainFrm;
    return frm_;
  }
  TMainFrm* CreateShown() {
    Create();
    frm_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_));
    return frm_;
  }
  // Runs shutdown now (as closing the program does).
  void Destroy() {
    delete frm_;
    frm_ = nullptr;
  }
  TMainFrm* frm_ = nullptr;
};

// Schedules a repaint of view and waits for the frame; false on time-out.
inline bool WaitForFrame(TPreview* view) {
  QSignalSpy spy(view, &QOpenGLWidget::frameSwapped);
  view->update();
  return spy.wait(10000);
}

// Skips the test when the view has no working OpenGL.
#define SKIP_WITHOUT_GL(view)                                                                   \
  do {                                                                                          \
    if ((view) == nullptr) GTEST_SKIP() << "no OpenGL context could be made";                   \
    if ((view)->Failed() || !(view)->isValid())                                                 \
      GTEST_SKIP() << "OpenGL did not start: " << (view)->FailureText().toStdString();          \
  } while (0)

// Keeps the loaded Mesa driver (*_dri.so) mapped until the process ends. The
// driver is unloaded when the display closes, before the leak check runs; its
// allocations then cannot be named, and the driver's leak suppression misses.
class TKeepGLDriverLoaded : public ::testing::Environment {
 public:
  void TearDown() override {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
          const char* name = info->dlpi_name;
          if (name != nullptr && std::strstr(name, "_dri.so") != nullptr) {
            void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            if (handle != nullptr) dlclose(handle);
          }
          return 0;
        },
        nullptr);
  }
};

}  // namespace tarven::test
