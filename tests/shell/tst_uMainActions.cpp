// The menus, shortcuts and update rules of the main window's actions.
#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QSet>
#include <map>
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "uReg.h"
#include "uUndoRing.h"

using namespace tarven;
using tarven::test::ActionsTest;

namespace {

using MenuActions = ActionsTest;

// One line per item: two spaces per level, the item's caption without its
// shortcut column, "-" for a separator.
void ListMenu(const QList<QAction*>& items, int level, QStringList& out) {
  // Walks the items depth first, so each submenu's items follow straight after its own caption,
  // one level deeper.
  for (QAction* a : items) {
    // Qt menus show a shortcut column after a tab. section(tab, 0, 0) keeps only the caption, and
    // a caption with no tab comes back whole.
    const QString text = a->isSeparator() ? QStringLiteral("-") : a->text().section(QLatin1Char('\t'), 0, 0);
    // Level 0 gets no indent, level 1 two spaces and level 2 four, as in the expected lists below.
    out << QString(level * 2, QLatin1Char(' ')) + text;
    // menu<QMenu*>() is null for a plain item, so the recursion stops at leaves.
    if (auto* sub = a->menu<QMenu*>()) ListMenu(sub->actions(), level + 1, out);
  }
}

// Builds a QStringList from UTF-8 literals, so an expected tree compares with ListMenu's output
// directly in EXPECT_EQ.
QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* l : lines) out << QString::fromUtf8(l);
  return out;
}

// The item of a menu bar reached by the captions in path.
QAction* Item(QMenuBar* bar, std::initializer_list<const char*> path) {
  // Starts from the bar's top-level items. Each caption in path moves the search into the submenu
  // of the item it matched.
  QList<QAction*> items = bar->actions();
  QAction* found = nullptr;
  for (const char* caption : path) {
    // Reset at every step, so a caption missing at this level ends the search with null instead of
    // keeping the previous match.
    found = nullptr;
    // The loop has no break, so when two items share a caption the last one wins.
    for (QAction* a : items)
      if (a->text().section(QLatin1Char('\t'), 0, 0) == QString::fromUtf8(caption)) found = a;
    if (found == nullptr) return nullptr;
    // An item with no submenu leaves items unchanged, so a further caption would be looked for
    // among the same level again.
    if (auto* sub = found->menu<QMenu*>()) items = sub->actions();
  }
  // Returns the item matched by the last caption. An empty path returns null.
  return found;
}

// The whole caption tree of both bars is compared, so any added, moved or renamed item fails. Menu
// items may carry captions of their own that differ from their action's: "Optimize(&P)" here
// against the action's "Optimize(&O)".
TEST_F(MenuActions, MenuBarsHoldTheDesignedTree) {
  Make();
  QStringList bar0, bar1;
  ListMenu(f->ActionMainMenuBar1->actions(), 0, bar0);
  ListMenu(f->ActionMainMenuBar2->actions(), 0, bar1);
  // The first bar holds only the texture menu and its two items.
  EXPECT_EQ(bar0, Lines({"Texture(&T)", "  Reset(&R)", "  Load(&L)..."}));
  EXPECT_EQ(bar1, Lines({
                      "File(&F)",          "  New(&R)",
                      "    32x32(&0)",     "    64x16(&1)",
                      "    128x8(&2)",     "    256x4(&3)",
                      "    16x64(&4)",     "    8x128(&5)",
                      "    4x256(&6)",     "  Load(&L)...",
                      "  Save(&S)...",     "  -",
                      "  Setup(&E)...",    "  -",
                      "  Exit (&X)",       "Edit(&E)",
                      "  Undo(&U)",        "  Redo(&R)",
                      "  -",               "  Select All(&A)",
                      "  -",               "  R&otate+",
                      "  Ro&tate-",        "  &Horizontal Align",
                      "  &Vertical Align", "  &Equal Intervals",
                      "  T&Wist+",         "  TW&ist-",
                      "  Same Width(&S)",  "  Optimize(&P)",
                      "  Flip(&F)",        "Shape(&S)",
                      "  &Prism",          "  P&illar",
                      "  Pe&ntagon",       "  H&exagon",
                      "  &Heptagon",       "  &Octagon",
                      "  &Start from Vertex", "  -",
                      "  Be&vel",          "  &Ball",
                      "  &Cap",            "  Cone",
                      "  C&ushion",        "View(&V)",
                      "  Zoom(&Z)",        "    x2(&2)",
                      "    x3(&3)",        "    x4(&4)",
                      "    x5(&5)",        "    x6(&6)",
                      "    x7(&7)",        "    x8(&8)",
                      "  Grid(&G)",        "    None(&0)",
                      "    1(&1)",         "    4(&4)",
                      "    8(&8)",         "  Symmetry(&S)",
                      "    None(&N)",      "    Mirror Image(&M)",
                      "    Rotation(&R)",  "    4 Rotation(&4)",
                      "  Level of Detail(&D)", "    Near(&1)",
                      "    Middle(&2)",    "    Far(&3)",
                      "  -",               "  D&isp Background",
                      "  Load Background(&L)...", "Tools(&T)",
                      "  &ActionClientItem0", "Help(&H)",
                      "  About(&A)...",
                  }));
  // The Tools entry's submenu must be the window's MenuTools object itself, not a second menu.
  EXPECT_EQ(f->MenuTools, Item(f->ActionMainMenuBar2, {"Tools(&T)"})->menu<QMenu*>());
}

