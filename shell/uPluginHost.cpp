// The plug-in host: the "*.plg" libraries of the program's folder, listed
// under Tools and run on the live model.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMenu>
#include <cfenv>
#include <memory>
#include <stdexcept>

#include "uCommand.h"
#include "uMain.h"
#include "uPluginInterface.h"

namespace tarven {

namespace {

struct TLibraryRelease {
  void operator()(QLibrary* library) const {
    library->unload();
    delete library;
  }
};
using TLibraryHold = std::unique_ptr<QLibrary, TLibraryRelease>;

// The floating-point modes (rounding, traps) are the program's: whatever a
// library's code sets while it loads or runs is put back afterwards.
class TFloatModesKeep {
 public:
  TFloatModesKeep() { std::fegetenv(&env_); }
  ~TFloatModesKeep() { std::fesetenv(&env_); }
  TFloatModesKeep(const TFloatModesKeep&) = delete;
  TFloatModesKeep& operator=(const TFloatModesKeep&) = delete;

 private:
  std::fenv_t env_;
};

// Caption of an accepted library; PluginName is called once, its text copied.
QString PluginCaption(TPluginNameProc pluginName) {
  const char16_t* text = pluginName();
  return text != nullptr ? QString::fromUtf16(text) : QString();
}

}  // namespace

void TMainFrm::LoadPlugins() { LoadPlugins(QCoreApplication::applicationDirPath()); }

void TMainFrm::LoadPlugins(const QString& folder) {
  const QDir dir(folder);
  const QStringList names =
      dir.entryList({QStringLiteral("*.plg")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDir::Name);
  QMenu* tools = MenuTools;
  QAction* previous = nullptr;
  for (const QString& name : names) {
    // Only plain files can be libraries; opening a pipe or a device to load
    // it could wait for ever.
    if (!QFileInfo(dir.absoluteFilePath(name)).isFile()) continue;
    const TFloatModesKeep floatModes;
    TLibraryHold library(new QLibrary(dir.absoluteFilePath(name)));
    // Every symbol bound at load: a library that needs one nobody provides
    // is refused here, instead of ending the program when it is run.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto pluginName = reinterpret_cast<TPluginNameProc>(library->resolve(kPluginNameExport));
    if (pluginName == nullptr) continue;  // not loadable, or not a plug-in: released at once

    auto* action = new QAction(PluginCaption(pluginName), this);
    SetActionTag(action, static_cast<int32_t>(PluginHandles.size()));
    action->setProperty("Category", QStringLiteral("Tools"));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [this, action] {
      ++CommandDepth;
      RunCommand(this, [this, action] { PluginExecute(action); });
      --CommandDepth;
    });
    // The first plug-in takes the place of the menu's placeholder item, each
    // further one goes right after the one before.
    const QList<QAction*> items = tools->actions();
    if (previous == nullptr) {
      QAction* placeholder = items.isEmpty() ? nullptr : items.first();
      tools->insertAction(placeholder, action);
      if (placeholder != nullptr) tools->removeAction(placeholder);
    } else {
      const qsizetype at = items.indexOf(previous) + 1;
      tools->insertAction(at < items.size() ? items[at] : nullptr, action);
    }
    previous = action;
    PluginHandles.push_back(library.release());
  }
  tools->menuAction()->setVisible(!PluginHandles.empty());
}

void TMainFrm::UnloadPlugins() {
  for (QLibrary* library : PluginHandles) TLibraryRelease{}(library);
  PluginHandles.clear();
}

void TMainFrm::PluginExecute(QAction* Sender) {
  const int32_t tag = ActionTag(Sender);
  if (tag < 0 || static_cast<size_t>(tag) >= PluginHandles.size()) return;  // none after UnloadPlugins
  const auto pluginExec = reinterpret_cast<TPluginExecProc>(PluginHandles[tag]->resolve(kPluginExecExport));
  if (pluginExec == nullptr) return;

  // A run that does not end with true, or ends with a coordinate that is not
  // a number in the grid of its aspect ratio, leaves the model as it was, also
  // when the plug-in wrote part of it before it refused or failed.
  if (!ChangeModelOrKeep([&] {
        {
          const TFloatModesKeep floatModes;
          if (pluginExec(this, &CS) == 0) return false;
        }
        ApplyAspectRatio(CS.AR);
        if (!PointsAreNumbers(CS.CP))
          throw std::runtime_error(QStringLiteral("The plug-in \"%1\" (%2) returned coordinates that are not "
                                                  "numbers. The model is left as it was")
                                       .arg(Sender->text(), QFileInfo(PluginHandles[tag]->fileName()).fileName())
                                       .toStdString());
        return true;
      }))
    return;
  ResetTexture();
  ClampPoints(CS.CP);
  UpdateCtrlState(CS);
  ShowAspectRatio();
  RefreshAfterEdit();
}

}  // namespace tarven
