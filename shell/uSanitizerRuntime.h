// What the sanitizer build of the program and the tests give the sanitizer
// runtimes: leak suppressions for system libraries, the runtimes' options,
// and the GL driver kept mapped to the end of the process.
#pragma once

namespace tarven {

// Keeps the loaded Mesa driver (*_dri.so) mapped until the process ends. The
// driver is unloaded when the display closes, before the leak check runs; its
// data then no longer counts as a root, its allocations cannot be named, and
// the driver's leak suppression misses. The program does this when its event
// loop ends.
void KeepGLDriverLoaded();

}  // namespace tarven
