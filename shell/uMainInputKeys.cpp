// Keys, the "Bitmap" page's step buttons, its point edits and copy/paste.
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

#include "uMain.h"
#include "uMainInputPages.h"
#include "uMainWidgets.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedPrim.h"

namespace tarven {

namespace {

// The number in `text`, or `fallback` when it holds none.
int32_t StrToIntDef(const QString& text, int32_t fallback) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok, 10);
  return ok ? v : fallback;
}

// Editor units of one arrow-key step.
int32_t KeyStep(Qt::KeyboardModifiers shift) {
  const bool wide = shift.testFlag(Qt::ShiftModifier);
  if (SnapGrid == 0) return wide ? 8 : 1;
  return wide ? 2 * SnapGrid : SnapGrid;
}

}  // namespace

void TMainFrm::FormKeyUp(int Key, Qt::KeyboardModifiers Shift) {
  if (page == 2) {
    switch (Key) {
      case Qt::Key_Left: BitBtnXupClick(); break;
      case Qt::Key_Right: BitBtnXDnClick(); break;
      case Qt::Key_Up: BitBtnYUpClick(); break;
      case Qt::Key_Down: BitBtnYDnClick(); break;
      case Qt::Key_PageUp: BitBtnZUpClick(); break;
      case Qt::Key_PageDown: BitBtnZDnClick(); break;
      default:
        if (!Shift.testFlag(Qt::ControlModifier)) return;
        if (Key == Qt::Key_C) {
          CanCp = true;
          CpClip[0] = StrToIntDef(NEX->text(), 127);
          CpClip[1] = StrToIntDef(NEY->text(), 127);
          CpClip[2] = StrToIntDef(NEZ->text(), 127);
        } else if (Key == Qt::Key_V && CanCp) {
          ApplyRGBToSelection(CS, CpClip[0], CpClip[1], CpClip[2], Image->Picture, GLFreeForm1);
          EndPointEdit();
        }
        return;  // copy and paste are no undo steps
    }
    UBufPush(UBuf, CS);
    return;
  }
  const TProfilePage* p = ProfilePage(page);
  if (p == nullptr) return;
  const int32_t s = KeyStep(Shift);
  switch (Key) {
    case Qt::Key_Left: p->Move(CS, -s, 0); break;
    case Qt::Key_Right: p->Move(CS, s, 0); break;
    case Qt::Key_Up: p->Move(CS, 0, s); break;
    case Qt::Key_Down: p->Move(CS, 0, -s); break;
    default: return;
  }
  RefreshAfterEdit();
}

void TMainFrm::NudgeByStep(int32_t dx, int32_t dy, int32_t dz) {
  const int32_t v = SE1->value();
  NudgeSelection(CS, dx * v, dy * v, dz * v, Image->Picture, GLFreeForm1);
  EndPointEdit();
  FocusScrollBox();
}

// The changed points are where the next move or command of a profile page
// starts from, as after every other edit: a move from the old DP, or an
// align or rotate about the old mean, would put them back.
void TMainFrm::EndPointEdit() {
  UpdateCtrlState(CS);
  CopyCPToDP(CS);
  Image->PictureChanged();
  UpdatePointEdits();
}

// The x-up and z-up buttons lower their coordinate, the y-up button raises it.
void TMainFrm::BitBtnXupClick() { NudgeByStep(-1, 0, 0); }
void TMainFrm::BitBtnXDnClick() { NudgeByStep(1, 0, 0); }
void TMainFrm::BitBtnYUpClick() { NudgeByStep(0, 1, 0); }
void TMainFrm::BitBtnYDnClick() { NudgeByStep(0, -1, 0); }
void TMainFrm::BitBtnZUpClick() { NudgeByStep(0, 0, -1); }
void TMainFrm::BitBtnZDnClick() { NudgeByStep(0, 0, 1); }

void TMainFrm::SE1Exit() { FocusScrollBox(); }

void TMainFrm::BitBtnXYZUpdateClick() {
  ApplyRGBToSelection(CS, StrToIntDef(NEX->text(), 127), StrToIntDef(NEY->text(), 127),
                      StrToIntDef(NEZ->text(), 127), Image->Picture, GLFreeForm1);
  EndPointEdit();
  FocusScrollBox();
}

void TMainFrm::FocusScrollBox() {
  if (isVisible()) ScrollBox1->setFocus();
}

void TMainFrm::UpdatePointEdits() {
  QLineEdit* const edits[3] = {NEX, NEY, NEZ};
  for (QLineEdit* e : edits) e->setEnabled(false);
  if (CS.Count != 1) return;  // the texts keep the last single selection
  // The seam and pole copies of the one point carry the same values.
  for (int32_t row = 0; row < Rows; ++row)
    for (int32_t col = 0; col < Cols; ++col) {
      if (CS.SP[col][row] == 0) continue;
      int32_t rgb[3] = {0, 0, 0};
      PointToRGB(CS.CP, col, row, rgb[0], rgb[1], rgb[2]);
      for (int i = 0; i < 3; ++i) edits[i]->setText(QString::number(rgb[i]));
    }
  for (QLineEdit* e : edits) e->setEnabled(true);
}

}  // namespace tarven
