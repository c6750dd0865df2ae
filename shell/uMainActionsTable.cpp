// The table of actions, their update rules and the menu trees.
#include <array>

#include "uMain.h"
#include "uMainActions.h"
#include "uReg.h"
#include "uUndoRing.h"

namespace tarven {

namespace {

// True on the pages with a background picture slot (0, 1 and 3); page 2 and the page -1 before the
// first switch give -1 from BackgroundIndex and so false.
bool ProfilePage(const TMainFrm& f) { return BackgroundIndex(f.page) >= 0; }

// Only the third slot is set, and it gets the row's Tag. The FileNew rows carry tags 0 to 6, so
// exactly the row whose tag equals CS.AR matches; with CS.AR == 2 that is "128x8(&2)".
const TUpdateRule FileNewXXUpdate{nullptr, nullptr, [](const TMainFrm& f, int32_t tag) -> TRuleResult {
                                    return tag == f.CS.AR;
                                  }};
// The second slot asks the undo ring, so the state follows each UBufPush and each undo step
// without this table keeping any state of its own.
const TUpdateRule EditUndoUpdate{nullptr,
                                 [](const TMainFrm& f, int32_t) -> TRuleResult { return UBufCanUndo(f.UBuf); },
                                 nullptr};
// Mirrors EditUndoUpdate with the redo side of the same ring.
const TUpdateRule EditRedoUpdate{nullptr,
                                 [](const TMainFrm& f, int32_t) -> TRuleResult { return UBufCanRedo(f.UBuf); },
                                 nullptr};
// Shared by the rotate, align and equal-interval rows: each needs at least one point in CS to act
// on, whatever the page.
const TUpdateRule EditUpdate{nullptr, [](const TMainFrm& f, int32_t) -> TRuleResult { return f.CS.Count > 0; },
                             nullptr};
// Page 0 needs a selection for the second slot, page 1 does not: on page 1 the second slot is true
// even with CS.Count == 0.
const TUpdateRule EditTWistXUpdate{
    [](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 0 || f.page == 1; },
    [](const TMainFrm& f, int32_t) -> TRuleResult { return (f.page == 0 && f.CS.Count > 0) || f.page == 1; },
    nullptr};
// Both slots need page 3; the second also needs at least one point in CS, so on any other page
// both slots are false.
const TUpdateRule EditSameWidthUpdate{
    [](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 3; },
    [](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 3 && f.CS.Count > 0; }, nullptr};
// Only the first slot depends on the page; the second is constant, so page 1 alone decides this
// row's state.
const TUpdateRule EditOptimizeUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 1; },
                                     [](const TMainFrm&, int32_t) -> TRuleResult { return true; }, nullptr};
// Same shape as EditOptimizeUpdate, with page 0 in place of page 1.
const TUpdateRule EditFlipUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 0; },
                                 [](const TMainFrm&, int32_t) -> TRuleResult { return true; }, nullptr};
// page <= 2 includes -1, the page before the first page switch.
const TUpdateRule ShapeUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return f.page <= 2; },
                              [](const TMainFrm&, int32_t) -> TRuleResult { return true; }, nullptr};
// The first slot matches ShapeUpdate. The second holds only when CS.AR is 0, the value carried as
// tag by FileNew0 (32x32).
const TUpdateRule ShapeCushionUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return f.page <= 2; },
                                     [](const TMainFrm& f, int32_t) -> TRuleResult { return f.CS.AR == 0; },
                                     nullptr};
// Zoom rows carry tags 2 to 8, so exactly one matches while Zoom stays in that range.
// FormMouseWheel clamps it there.
const TUpdateRule ZoomXXUpdate{nullptr, nullptr,
                               [](const TMainFrm&, int32_t tag) -> TRuleResult { return tag == Zoom; }};
// Grid rows carry tags 0, 1, 4 and 8. A SnapGrid outside these four values matches no row.
const TUpdateRule GridXXUpdate{nullptr, nullptr,
                               [](const TMainFrm&, int32_t tag) -> TRuleResult { return tag == SnapGrid; }};
