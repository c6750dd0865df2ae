// Shared main of the test executables: a private settings folder, then the
// application object the library under test needs, then GoogleTest.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#if defined(TARVEN_TEST_WIDGETS_APP)
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

// Leaks inside system libraries that the tests load (X, D-Bus, fonts, the GL
// driver); our own code gets no suppression.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:swrast\n"
         "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libglib\n";
}

// The sanitizer runtime of GCC 12 misreads a dynamic TLS block that happens
// to start 16 bytes into a page as an old glibc layout, and the leak check at
// exit then crashes; it need not follow __tls_get_addr for these tests.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());

#if !defined(TARVEN_TEST_WIDGETS_APP)
  // Painting and fonts need no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  TestApp app(argc, argv);
  return RUN_ALL_TESTS();
}
