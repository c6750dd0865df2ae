// Shared helpers of the shell tests: an empty settings store and default
// settings variables before each test, and waiting for the 3-D view's frames.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "SettingsDefaults.h"
#include "uMain.h"
#include "uPreview.h"
#include "uSanitizerRuntime.h"

namespace tarven::test {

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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_, 30000));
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
  QSignalSpy spy(view, &TPreview::frameSwapped);
  view->Redraw();
  return spy.wait(30000);
}

// Skips the test when the view has no working OpenGL.
#define SKIP_WITHOUT_GL(view)                                                                   \
  do {                                                                                          \
    if ((view) == nullptr) GTEST_SKIP() << "no OpenGL context could be made";                   \
    if ((view)->Failed() || !(view)->isValid())                                                 \
      GTEST_SKIP() << "OpenGL did not start: " << (view)->FailureText().toStdString();          \
  } while (0)

// Keeps the GL driver mapped for the leak check at exit.
class TKeepGLDriverLoaded : public ::testing::Environment {
 public:
  void TearDown() override { KeepGLDriverLoaded(); }
};

}  // namespace tarven::test
