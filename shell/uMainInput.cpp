// Mouse gestures on the editor image: picks and drags, rubber bands, the
// "Bitmap" page's click and band selection, the context menu and the readouts.
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "uMain.h"
#include "uMainInputPages.h"
#include "uMainWidgets.h"
#include "uMesh.h"
#include "uPointGrid.h"
#include "uProfilePage.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedTarven.h"
#include "uSculptedZelk.h"

namespace tarven {

namespace {

const TProfilePage kTarvenPage{mTarvenMove, mTarvenRenge, TarvenPointDown, TarvenSelectRect, TarvenMove};
const TProfilePage kMirvostanPage{mMirvostanMove, mMirvostanRenge, MirvostanPointDown, MirvostanSelectRect,
                                  MirvostanMove};
const TProfilePage kZelkPage{mZelkMove, mZelkRenge, ZelkPointDown, ZelkSelectRect, ZelkMove};

// The page whose drag or band `mode` is; null for mNone, mSelect, mSelectM.
const TProfilePage* ProfilePageOfMode(TMode mode) {
  for (const TProfilePage* p : {&kTarvenPage, &kMirvostanPage, &kZelkPage})
    if (p->moveMode == mode || p->bandMode == mode) return p;
  return nullptr;
}

}  // namespace

const TProfilePage* ProfilePage(int page) {
  switch (page) {
    case 0: return &kTarvenPage;
    case 1: return &kMirvostanPage;
    case 3: return &kZelkPage;
    default: return nullptr;
  }
}

int32_t PixelsToUnits(int32_t d) { return RoundPixel(static_cast<double>(d) / std::max(Zoom, 1)); }

void TMainFrm::ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  if (page == 2) {
    if (Button == Qt::RightButton) {
      mode = mSelectM;
      px0 = px1 = X;
      py0 = py1 = Y;
      DrawRubberBand();
    } else {
      mode = mSelect;  // resolved at release
    }
    return;
  }
  const TProfilePage* p = ProfilePage(page);
  if (p == nullptr) return;
  if (Button != Qt::LeftButton) {
    if (CS.Count > 0 && PopupMenu1 != nullptr) PopupMenu1->exec(Image->mapToGlobal(QPoint(X, Y)));
    return;
  }
  px0 = X;
  py0 = Y;
  if (p->PointDown(CS, X, Y, Shift.testFlag(Qt::ShiftModifier))) {
    mode = p->moveMode;
    DrawPage();
  } else {
    mode = p->bandMode;
    px1 = px0;
    py1 = py0;
    DrawRubberBand();
  }
}

void TMainFrm::ImageMouseMove(Qt::KeyboardModifiers, int X, int Y) {
  if (const TProfilePage* p = ProfilePageOfMode(mode); p != nullptr && mode == p->moveMode) {
    // The total delta from the press: the move starts from DP each time.
    p->Move(CS, PixelsToUnits(X - px0), PixelsToUnits(py0 - Y));
    DrawPage();
  } else if (mode != mNone && mode != mSelect) {
    DrawRubberBand();  // erases the band drawn last
    px1 = X;
    py1 = Y;
    DrawRubberBand();
  }
  ShowReadout(X, Y);
}

void TMainFrm::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y) {
  const bool add = Shift.testFlag(Qt::ShiftModifier);
  const TMode was = mode;
  if (const TProfilePage* p = ProfilePageOfMode(was); p != nullptr) {
    if (was == p->moveMode) {
      RefreshMesh(CS, GLFreeForm1);
    } else {
      p->SelectRect(CS, px0, py0, px1, py1, add);  // the band's last corner, not the release point
      DrawPage();
    }
  } else if (was == mSelect) {
    SelectPointAt(CS, X, Y, add);
    DrawPage();
  } else if (was == mSelectM) {
    SelectPointsInRect(CS, px0, py0, px1, py1, add);
    DrawPage();
  }
  if (was != mNone) UBufPush(UBuf, CS);
  mode = mNone;
  if (page == 2) UpdatePointEdits();
}

void TMainFrm::DrawRubberBand() {
  QImage& picture = Image->Picture;
  if (picture.isNull()) return;
  const QRect band = QRect(QPoint(px0, py0), QPoint(px1, py1)).normalized();
  {
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 0, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Both corners included: the outline runs through (px0, py0) and (px1, py1).
    painter.drawRect(band.left(), band.top(), band.width() - 1, band.height() - 1);
  }
  Image->update(band.adjusted(-1, -1, 1, 1));
}

void TMainFrm::ShowReadout(int X, int Y) {
  int32_t y = 0, z = 0;
  switch (page) {
    case 2: {
      int32_t r = 0, g = 0, b = 0;
      PointRGBAt(CS.CP, X, Y, r, g, b);  // off the grid: the nearest point's values
      SetFittedText(LBX, QString::number(r));
      SetFittedText(LBY, QString::number(g));
      SetFittedText(LBZ, QString::number(b));
      return;
    }
    case 0:  // radius and z
      y = PixelsToUnits(X);
      z = PixelsToUnits(Y);
      break;
    case 1:  // x and y
      y = 254 - PixelsToUnits(X);
      z = 254 - PixelsToUnits(Y);
      break;
    case 3:  // x and z
      y = 254 - PixelsToUnits(X);
      z = PixelsToUnits(Y);
      break;
    default: return;
  }
  // Beyond the image the values grow wide; each label keeps to its room.
  SetFittedText(LBY, QString::number(y));
  SetFittedText(LBZ, QString::number(z));
}

}  // namespace tarven