// Every action's own caption (what the popup menu and the items without a
// caption of their own show) and its Tag (what a shared handler reads).
TEST_F(MenuActions, ActionsKeepTheirOwnCaptionsAndTags) {
  Make();
  // One row per action: its object name, its own text and its tag.
  const struct {
    const char* name;
    const char* caption;
    int tag;
  } cases[] = {
      {"MenuTexture", "Texture(&T)", 0},
      {"FileTxInit", "Reset(&R)", 0},
      {"FileTxLoad", "Load(&L)...", 0},
      {"MenuFile", "File(&F)", 0},
      {"FileSTInit", "New(&R)", 0},
      {"FileNew0", "32x32(&0)", 0},
      {"FileNew1", "64x16(&1)", 1},
      {"FileNew2", "128x8(&2)", 2},
      {"FileNew3", "256x4(&3)", 3},
      {"FileNew4", "16x64(&4)", 4},
      {"FileNew5", "8x128(&5)", 5},
      {"FileNew6", "4x256(&6)", 6},
      {"FileSTLoad", "Load(&L)...", 0},
      {"FileSTSave", "Save(&S)...", 0},
      {"FileSetup", "Setup(&E)...", 0},
      {"FileExit", "Exit (&X)", 0},
      {"MenuEdit", "Edit(&E)", 0},
      {"EditUndo", "Undo(&U)", 0},
      {"EditRedo", "Redo(&R)", 0},
      {"EditSelectAll", "Select All(&A)", 0},
      {"EditRotate0", "Rotate+", 1},
      {"EditRotate1", "Rotate-", -1},
      {"EditHorizontal", "Horizontal Align", 0},
      {"EditVertical", "Vertical Align", 1},
      {"EditEqual", "Equal Intervals", 0},
      {"EditTWist0", "TWist+", 1},
      {"EditTwist1", "TWist-", -1},
      {"EditSameWidth", "Same Width(&S)", 0},
      {"EditOptimize", "Optimize(&O)", 0},
      {"EditFlip", "Flip(&F)", 0},
      {"MenuShape", "Shape(&S)", 0},
      {"ShapePrism", "Prism", 3},
      {"ShapePillar", "Pillar", 4},
      {"ShapePentagon", "Pentagon", 5},
      {"ShapeHexagon", "Hexagon", 6},
      {"ShapeHeptagon", "Heptagon", 7},
      {"ShapeOctagon", "Octagon", 8},
      {"ShapeVertex", "Start from Vertex", 0},
      {"ShapeBall", "Ball", 0},
      {"ShapeCap", "Cap", 1},
      {"ShapeCone", "Cone", 2},
      {"ShapeBevel", "Bevel", 1},
      {"ShapeCushion", "Cushion", 0},
      {"MenuView", "View(&V)", 0},
      {"ViewZoom", "Zoom(&Z)", 0},
      {"Zoom02", "x2(&2)", 2},
      {"Zoom03", "x3(&3)", 3},
      {"Zoom04", "x4(&4)", 4},
      {"Zoom05", "x5(&5)", 5},
      {"Zoom06", "x6(&6)", 6},
      {"Zoom07", "x7(&7)", 7},
      {"Zoom08", "x8(&8)", 8},
      {"ViewGrid", "Grid(&G)", 0},
      {"Grid00", "None(&0)", 0},
      {"Grid01", "1(&1)", 1},
      {"Grid04", "4(&4)", 4},
      {"Grid08", "8(&8)", 8},
      {"ViewSymmetry", "Symmetry(&S)", 0},
      {"ViewSymmetryNone", "None(&N)", 0},
      {"ViewSymmetryMirror", "Mirror Image(&M)", 1},
      {"ViewSymmetryRotation", "Rotation(&R)", 2},
      {"ViewSymmetry4Rotation", "4 Rotation(&4)", 3},
      {"ViewLevel", "Level of Detail(&D)", 0},
      {"ViewLevel01", "Near(&1)", 1},
      {"ViewLevel02", "Middle(&2)", 2},
      {"ViewLevel04", "Far(&3)", 4},
      {"ViewDispBkground", "Disp Background(&D)", 0},
      {"ViewLoadBkground", "Load Background(&L)...", 0},
      {"MenuTools", "Tools(&T)", 0},
      {"MenuHelp", "Help(&H)", 0},
      {"HelpAbout", "About(&A)...", 0},
  };
  // Each action is looked up by object name. A null ends the test at once, because the next lines
  // dereference it.
  for (const auto& c : cases) {
    QAction* a = A(c.name);
    ASSERT_NE(a, nullptr);
    // Compared as std::string so that a failure prints both captions.
    EXPECT_EQ(a->text().toStdString(), c.caption) << c.name;
    // The tag is how a shared handler tells the members of a group apart. FileNew0 to FileNew6
    // carry 0 to 6, Rotate+ and Rotate- carry 1 and -1, and Far carries 4, not 3.
    EXPECT_EQ(ActionTag(a), c.tag) << c.name;
  }
}