// Applied to the "Symmetry" submenu row itself, not its items; the items use
// ViewSymmetryNumUpdate.
const TUpdateRule ViewSymmetryUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return f.page == 1; },
                                     [](const TMainFrm&, int32_t) -> TRuleResult { return true; }, nullptr};
// Symmetry items carry tags 0 to 3 and match the current Symmetry value one to one.
const TUpdateRule ViewSymmetryNumUpdate{
    nullptr, nullptr, [](const TMainFrm&, int32_t tag) -> TRuleResult { return tag == Symmetry; }};
// The level rows carry tags 1, 2 and 4, not 1 to 3. "Far(&3)" matches ViewLevel == 4, so a level
// of 3 matches none.
const TUpdateRule ViewLevelXXUpdate{nullptr, nullptr,
                                    [](const TMainFrm&, int32_t tag) -> TRuleResult { return tag == ViewLevel; }};
// The only rule that fills all three slots. The third reads the per-page show flag, which
// ViewLoadBkgroundExecute sets after a load.
const TUpdateRule ViewDispBkgroundUpdate{
    [](const TMainFrm& f, int32_t) -> TRuleResult { return ProfilePage(f); },
    [](const TMainFrm&, int32_t) -> TRuleResult { return true; },
    [](const TMainFrm& f, int32_t) -> TRuleResult {
      // Needed before indexing. Without it, page 2 or -1 would index ShowBackground with -1;
      // nullopt leaves the third slot without an answer.
      if (!ProfilePage(f)) return std::nullopt;
      // BackgroundIndex maps the page to its slot; on page 3 this reads ShowBackground[2].
      return ShowBackground[BackgroundIndex(f.page)];
    }};
// The same page test as the display rule, with a constant second slot. Loading is offered only
// where BackgroundIndex has a slot.
const TUpdateRule ViewLoadBkgroundUpdate{[](const TMainFrm& f, int32_t) -> TRuleResult { return ProfilePage(f); },
                                         [](const TMainFrm&, int32_t) -> TRuleResult { return true; }, nullptr};

using M = TMainFrm;
// Category string shared by the Texture and File rows. MenuTexture itself keeps an empty category.
constexpr const char* kFile = "File";
// Category of MenuTools only; no other row uses it.
constexpr const char* kTools = "Tools";

