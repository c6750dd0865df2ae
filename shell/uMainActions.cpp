// Builds the actions from their table, the two menu bars and the popup
// menu, and runs the update rules whenever the event loop goes idle.
#include "uMainActions.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "uCommand.h"
#include "uMain.h"
#include "uMainWidgets.h"

namespace tarven {

int32_t ActionTag(const QAction* action) {
  return action != nullptr ? action->property("Tag").toInt() : 0;
}

void SetActionTag(QAction* action, int32_t tag) { action->setProperty("Tag", tag); }

namespace {

bool OpensSubmenu(std::span<const TMenuEntry> tree, size_t i) {
  return i + 1 < tree.size() && tree[i + 1].Level > tree[i].Level;
}

void CollectSubmenus(std::span<const TMenuEntry> tree, std::map<std::string, QMenu*>& menus) {
  for (size_t i = 0; i < tree.size(); ++i)
    if (tree[i].Action != nullptr && OpensSubmenu(tree, i)) menus[tree[i].Action] = nullptr;
}

// An item with a caption of its own: it shows the action's state and
// shortcut and runs the action. The shortcut itself stays on the action
// alone, so that it never becomes ambiguous.
QAction* NewClientItem(QAction* action, const QString& caption, QObject* parent) {
  auto* item = new QAction(parent);
  QString text = caption;
  if (!action->shortcut().isEmpty())
    text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
  item->setText(text);
  item->setCheckable(action->isCheckable());
  auto mirror = [item, action] {
    item->setVisible(action->isVisible());
    item->setEnabled(action->isEnabled());
    item->setChecked(action->isChecked());
  };
  mirror();
  QObject::connect(action, &QAction::changed, item, mirror);
  QObject::connect(item, &QAction::triggered, action, [action, mirror] {
    action->trigger();
    mirror();  // the click toggled the item even where the action kept its mark
  });
  return item;
}

// The window's command shortcuts come before the focused control's own use
// of the keys (select all, undo, line editing of a spin box): a control
// that would take one of them over is passed by, as long as the command is
// enabled. Keys of a disabled command stay the control's.
class TShortcutsFirst : public QObject {
 public:
  TShortcutsFirst(QWidget* window, std::function<bool(const QKeySequence&)> enabledCommand)
      : QObject(window), window_(window), enabledCommand_(std::move(enabledCommand)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!enabledCommand_(QKeySequence(key->keyCombination()))) return false;
    event->ignore();
    return true;
  }

 private:
  QWidget* window_;
  std::function<bool(const QKeySequence&)> enabledCommand_;
};

// A hidden menu of a bar still answers its Alt key, and where a menu of the
// other bar has the same key (Tools(&T), Texture(&T)) every second press
// went to the hidden one and did nothing: such a press opens the shown one.
class THiddenMnemonicsPassOn : public QObject {
 public:
  THiddenMnemonicsPassOn(QMenuBar* bar, QMenuBar* other) : QObject(bar), bar_(bar), other_(other) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != bar_ || event->type() != QEvent::Shortcut) return false;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    auto answers = [&key](const QAction* a) { return QKeySequence::mnemonic(a->text()) == key; };
    for (const QAction* a : bar_->actions())
      if (a->isVisible() && answers(a)) return false;  // the bar's own shown menu
    for (QAction* b : other_->actions())
      if (b->isVisible() && b->isEnabled() && answers(b)) {
        other_->setActiveAction(b);
        return true;
      }
    return false;
  }

 private:
  QMenuBar* bar_;
  QMenuBar* other_;
};

}  // namespace