// Picking an item of a check group moves the group's mark at once and the
// idle refresh keeps it there; the design marks stand until the first refresh.
TEST_F(MenuActions, CheckGroupsHoldOneMarkEach) {
  // Create, with no refresh yet, so the marks are still the design's and not the settings'.
  f = Create();
  for (const char* name : {"Zoom08", "Grid08", "ViewSymmetry4Rotation", "ShapeVertex"})
    EXPECT_TRUE(A(name)->isChecked()) << name << " is marked in the design";
  // One refresh first, so the picks below start from the refreshed state.
  f->UpdateActions();
  const std::vector<std::vector<const char*>> groups = {
      {"Zoom02", "Zoom03", "Zoom04", "Zoom05", "Zoom06", "Zoom07", "Zoom08"},
      {"Grid00", "Grid01", "Grid04", "Grid08"},
      {"ViewSymmetryNone", "ViewSymmetryMirror", "ViewSymmetryRotation", "ViewSymmetry4Rotation"},
      {"ViewLevel01", "ViewLevel02", "ViewLevel04"},
  };
  // Each member of a group is picked in turn, and every member is checked after each pick. The
  // seven zoom items give 7 × 7 = 49 checks.
  for (const auto& group : groups)
    for (const char* picked : group) {
      Run(picked);
      // Exactly the picked item is marked. The pointer compare other == picked works because both
      // come from the same literals.
      for (const char* other : group) EXPECT_EQ(A(other)->isChecked(), other == picked) << picked << ": " << other;
    }
}

TEST_F(MenuActions, ShortcutsAsDesignedAndNoneShared) {
  Make();
  // Keyed by object name. Exactly these eight actions may have a shortcut.
  const std::map<std::string, const char*> expected = {
      {"EditUndo", "Ctrl+Z"},   {"EditRedo", "Ctrl+Y"},       {"EditSelectAll", "Ctrl+A"},
      {"EditRotate0", "Ctrl+R"}, {"EditRotate1", "Ctrl+T"},   {"EditHorizontal", "Ctrl+W"},
      {"EditVertical", "Ctrl+E"}, {"EditEqual", "Ctrl+D"},
  };
  // Collects every sequence seen, so a key bound to two actions is caught.
  QSet<QKeySequence> seen;
  int withShortcut = 0;
  // findChildren searches recursively, so actions owned by menus are included.
  for (QAction* a : f->findChildren<QAction*>()) {
    // Actions with no shortcut are skipped and are not counted.
    if (a->shortcut().isEmpty()) continue;
    ++withShortcut;
    EXPECT_FALSE(seen.contains(a->shortcut())) << a->shortcut().toString().toStdString() << " used twice";
    seen.insert(a->shortcut());
    const auto e = expected.find(a->objectName().toStdString());
    // ASSERT, because e is dereferenced on the next line.
    ASSERT_NE(e, expected.end()) << a->objectName().toStdString() << " has an unexpected shortcut";
    EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(e->second)));
  }
  // With the lookup above, the count shows that each expected action really has its shortcut, not
  // only that no stray one exists.
  EXPECT_EQ(withShortcut, static_cast<int>(expected.size()));
  // Menu items with a caption of their own show the action's shortcut.
  QAction* item = Item(f->ActionMainMenuBar2, {"Edit(&E)", "R&otate+"});
  ASSERT_NE(item, nullptr);
  // section(tab, 1) takes the text after the first tab. This is the shortcut in the platform's
  // native form, as Qt menus display it.
  EXPECT_EQ(item->text().section(QLatin1Char('\t'), 1), QKeySequence(QStringLiteral("Ctrl+R")).toString(QKeySequence::NativeText));
}

