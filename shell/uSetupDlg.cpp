/*
 * Builds the setup dialog with fixed pixel positions. Execute fills it from the globals
 * RotateDegree, TwistDegree, TgaSize and SculptTransparent and writes them back only on OK. The
 * two degree lists hold numbers as text, read back with a base-10 parse. The size list is mapped
 * by index through kTgaSizes.
 */
#include "uSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "uMainWidgets.h"
#include "uReg.h"

namespace tarven {

TSetupDlg* SetupDlg = nullptr;

namespace {

// Item i of ComboBox3 stands for kTgaSizes[i]; the list and this array must keep the same order
// and the same length of four.
constexpr int kTgaSizes[4] = {64, 128, 256, 512};  // ComboBox3's items in order
constexpr int kDefaultTgaItem = 1;                 // 128x128

QLabel* NewLabel(QWidget* parent, const char* text, int x, int y) {
  auto* l = new QLabel(QLatin1String(text), parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

QComboBox* NewList(QWidget* parent, const QStringList& items, int x, int y) {
  auto* c = new QComboBox(parent);  // a drop-down list: no typing
  c->addItems(items);
  c->setInputMethodHints(Qt::ImhPreferLatin);
  c->setGeometry(x, y, 145, 21);
  return c;
}

// Selects s, appending it as the last item when the list lacks it.
void SelectOrAppend(QComboBox* list, const QString& s) {
  // Only an exact text match counts. For example, RotateDegree 45 is not an item, so "45" is
  // appended as item 4 and selected. The list is never cleared, so the added item stays for later
  // calls.
  int i = list->findText(s);
  if (i < 0) {
    list->addItem(s);
    i = list->count() - 1;
  }
  list->setCurrentIndex(i);
}

// Returns fallback when the shown text is not a whole number, for example when no item is selected
// and the text is empty.
int32_t ItemNumber(const QComboBox* list, int32_t fallback) {
  bool ok = false;
  const int32_t v = list->currentText().toInt(&ok, 10);
  return ok ? v : fallback;
}

}  // namespace

TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Setup"));
  setFont(TahomaFont(11));
  setFixedSize(284, 198);

  Label1 = NewLabel(this, "Rotation Degree", 20, 20);
  ComboBox1 = NewList(this, {"5", "10", "15", "30"}, 129, 17);
  Label2 = NewLabel(this, "Twist Degree", 20, 60);
  ComboBox2 = NewList(this, {"5", "10", "15", "30", "60"}, 129, 57);
  Label3 = NewLabel(this, "TGA Save Size", 20, 96);
  ComboBox3 = NewList(this, {"64x64", "128x128", "256x256", "512x512"}, 129, 93);
  CheckBox1 = new QCheckBox(QStringLiteral("Copy Protection by transparency"), this);
  // Designed 177 wide; wider where the face in use needs it for the caption.
  CheckBox1->setGeometry(20, 128, std::max(177, CheckBox1->sizeHint().width()), 17);

  BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtnOK->setGeometry(60, 165, 75, 25);
  BitBtnOK->setDefault(true);
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  BitBtnCancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  BitBtnCancel->setGeometry(141, 165, 75, 25);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects too

  QWidget* order[] = {BitBtnOK, BitBtnCancel, ComboBox1, ComboBox2, ComboBox3, CheckBox1};
  // Links each widget to the one before it, so Tab goes OK, Cancel, the three lists, then the
  // check box.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TSetupDlg::Execute() {
  SelectOrAppend(ComboBox1, QString::number(RotateDegree));
  SelectOrAppend(ComboBox2, QString::number(TwistDegree));
  int tgaItem = kDefaultTgaItem;
  // A TgaSize that matches none of the four, for example 100, leaves the 128x128 item selected.
  for (int i = 0; i < 4; ++i)
    if (kTgaSizes[i] == TgaSize) tgaItem = i;
  ComboBox3->setCurrentIndex(tgaItem);
  CheckBox1->setChecked(SculptTransparent);
  BitBtnOK->setFocus();

  if (exec() != QDialog::Accepted) return;
  // The fallbacks 30 and 60 are the largest items of their lists.
  RotateDegree = ItemNumber(ComboBox1, 30);
  TwistDegree = ItemNumber(ComboBox2, 60);
  const int item = ComboBox3->currentIndex();
  // currentIndex is -1 when no item is selected; that case saves 128.
  TgaSize = item >= 0 && item < 4 ? kTgaSizes[item] : kTgaSizes[kDefaultTgaItem];
  SculptTransparent = CheckBox1->isChecked();
}

}  // namespace tarven
