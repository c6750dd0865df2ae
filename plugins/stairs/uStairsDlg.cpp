#include "uStairsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

#include "uStairsGenerator.h"

namespace tarven {

namespace {

QSlider* MakeTrackBar(QWidget* parent, const QString& name, const QRect& place, int min, int max) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setGeometry(place);
  bar->setRange(min, max);
  bar->setValue(min);
  bar->setTickPosition(QSlider::TicksBothSides);
  bar->setTickInterval(1);
  bar->setPageStep(1);
  return bar;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, int left, int top, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Tahoma, or where it is missing a condensed face, as in the program's own
// windows: the captions were placed for Tahoma's narrow letters. The plug-in
// cannot count on the host having set the substitution. The names are heap
// strings, not literals: Qt's font caches keep them after the library is
// unloaded.
QFont DialogFont() {
  const QString family = QString::fromLatin1("Tahoma");
  QFont::insertSubstitutions(family, {QString::fromLatin1("DejaVu Sans Condensed"),
                                      QString::fromLatin1("Liberation Sans Narrow")});
  QFont tahoma(family);
  tahoma.setPixelSize(11);
  return tahoma;
}

// 1 plus the share position/max of the room the kind leaves for the shift:
// 2 - 6s for the box kinds, 2 - 3s for the open kinds, s without a kind.
double StairsOffset(int32_t steps, int32_t kind, int32_t position, int32_t max) {
  const double s = 2.0 / (2.0 * steps);
  double room = s;
  if (kind == skBoxStairs || kind == skBoxStairsWithSleeves)
    room = 2.0 - 6.0 * s;
  else if (kind == skOpenStairs || kind == skOpenStairsWithSleeves)
    room = 2.0 - 3.0 * s;
  return position * room / max + 1.0;
}

}  // namespace

void FitCaption(QLabel* label, int right) {
  label->setFont(QFont());  // the dialog's font again
  label->adjustSize();
  QFont narrow = label->font();
  for (int stretch = 100; stretch >= 50 && label->x() + label->width() >= right; stretch -= 5) {
    narrow.setStretch(stretch);
    label->setFont(narrow);
    label->adjustSize();
  }
}

TStairsDlg::TStairsDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("StairsDlg"));
  setWindowTitle(QStringLiteral("Stairs Plug-in Dialog"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(DialogFont());
  setFixedSize(296, 180);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(103, 143, 75, 25);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(111, 8, 150, 21);
  ComboBox1->addItems({QStringLiteral("Box Stairs"), QStringLiteral("Open Stairs"),
                       QStringLiteral("Box Stairs with sleeves"), QStringLiteral("Open Stairs with sleeves")});
  ComboBox1->setCurrentIndex(-1);

  TrackBar1 = MakeTrackBar(this, QStringLiteral("TrackBar1"), QRect(111, 42, 150, 35), 3, 14);
  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  TrackBar2 = MakeTrackBar(this, QStringLiteral("TrackBar2"), QRect(111, 92, 150, 33), 0, 16);

  setTabOrder(BitBtn1, ComboBox1);
  setTabOrder(ComboBox1, TrackBar1);
  setTabOrder(TrackBar1, TrackBar2);

  Label1 = MakeLabel(this, QStringLiteral("Label1"), 8, 11, QStringLiteral("Stairs Type"));
  Label2 = MakeLabel(this, QStringLiteral("Label2"), 8, 54, QStringLiteral("Steps"));
  Label3 = MakeLabel(this, QStringLiteral("Label3"), 8, 104, QStringLiteral("Sleeves Height"));
  Label4 = MakeLabel(this, QStringLiteral("Label4"), 89, 104, QStringLiteral("Min"));
  Label5 = MakeLabel(this, QStringLiteral("Label5"), 267, 104, QStringLiteral("Max"));
  FitCaption(Label1, ComboBox1->x());
  FitCaption(Label3, Label4->x());
  FitCaption(Label4, TrackBar2->x());
  FitCaption(Label5, width());
  BitBtn1->setFocus();
}

void TStairsDlg::TrackBar1Change() {
  Label2->setText(QString::number(TrackBar1->value()) + QStringLiteral(" steps"));
  FitCaption(Label2, TrackBar1->x());
}

bool TStairsDlg::Execute(TSPCtrlState& CS) {
  TrackBar1Change();
  if (QWidget* owner = parentWidget())
    move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  const bool ok = exec() == QDialog::Accepted;
  const int32_t steps = TrackBar1->value();
  const int32_t kind = ComboBox1->currentIndex();
  const double offset = StairsOffset(steps, kind, TrackBar2->value(), TrackBar2->maximum());
  // Without a kind there is no outline to write: the model stays as it was.
  if (!ok || kind < skBoxStairs || kind > skOpenStairsWithSleeves) return false;
  CS.AR = 0;
  ApplyAspectRatio(0);
  GenerateStairs(steps, kind, CS, offset);
  return true;
}

}  // namespace tarven
