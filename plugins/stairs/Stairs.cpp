// The Stairs plug-in's two exports.
#include <memory>

#include "uPluginInterface.h"
#include "uStairsDlg.h"

const char16_t* PluginName() {
  static const char16_t kName[] = u"Stairs";
  return kName;
}

bool PluginExec(QWidget* owner, tarven::TSPCtrlState* state) {
  if (state == nullptr) return false;
  // A fresh dialog for every run: no choice is remembered.
  const std::unique_ptr<tarven::TStairsDlg> dlg(new tarven::TStairsDlg(owner));
  return dlg->Execute(*state);
}
