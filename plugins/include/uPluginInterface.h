// The binary contract between the program and a plug-in library ("*.plg" in
// the program's folder). A plug-in exports both functions by these names; the
// program looks them up at run time and links against no plug-in.
#pragma once

#include <QtGlobal>
#include <cstdint>

#include "uSculptedPrim.h"

class QWidget;

extern "C" {
// Caption of the plug-in's Tools entry, NUL-terminated UTF-16; null gives an
// empty caption. The host copies it right after the call.
Q_DECL_EXPORT const char16_t* PluginName();
// Runs the plug-in on the live model, with owner (the main window) as the
// parent of any dialog it shows. True: a new shape is in state (AR and CP over
// the grid of AR); false: state is left as it was.
Q_DECL_EXPORT bool PluginExec(QWidget* owner, tarven::TSPCtrlState* state);
}

namespace tarven {

inline constexpr char kPluginNameExport[] = "PluginName";
inline constexpr char kPluginExecExport[] = "PluginExec";

// How the host calls the exports: the result of PluginExec is read as one
// byte, non-zero meaning true.
using TPluginNameProc = const char16_t* (*)();
using TPluginExecProc = uint8_t (*)(QWidget* owner, TSPCtrlState* state);

}  // namespace tarven
