// The main window driven through its actions as a user does: the update
// rules run (as at idle) before and after each command.
#pragma once

#include <QAction>
#include <QEventLoop>
#include <QTabBar>
#include <QTimer>

#include "ShellFixture.h"
#include "uMainWidgets.h"

namespace tarven::test {

class ActionsTest : public ShellTest {
 protected:
  TMainFrm* Make() {
    f = Create();
    f->UpdateActions();
    return f;
  }
  QAction* A(const char* name) const {
    QAction* a = f->Action(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  void Run(const char* name) {
    f->UpdateActions();
    A(name)->trigger();
    f->UpdateActions();
  }
  void ShowPage(int page) {
    f->TabControl->Tabs()->setCurrentIndex(page);
    f->UpdateActions();
  }
  TMainFrm* f = nullptr;
};

// Runs the event loop until it has been idle (blocked waiting) at least once.
inline void RunUntilIdle(int ms = 30) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace tarven::test
