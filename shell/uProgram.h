// The program's start and run, shared by main() and the tests.
#pragma once

namespace tarven {

inline constexpr const char* kApplicationTitle = "TARVEN PRO";

// The process's own set-up, first thing in main(): SIGXFSZ ignored, so that a
// write past the file-size limit fails with its error and the save reports it.
void InitProcess();

// Application title, version and icon; call once after the QApplication exists.
void InitApplication();

// Sets the text number format, then creates the main window, the about box and
// the setup dialog (neither shown), shows the main window and runs the event
// loop until it closes; then destroys the windows (the main window's shutdown
// runs). Returns the loop's exit code.
int RunProgram();

}  // namespace tarven