// Name, caption, Tag, shortcut, group, checked in the design, AutoCheck,
// category, OnExecute, OnUpdate.
const TActionRow kActions[] = {
    {"MenuTexture", "Texture(&T)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"FileTxInit", "Reset(&R)", 0, "", 0, false, false, kFile, &M::FileTxInitExecute, nullptr},
    {"FileTxLoad", "Load(&L)...", 0, "", 0, false, false, kFile, &M::FileTxLoadExecute, nullptr},
    {"MenuFile", "File(&F)", 0, "", 0, false, false, kFile, &M::DummyExecute, nullptr},
    {"FileSTInit", "New(&R)", 0, "", 0, false, false, kFile, &M::DummyExecute, nullptr},
    {"FileNew0", "32x32(&0)", 0, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew1", "64x16(&1)", 1, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew2", "128x8(&2)", 2, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew3", "256x4(&3)", 3, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew4", "16x64(&4)", 4, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew5", "8x128(&5)", 5, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileNew6", "4x256(&6)", 6, "", 0, false, false, kFile, &M::FileNewXXExecute, &FileNewXXUpdate},
    {"FileSTLoad", "Load(&L)...", 0, "", 0, false, false, kFile, &M::FileSTLoadExecute, nullptr},
    {"FileSTSave", "Save(&S)...", 0, "", 0, false, false, kFile, &M::FileSTSaveExecute, nullptr},
    {"FileSetup", "Setup(&E)...", 0, "", 0, false, false, kFile, &M::FileSetupExecute, nullptr},
    {"FileExit", "Exit (&X)", 0, "", 0, false, false, kFile, &M::FileExitExecute, nullptr},
    {"MenuEdit", "Edit(&E)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"EditUndo", "Undo(&U)", 0, "Ctrl+Z", 0, false, false, "", &M::EditUndoExecute, &EditUndoUpdate},
    {"EditRedo", "Redo(&R)", 0, "Ctrl+Y", 0, false, false, "", &M::EditRedoExecute, &EditRedoUpdate},
    {"EditSelectAll", "Select All(&A)", 0, "Ctrl+A", 0, false, false, "", &M::EditSelectAllExecute, nullptr},
    {"EditRotate0", "Rotate+", 1, "Ctrl+R", 0, false, false, "", &M::EditRotateXExecute, &EditUpdate},
    {"EditRotate1", "Rotate-", -1, "Ctrl+T", 0, false, false, "", &M::EditRotateXExecute, &EditUpdate},
    {"EditHorizontal", "Horizontal Align", 0, "Ctrl+W", 0, false, false, "", &M::EditAlignExecute, &EditUpdate},
    {"EditVertical", "Vertical Align", 1, "Ctrl+E", 0, false, false, "", &M::EditAlignExecute, &EditUpdate},
    {"EditEqual", "Equal Intervals", 0, "Ctrl+D", 0, false, false, "", &M::EditEqualExecute, &EditUpdate},
    {"EditTWist0", "TWist+", 1, "", 0, false, false, "", &M::EditTWistXExecute, &EditTWistXUpdate},
    {"EditTwist1", "TWist-", -1, "", 0, false, false, "", &M::EditTWistXExecute, &EditTWistXUpdate},
    {"EditSameWidth", "Same Width(&S)", 0, "", 0, false, false, "", &M::EditSameWidthExecute,
     &EditSameWidthUpdate},
    {"EditOptimize", "Optimize(&O)", 0, "", 0, false, false, "", &M::EditOptimizeExecute, &EditOptimizeUpdate},
    {"EditFlip", "Flip(&F)", 0, "", 0, false, false, "", &M::EditFlipExecute, &EditFlipUpdate},
    {"MenuShape", "Shape(&S)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"ShapePrism", "Prism", 3, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapePillar", "Pillar", 4, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapePentagon", "Pentagon", 5, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapeHexagon", "Hexagon", 6, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapeHeptagon", "Heptagon", 7, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapeOctagon", "Octagon", 8, "", 0, false, false, "", &M::ShapePillarExecute, nullptr},
    {"ShapeVertex", "Start from Vertex", 0, "", 0, true, false, "", &M::ShapeVertexExecute, nullptr},
    {"ShapeBall", "Ball", 0, "", 0, false, false, "", &M::ShapeBallExecute, &ShapeUpdate},
    {"ShapeCap", "Cap", 1, "", 0, false, false, "", &M::ShapeBallExecute, &ShapeUpdate},
    {"ShapeCone", "Cone", 2, "", 0, false, false, "", &M::ShapeBallExecute, &ShapeUpdate},
    {"ShapeBevel", "Bevel", 1, "", 0, false, false, "", &M::ShapeBevelExecute, &ShapeUpdate},
    {"ShapeCushion", "Cushion", 0, "", 0, false, false, "", &M::ShapeCushionExecute, &ShapeCushionUpdate},
    {"MenuView", "View(&V)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"ViewZoom", "Zoom(&Z)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"Zoom02", "x2(&2)", 2, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom03", "x3(&3)", 3, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom04", "x4(&4)", 4, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom05", "x5(&5)", 5, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom06", "x6(&6)", 6, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom07", "x7(&7)", 7, "", 1, false, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"Zoom08", "x8(&8)", 8, "", 1, true, false, "", &M::ZoomXXExecute, &ZoomXXUpdate},
    {"ViewGrid", "Grid(&G)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"Grid00", "None(&0)", 0, "", 2, false, false, "", &M::GridXXExecute, &GridXXUpdate},
    {"Grid01", "1(&1)", 1, "", 2, false, false, "", &M::GridXXExecute, &GridXXUpdate},
    {"Grid04", "4(&4)", 4, "", 2, false, false, "", &M::GridXXExecute, &GridXXUpdate},
    {"Grid08", "8(&8)", 8, "", 2, true, false, "", &M::GridXXExecute, &GridXXUpdate},
    {"ViewSymmetry", "Symmetry(&S)", 0, "", 0, false, false, "", &M::DummyExecute, &ViewSymmetryUpdate},
    {"ViewSymmetryNone", "None(&N)", 0, "", 5, false, false, "", &M::ViewSymmetryExecute, &ViewSymmetryNumUpdate},
    {"ViewSymmetryMirror", "Mirror Image(&M)", 1, "", 5, false, false, "", &M::ViewSymmetryExecute,
     &ViewSymmetryNumUpdate},
    {"ViewSymmetryRotation", "Rotation(&R)", 2, "", 5, false, false, "", &M::ViewSymmetryExecute,
     &ViewSymmetryNumUpdate},
    {"ViewSymmetry4Rotation", "4 Rotation(&4)", 3, "", 5, true, false, "", &M::ViewSymmetryExecute,
     &ViewSymmetryNumUpdate},
    {"ViewLevel", "Level of Detail(&D)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"ViewLevel01", "Near(&1)", 1, "", 4, false, false, "", &M::ViewLevelXXExecute, &ViewLevelXXUpdate},
    {"ViewLevel02", "Middle(&2)", 2, "", 4, false, false, "", &M::ViewLevelXXExecute, &ViewLevelXXUpdate},
    {"ViewLevel04", "Far(&3)", 4, "", 4, false, false, "", &M::ViewLevelXXExecute, &ViewLevelXXUpdate},
    {"ViewDispBkground", "Disp Background(&D)", 0, "", 6, false, true, "", &M::ViewDispBkgroundExecute,
     &ViewDispBkgroundUpdate},
    {"ViewLoadBkground", "Load Background(&L)...", 0, "", 0, false, false, "", &M::ViewLoadBkgroundExecute,
     &ViewLoadBkgroundUpdate},
    {"MenuTools", "Tools(&T)", 0, "", 0, false, false, kTools, &M::DummyExecute, nullptr},
    {"MenuHelp", "Help(&H)", 0, "", 0, false, false, "", &M::DummyExecute, nullptr},
    {"HelpAbout", "About(&A)...", 0, "", 0, false, false, "", &M::HelpAboutExecute, nullptr},
};

// Caption of menu entries that have no action name. Such an entry stands for a dividing line
// rather than an action.
constexpr const char* kSeparator = "-";

// Entries are (depth, action name[, caption]). Depth 0 opens a top-level menu and depth 1 lists
// its items, so this bar holds the single Texture menu with Reset and Load.
const TMenuEntry kBar0[] = {
    {0, "MenuTexture"},
    {1, "FileTxInit"},
    {1, "FileTxLoad"},
};

// Each entry nests under the nearest earlier entry one depth lower: the depth-2 FileNew rows sit
// under FileSTInit, and the Zoom rows under ViewZoom. Names must match kActions names exactly,
// including the lower-case "EditTwist1". A third field gives the item a caption other than the
// row's, here mostly to move the accelerator letter ("R&otate+" against the row's "Rotate+"). The
// Tools menu gets one entry with no action and the "&ActionClientItem0" caption.
const TMenuEntry kBar1[] = {
    {0, "MenuFile"},
    {1, "FileSTInit"},
    {2, "FileNew0"},
    {2, "FileNew1"},
    {2, "FileNew2"},
    {2, "FileNew3"},
    {2, "FileNew4"},
    {2, "FileNew5"},
    {2, "FileNew6"},
    {1, "FileSTLoad"},
    {1, "FileSTSave"},
    {1, nullptr, kSeparator},
    {1, "FileSetup"},
    {1, nullptr, kSeparator},
    {1, "FileExit"},

    {0, "MenuEdit"},
    {1, "EditUndo"},
    {1, "EditRedo"},
    {1, nullptr, kSeparator},
    {1, "EditSelectAll"},
    {1, nullptr, kSeparator},
    {1, "EditRotate0", "R&otate+"},
    {1, "EditRotate1", "Ro&tate-"},
    {1, "EditHorizontal", "&Horizontal Align"},
    {1, "EditVertical", "&Vertical Align"},
    {1, "EditEqual", "&Equal Intervals"},
    {1, "EditTWist0", "T&Wist+"},
    {1, "EditTwist1", "TW&ist-"},
    {1, "EditSameWidth"},
    {1, "EditOptimize", "Optimize(&P)"},
    {1, "EditFlip"},

    {0, "MenuShape"},
    {1, "ShapePrism", "&Prism"},
    {1, "ShapePillar", "P&illar"},
    {1, "ShapePentagon", "Pe&ntagon"},
    {1, "ShapeHexagon", "H&exagon"},
    {1, "ShapeHeptagon", "&Heptagon"},
    {1, "ShapeOctagon", "&Octagon"},
    {1, "ShapeVertex", "&Start from Vertex"},
    {1, nullptr, kSeparator},
    {1, "ShapeBevel", "Be&vel"},
    {1, "ShapeBall", "&Ball"},
    {1, "ShapeCap", "&Cap"},
    {1, "ShapeCone"},
    {1, "ShapeCushion", "C&ushion"},

    {0, "MenuView"},
    {1, "ViewZoom"},
    {2, "Zoom02"},
    {2, "Zoom03"},
    {2, "Zoom04"},
    {2, "Zoom05"},
    {2, "Zoom06"},
    {2, "Zoom07"},
    {2, "Zoom08"},
    {1, "ViewGrid"},
    {2, "Grid00"},
    {2, "Grid01"},
    {2, "Grid04"},
    {2, "Grid08"},
    {1, "ViewSymmetry"},
    {2, "ViewSymmetryNone"},
    {2, "ViewSymmetryMirror"},
    {2, "ViewSymmetryRotation"},
    {2, "ViewSymmetry4Rotation"},
    {1, "ViewLevel"},
    {2, "ViewLevel01"},
    {2, "ViewLevel02"},
    {2, "ViewLevel04"},
    {1, nullptr, kSeparator},
    {1, "ViewDispBkground", "D&isp Background"},
    {1, "ViewLoadBkground"},

    // The plug-in host puts its entries here.
    {0, "MenuTools"},
    {1, nullptr, "&ActionClientItem0"},

    {0, "MenuHelp"},
    {1, "HelpAbout"},
};

// Action names offered in the image's context menu, a subset of the Edit rows in their table order
// without Optimize and Flip. Like the menu entries, they are looked up by exact name.
constexpr std::array<const char*, 8> kPopup = {"EditRotate0",   "EditRotate1", "EditHorizontal", "EditVertical",
                                               "EditEqual",     "EditTWist0",  "EditTwist1",     "EditSameWidth"};

}  // namespace

// Maps an editor page to its slot in the per-page background arrays (ShowBackground and the loaded
// flags). It returns -1 for pages without a picture.
int BackgroundIndex(int page) {
  switch (page) {
    case 0: return 0;
    case 1: return 1;
    // Page 3 takes slot 2 because page 2 has no background, keeping the slots dense at 0, 1 and 2.
    case 3: return 2;
    // Covers page 2, the -1 before the first page switch, and any other value. Callers such as
    // ProfilePage test for a negative result before indexing.
    default: return -1;
  }
}

// Spans over arrays with static storage, so callers can keep them for the whole program run.
std::span<const TActionRow> ActionRows() { return kActions; }
std::span<const TMenuEntry> MenuBar0() { return kBar0; }
std::span<const TMenuEntry> MenuBar1() { return kBar1; }
// The span's element type const char* const keeps the array and its pointers read-only; its length
// is the array's 8.
std::span<const char* const> PopupActions() { return kPopup; }

}  // namespace tarven
