#include "uSanitizerRuntime.h"

#include <dlfcn.h>
#include <link.h>

#include <QCoreApplication>
#include <cstring>

// Leaks inside system libraries (X, D-Bus, fonts, the GL driver); our own
// code gets no suppression.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:swrast\n"
         "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libglib\n";
}

// The sanitizer runtime of GCC 12 misreads a dynamic TLS block that happens
// to start 16 bytes into a page as an old glibc layout, and the leak check at
// exit then crashes; it need not follow __tls_get_addr here.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace tarven {

void KeepGLDriverLoaded() {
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

}  // namespace tarven

// The display closes after the event loop: the driver is kept before.
static void KeepGLDriverAtQuit() {
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                   [] { tarven::KeepGLDriverLoaded(); });
}
Q_COREAPP_STARTUP_FUNCTION(KeepGLDriverAtQuit)
