// The handlers of the menu actions. An edit or shape command runs the
// routine of the page shown and ends with RefreshAfterEdit on every page,
// also where nothing was called; view commands redraw without an undo step.
#include <QAction>

#include "About.h"
#include "uMain.h"
#include "uMainActions.h"
#include "uMesh.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedTarven.h"
#include "uSculptedTarvenOps.h"
#include "uSculptedZelk.h"
#include "uSetupDlg.h"
#include "uUndoRing.h"

namespace tarven {

namespace {

// Undo or redo: the ring's step, the redraw and the mesh; no undo step. A
// change of aspect ratio also rewrites status panel 0 and redraws a grid
// texture for the new grid (a picture texture stays).
void StepThroughRing(TMainFrm& f, void (*step)(TUBuf&, TSPCtrlState&)) {
  const int32_t before = f.CS.AR;
  step(f.UBuf, f.CS);
  f.TabControlChange();
  RefreshMesh(f.CS, f.GLFreeForm1);
  if (f.CS.AR == before) return;
  f.ShowAspectRatio();
  if (f.GLFreeForm1.GridTexture) f.ResetTexture();
}

}  // namespace

void TMainFrm::DummyExecute(QAction*) {}

void TMainFrm::FileNewXXExecute(QAction* Sender) {
  NewShape(ActionTag(Sender));
  ResetTexture();
  TabControlChange();
  UBufPush(UBuf, CS);
}

void TMainFrm::FileSetupExecute(QAction*) {
  if (SetupDlg != nullptr) SetupDlg->Execute();
}

void TMainFrm::FileExitExecute(QAction*) { close(); }

void TMainFrm::HelpAboutExecute(QAction*) {
  if (AboutBox != nullptr) AboutBox->exec();
}

void TMainFrm::EditUndoExecute(QAction*) { StepThroughRing(*this, UBufUndo); }

void TMainFrm::EditRedoExecute(QAction*) { StepThroughRing(*this, UBufRedo); }

void TMainFrm::EditSelectAllExecute(QAction*) {
  switch (page) {
    case 0: TarvenSelectAll(CS); break;
    case 1: MirvostanSelectAll(CS); break;
    case 2: SelectAllPoints(CS); break;
    case 3: ZelkSelectAll(CS); break;
    default: break;
  }
  RefreshAfterEdit();
}

void TMainFrm::EditRotateXExecute(QAction* Sender) {
  const int32_t degrees = ActionTag(Sender) * RotateDegree;
  switch (page) {
    case 0: TarvenRotate(CS, degrees); break;
    case 1: MirvostanRotate(CS, degrees); break;
    case 3: ZelkRotate(CS, degrees); break;
    default: break;
  }
  RefreshAfterEdit();
}

void TMainFrm::EditAlignExecute(QAction* Sender) {
  const bool vertical = ActionTag(Sender) == 1;
  switch (page) {
    case 0: TarvenAlign(CS, vertical); break;
    case 1: MirvostanAlign(CS, vertical); break;
    case 3: ZelkAlign(CS, vertical); break;
    default: break;
  }
  RefreshAfterEdit();
}

void TMainFrm::EditEqualExecute(QAction*) {
  switch (page) {
    case 0: TarvenEqualIntervals(CS); break;
    case 1: MirvostanEqualIntervals(CS); break;
    case 3: ZelkEqualIntervals(CS); break;
    default: break;
  }
  RefreshAfterEdit();
}

void TMainFrm::EditTWistXExecute(QAction* Sender) {
  const double degrees = static_cast<double>(ActionTag(Sender)) * TwistDegree;
  if (page == 0) {
    int32_t count = 0, first = -1, last = -1;
    TarvenSelectedRange(CS, count, first, last);
    if (count > 1) MirvostanTwist(CS, first, last, degrees);
  } else if (page == 1) {
    MirvostanTwist(CS, CapRows, Rows - CapRows - 1, degrees);
  }
  RefreshAfterEdit();
}

// On the bend page RefreshAfterEdit is ZelkDraw with BitmapZelk, RefreshMesh
// and UBufPush; on the other pages the command does nothing at all.
void TMainFrm::EditSameWidthExecute(QAction*) {
  if (page != 3) return;
  ZelkSameWidth(CS);
  RefreshAfterEdit();
}

void TMainFrm::EditOptimizeExecute(QAction*) {
  if (page == 1) MirvostanOptimize(CS);
  RefreshAfterEdit();
}

void TMainFrm::EditFlipExecute(QAction*) {
  if (page == 0) TarvenFlip(CS);
  RefreshAfterEdit();
}

void TMainFrm::ShapePillarExecute(QAction* Sender) {
  const int32_t sides = ActionTag(Sender) & 0xF;
  const bool fromVertex = Action(QStringLiteral("ShapeVertex"))->isChecked();
  switch (page) {
    case 0:
    case 1:
    case 2: MirvostanShapePillar(CS, sides, fromVertex); break;
    case 3: ZelkShapePillar(CS, sides, fromVertex); break;
    default: break;
  }
  RefreshAfterEdit();
}

// The check mark of Start from Vertex is the option's only record.
void TMainFrm::ShapeVertexExecute(QAction* Sender) { Sender->setChecked(!Sender->isChecked()); }

void TMainFrm::ShapeBallExecute(QAction* Sender) {
  TarvenShapeBall(CS, ActionTag(Sender));
  RefreshAfterEdit();
}

void TMainFrm::ShapeBevelExecute(QAction* Sender) {
  TarvenBevel(CS, ActionTag(Sender));
  RefreshAfterEdit();
}

void TMainFrm::ShapeCushionExecute(QAction*) {
  MirvostanCushion(CS);
  RefreshAfterEdit();
}

void TMainFrm::ZoomXXExecute(QAction* Sender) {
  Zoom = ActionTag(Sender);
  TabControlChange();
}

void TMainFrm::GridXXExecute(QAction* Sender) {
  SnapGrid = ActionTag(Sender);
  TabControlChange();
}

void TMainFrm::ViewSymmetryExecute(QAction* Sender) { Symmetry = ActionTag(Sender); }

// The mesh is rebuilt from CP at the new level; DP is not copied.
void TMainFrm::ViewLevelXXExecute(QAction* Sender) {
  ViewLevel = ActionTag(Sender);
  BuildMesh(CS.CP, GLFreeForm1);
  TabControlChange();
}

// Switches the page's background on only when a picture was loaded for it.
void TMainFrm::ViewDispBkgroundExecute(QAction*) {
  const int k = BackgroundIndex(page);
  if (k < 0) return;
  ShowBackground[k] = !ShowBackground[k] && BackgroundLoaded[k];
  DrawPage();
}

}  // namespace tarven