TEST_F(MenuActions, ShortcutRunsTheCommand) {
  CreateShown();
  f = frm_;
  // Activating directly lets the key reach the window's shortcuts without waiting for the window
  // system to give it focus.
  QApplication::setActiveWindow(f);  // not waiting for the display's focus
  // Refreshes enabling before the key is sent. Qt does not fire the shortcut of a disabled action.
  f->UpdateActions();
  // The key goes to the scroll box, not to the action, so it passes through Qt's shortcut
  // dispatch.
  QTest::keyClick(f->ScrollBox1, Qt::Key_A, Qt::ControlModifier);  // Select All
  // A non-empty selection and an undo step together show that Select All ran.
  EXPECT_GT(f->CS.Count, 0);
  EXPECT_TRUE(UBufCanUndo(f->UBuf));
}

// An enabled command's shortcut runs it whichever control has the focus,
// also where that control has a meaning of its own for the keys; the key of
// a disabled command stays the control's.
TEST_F(MenuActions, ShortcutsWinOverTheFocusedControl) {
  CreateShown();
  f = frm_;
  ShowPage(2);
  QApplication::setActiveWindow(f);
  f->SE1->setFocus();
  // Guard: unless the spin box really has focus, the key tests below prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), f->SE1);
  // Undo starts disabled, so Ctrl+Z below must go to the spin box.
  ASSERT_FALSE(A("EditUndo")->isEnabled());
  // End puts the cursor after the text, so typing 7 appends a digit: 1 becomes 17.
  QTest::keyClick(f->SE1, Qt::Key_End);
  QTest::keyClick(f->SE1, Qt::Key_7);
  ASSERT_EQ(f->SE1->value(), 17);
  // Undo is disabled, so its shortcut does not fire. The spin box's own editor takes Ctrl+Z and
  // removes the typed 7, back to 1.
  QTest::keyClick(f->SE1, Qt::Key_Z, Qt::ControlModifier);  // the spin box's own undo
  EXPECT_EQ(f->SE1->value(), 1);

  // Select All is enabled, so it takes Ctrl+A away from the spin box's own select-all.
  QTest::keyClick(f->SE1, Qt::Key_A, Qt::ControlModifier);  // Select All
  EXPECT_GT(f->CS.Count, 0);
  ASSERT_TRUE(UBufCanUndo(f->UBuf));
  // Refreshes so that Undo is enabled now that a step exists.
  f->UpdateActions();
  // Undo is now enabled, so Ctrl+Z runs the window's command. The selection goes back to empty and
  // the spin box keeps its value of 1.
  QTest::keyClick(f->SE1, Qt::Key_Z, Qt::ControlModifier);  // Undo
  EXPECT_EQ(f->CS.Count, 0);
  EXPECT_FALSE(UBufCanUndo(f->UBuf));
  EXPECT_EQ(f->SE1->value(), 1);
}