void TMainFrm::CreateMenus() {
  std::map<std::string, QMenu*> menus;
  CollectSubmenus(MenuBar0(), menus);
  CollectSubmenus(MenuBar1(), menus);
  std::map<int, QActionGroup*> groups;

  for (const TActionRow& row : ActionRows()) {
    QAction* a = nullptr;
    auto menu = menus.find(row.Name);
    if (menu != menus.end()) {
      menu->second = new QMenu(this);
      menu->second->setFont(TahomaFont(12));
      a = menu->second->menuAction();
    } else {
      a = new QAction(this);
      addAction(a);  // its shortcut works anywhere in the window
    }
    a->setObjectName(QLatin1String(row.Name));
    a->setText(QString::fromUtf8(row.Caption));
    SetActionTag(a, row.Tag);
    a->setProperty("Category", QLatin1String(row.Category));
    if (*row.ShortCut != '\0')
      a->setShortcut(QKeySequence(QLatin1String(row.ShortCut), QKeySequence::PortableText));
    a->setCheckable(row.GroupIndex > 0 || row.DesignChecked || row.AutoCheck ||
                    (row.Update != nullptr && row.Update->Checked != nullptr));
    if (row.GroupIndex > 0) {
      QActionGroup*& group = groups[row.GroupIndex];
      if (group == nullptr) group = new QActionGroup(this);  // exclusive
      group->addAction(a);
    }
    a->setChecked(row.DesignChecked);
    // As the class library does, an action without a handler is disabled.
    if (row.Execute == nullptr) a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, a, &row](bool checked) { ExecuteAction(a, row, checked); });
    ActionTable.emplace_back(a, &row);
  }

  auto build = [this, &menus](QMenuBar* bar, std::span<const TMenuEntry> tree) {
    std::vector<QWidget*> containers{bar};
    for (size_t i = 0; i < tree.size(); ++i) {
      const TMenuEntry& e = tree[i];
      QWidget* container = containers[static_cast<size_t>(e.Level)];
      QAction* item = nullptr;
      if (e.Action == nullptr) {
        item = new QAction(container);
        if (std::strcmp(e.Caption, "-") == 0)
          item->setSeparator(true);
        else
          item->setText(QString::fromUtf8(e.Caption));
      } else if (e.Caption != nullptr) {
        item = NewClientItem(Action(QLatin1String(e.Action)), QString::fromUtf8(e.Caption), container);
      } else {
        item = Action(QLatin1String(e.Action));
      }
      container->addAction(item);
      if (e.Action != nullptr && OpensSubmenu(tree, i)) {
        containers.resize(static_cast<size_t>(e.Level) + 1);
        containers.push_back(menus.at(e.Action));
      }
    }
  };
  build(ActionMainMenuBar1, MenuBar0());
  build(ActionMainMenuBar2, MenuBar1());
  ActionMainMenuBar1->installEventFilter(new THiddenMnemonicsPassOn(ActionMainMenuBar1, ActionMainMenuBar2));
  ActionMainMenuBar2->installEventFilter(new THiddenMnemonicsPassOn(ActionMainMenuBar2, ActionMainMenuBar1));

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setFont(TahomaFont(12));
  for (const char* name : PopupActions()) PopupMenu1->addAction(Action(QLatin1String(name)));
  MenuTools = menus.at("MenuTools");

  FileTxInit = Action(QStringLiteral("FileTxInit"));
  FileExit = Action(QStringLiteral("FileExit"));
  ViewLevel01 = Action(QStringLiteral("ViewLevel01"));
  ViewLevel02 = Action(QStringLiteral("ViewLevel02"));
  ViewLevel04 = Action(QStringLiteral("ViewLevel04"));

  qApp->installEventFilter(new TShortcutsFirst(this, [this](const QKeySequence& keys) {
    for (const auto& [action, row] : ActionTable)
      if (action->shortcut() == keys && action->isEnabled() && action->isVisible()) return true;
    return false;
  }));

  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (CommandDepth == 0) UpdateActions();
    });
}

QAction* TMainFrm::Action(const QString& name) const {
  for (const auto& [action, row] : ActionTable)
    if (QLatin1String(row->Name) == name) return action;
  return nullptr;
}

void TMainFrm::UpdateActions() {
  for (const auto& [action, row] : ActionTable) {
    if (row->Update == nullptr) continue;
    const TUpdateRule& rule = *row->Update;
    const int32_t tag = ActionTag(action);
    if (rule.Visible != nullptr)
      if (const TRuleResult v = rule.Visible(*this, tag)) action->setVisible(*v);
    if (rule.Enabled != nullptr)
      if (const TRuleResult v = rule.Enabled(*this, tag)) action->setEnabled(*v);
    if (rule.Checked != nullptr)
      if (const TRuleResult v = rule.Checked(*this, tag)) action->setChecked(*v);
  }
}

void TMainFrm::ExecuteAction(QAction* action, const TActionRow& row, bool checked) {
  // Without AutoCheck only the handler sets the mark: undo the click's
  // toggle. The marks of the check groups follow their update rules.
  if (action->isCheckable() && !row.AutoCheck && row.GroupIndex == 0) action->setChecked(!checked);
  if (row.Execute == nullptr) return;
  // As the class library does, the enabled rule is asked once more first: a
  // state changed since the last idle refresh cannot run a command it no
  // longer allows (an undo past the oldest step).
  if (row.Update != nullptr && row.Update->Enabled != nullptr)
    if (const TRuleResult enabled = row.Update->Enabled(*this, ActionTag(action)); enabled && !*enabled) return;
  ++CommandDepth;
  RunCommand(this, [this, action, &row] { (this->*row.Execute)(action); });
  --CommandDepth;
}

}  // namespace tarven
