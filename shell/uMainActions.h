// The main window's actions as data: one row per action, the menu trees
// built from them, and the update rules run when the event loop goes idle.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

class QAction;

namespace tarven {

class TMainFrm;

// A rule's answer for one state of an action; nullopt keeps the state.
using TRuleResult = std::optional<bool>;
using TRule = TRuleResult (*)(const TMainFrm& f, int32_t tag);

// An action's OnUpdate: each missing rule leaves its state as it was.
struct TUpdateRule {
  TRule Visible = nullptr;
  TRule Enabled = nullptr;
  TRule Checked = nullptr;
};

using TExecute = void (TMainFrm::*)(QAction* Sender);

struct TActionRow {
  const char* Name;
  const char* Caption;
  int32_t Tag;
  const char* ShortCut;  // portable text ("Ctrl+Z"), empty for none
  int GroupIndex;        // > 0: one exclusive check group per index
  bool DesignChecked;
  bool AutoCheck;        // picking the item toggles its check before the handler runs
  const char* Category;
  TExecute Execute;
  const TUpdateRule* Update;  // null: always visible and enabled
};

// One entry of a menu tree, in menu order. Level 0 is an item of the menu
// bar; an entry followed by deeper ones is a submenu. Action null with
// Caption "-" is a separator; Action null otherwise an item without an
// action. Caption null: the item shows its action's caption.
struct TMenuEntry {
  int Level;
  const char* Action;
  const char* Caption = nullptr;
};

// Index into ShowBackground and BackgroundLoaded of a profile page (lathe 0,
// extrusion 1, bend 2); -1 on the other pages.
int BackgroundIndex(int page);

std::span<const TActionRow> ActionRows();
std::span<const TMenuEntry> MenuBar0();
std::span<const TMenuEntry> MenuBar1();
// The actions of PopupMenu1, in order.
std::span<const char* const> PopupActions();

}  // namespace tarven