TEST_F(MenuActions, PopupMenuHoldsTheEightEditCommands) {
  Make();
  ASSERT_NE(f->PopupMenu1, nullptr);
  // The popup's items are compared by pointer, so the popup must share the very action objects.
  const QList<QAction*> items = f->PopupMenu1->actions();
  const char* names[] = {"EditRotate0", "EditRotate1", "EditHorizontal", "EditVertical",
                         "EditEqual",   "EditTWist0",  "EditTwist1",     "EditSameWidth"};
  // Exactly eight items in this order, with no separators.
  ASSERT_EQ(items.size(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(items[i], A(names[i])) << names[i];
}

TEST_F(MenuActions, StartUpMarksFollowTheSettingsNotTheDesign) {
  // Make's marks follow the settings: zoom x2, no grid, no symmetry, Near, 32x32. These are the
  // opposite of the design marks seen in CheckGroupsHoldOneMarkEach.
  Make();
  EXPECT_TRUE(A("Zoom02")->isChecked());
  EXPECT_FALSE(A("Zoom08")->isChecked());
  EXPECT_TRUE(A("Grid00")->isChecked());
  EXPECT_FALSE(A("Grid08")->isChecked());
  EXPECT_TRUE(A("ViewSymmetryNone")->isChecked());
  EXPECT_FALSE(A("ViewSymmetry4Rotation")->isChecked());
  EXPECT_TRUE(A("ViewLevel01")->isChecked());
  EXPECT_TRUE(A("ShapeVertex")->isChecked());
  EXPECT_TRUE(A("FileNew0")->isChecked());
  // Undo and Redo both start disabled.
  EXPECT_FALSE(A("EditUndo")->isEnabled());
  EXPECT_FALSE(A("EditRedo")->isEnabled());
}

TEST_F(MenuActions, IdleLoopRefreshesTheMarks) {
  f = Create();  // no explicit refresh: the design marks stand until the loop is idle
  EXPECT_TRUE(A("Zoom08")->isChecked());
  // Drains the event loop, so the idle refresh moves the marks to the settings.
  tarven::test::RunUntilIdle();
  EXPECT_TRUE(A("Zoom02")->isChecked());
  EXPECT_FALSE(A("Zoom08")->isChecked());
  // Zoom is a setting changed here without any command. The next idle refresh alone has to move
  // the mark to Zoom05.
  Zoom = 5;
  tarven::test::RunUntilIdle();
  EXPECT_TRUE(A("Zoom05")->isChecked());
}

TEST_F(MenuActions, PagesShowTheirCommands) {
  Make();
  // Pages -1 (before the first page switch), 0, 1, 2, 3.
  const struct {
    const char* name;
    // Index page + 1: page -1 reads shown[0] and page 3 reads shown[4].
    bool shown[5];
  } cases[] = {
      {"ShapeBall", {true, true, true, true, false}},         {"ShapeCap", {true, true, true, true, false}},
      {"ShapeCone", {true, true, true, true, false}},         {"ShapeBevel", {true, true, true, true, false}},
      {"ShapeCushion", {true, true, true, true, false}},      {"EditTWist0", {false, true, true, false, false}},
      {"EditTwist1", {false, true, true, false, false}},      {"EditOptimize", {false, false, true, false, false}},
      {"EditFlip", {false, true, false, false, false}},       {"ViewSymmetry", {false, false, true, false, false}},
      {"EditSameWidth", {false, false, false, false, true}},  {"ViewDispBkground", {false, true, true, false, true}},
      {"ViewLoadBkground", {false, true, true, false, true}}, {"ShapePrism", {true, true, true, true, true}},
      {"EditRotate0", {true, true, true, true, true}},
  };
  // Page 3 comes first, so each later page is reached by a real switch. Page -1 comes last: it is
  // set by hand and refreshed, giving the state before any page switch.
  for (int page : {3, 0, 1, 2, 3, -1}) {
    if (page >= 0)
      ShowPage(page);
    else {
      f->page = -1;
      f->UpdateActions();
    }
    for (const auto& c : cases)
      EXPECT_EQ(A(c.name)->isVisible(), c.shown[page + 1]) << c.name << " on page " << page;
  }
  // A menu item with its own caption follows its action.
  ShowPage(3);
  // The Edit menu's own "T&Wist+" item hides on page 3, as EditTWist0 does there, and comes back
  // on page 0.
  EXPECT_FALSE(Item(f->ActionMainMenuBar2, {"Edit(&E)", "T&Wist+"})->isVisible());
  ShowPage(0);
  EXPECT_TRUE(Item(f->ActionMainMenuBar2, {"Edit(&E)", "T&Wist+"})->isVisible());
}

TEST_F(MenuActions, EnablingFollowsTheSelectionAndPage) {
  Make();
  ShowPage(1);
  EXPECT_FALSE(A("EditRotate0")->isEnabled());
  EXPECT_TRUE(A("EditTWist0")->isEnabled());  // the extrusion twist needs no selection
  ShowPage(0);
  // On page 0 the same command is shown but disabled while nothing is selected.
  EXPECT_FALSE(A("EditTWist0")->isEnabled());
  ShowPage(3);
  // Same Width is shown on page 3 but disabled until something is selected.
  EXPECT_FALSE(A("EditSameWidth")->isEnabled());
  Run("EditSelectAll");
  ASSERT_GT(f->CS.Count, 0);
  for (const char* name : {"EditRotate0", "EditRotate1", "EditHorizontal", "EditVertical", "EditEqual",
                           "EditSameWidth"})
    EXPECT_TRUE(A(name)->isEnabled()) << name;
  ShowPage(2);  // the selection stays: Rotate is enabled on the "Bitmap" page too
  EXPECT_TRUE(A("EditRotate0")->isEnabled());
}

TEST_F(MenuActions, CushionOnlyAt32x32) {
  Make();
  // Aspect ratios 0 to 6. FileNew3, for instance, must give AR 3, that is 256x4.
  for (int ar = 0; ar < 7; ++ar) {
    // The temporary string lives until the end of the call, so its c_str() stays valid for Run.
    Run(("FileNew" + std::to_string(ar)).c_str());
    ASSERT_EQ(f->CS.AR, ar);
    // Only AR 0 enables Cushion. Ball stays enabled at every ratio.
    EXPECT_EQ(A("ShapeCushion")->isEnabled(), ar == 0) << "AR " << ar;
    EXPECT_TRUE(A("ShapeBall")->isEnabled());
    // The FileNew group marks exactly the ratio just chosen.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(A(("FileNew" + std::to_string(k)).c_str())->isChecked(), k == ar);
  }
}

TEST_F(MenuActions, UndoAndRedoEnablingThroughAFullRing) {
  Make();
  // Each of the 300 steps stores CP[1][1].x = i / 1000, so the value after undoing tells which
  // step is current.
  for (int i = 1; i <= 300; ++i) {  // more steps than the ring holds
    f->CS.CP[1][1].x = static_cast<float>(i) / 1000.0f;
    // Pushed straight to the ring, without any command, so the selection is untouched.
    UBufPush(f->UBuf, f->CS);
  }
  // Enabling is refreshed only here, after all the pushes.
  f->UpdateActions();
  EXPECT_TRUE(A("EditUndo")->isEnabled());
  EXPECT_FALSE(A("EditRedo")->isEnabled());
  int undos = 0;
  // Stops when Undo turns disabled. The cap of 400 ends the loop if the rule never disables it.
  while (A("EditUndo")->isEnabled() && undos < 400) {
    Run("EditUndo");
    ++undos;
  }
  EXPECT_EQ(undos, 255);
  // 255 undos from step 300 reach step 300 − 255 = 45, the oldest one the ring still holds. Steps
  // 1 to 44 can no longer be reached.
  EXPECT_EQ(f->CS.CP[1][1].x, 45.0f / 1000.0f);  // the oldest step kept
  int redos = 0;
  while (A("EditRedo")->isEnabled() && redos < 400) {
    Run("EditRedo");
    ++redos;
  }
  EXPECT_EQ(redos, 255);
  // Redo walks all 255 steps back to the newest one, step 300.
  EXPECT_EQ(f->CS.CP[1][1].x, 300.0f / 1000.0f);
  // Undo, then a new edit: nothing to redo.
  Run("EditUndo");
  EXPECT_TRUE(A("EditRedo")->isEnabled());
  // Select All pushes a new step, and the redo branch is dropped.
  Run("EditSelectAll");
  EXPECT_FALSE(A("EditRedo")->isEnabled());
}

TEST_F(MenuActions, UndoPastTheOldestStepDoesNothing) {
  Make();
  // Select All and then one Undo leave the ring at its oldest step.
  Run("EditSelectAll");
  Run("EditUndo");
  ASSERT_FALSE(A("EditUndo")->isEnabled());
  // The ring position and one point are kept, to show that nothing moved.
  const int32_t p0 = f->UBuf.p0;
  const float x = f->CS.CP[0][5].x;
  // A stale enabled state: the rule is asked again when the command runs.
  A("EditUndo")->setEnabled(true);
  // trigger() runs the handler despite the rule. The handler must itself check that an undo step
  // exists.
  A("EditUndo")->trigger();
  // The ring position, the aspect ratio and the point are all unchanged.
  EXPECT_EQ(f->UBuf.p0, p0);
  EXPECT_EQ(f->CS.AR, 0);
  EXPECT_EQ(f->CS.CP[0][5].x, x);
}

}  // namespace
