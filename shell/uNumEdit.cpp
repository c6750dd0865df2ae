#include "uNumEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tarven {

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent),
      digits_(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this)) {
  FNumOnly = true;
  FAlignment = taRightJustify;
  CreateParams();
}

void TNumEdit::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  CreateParams();
}

void TNumEdit::SetNumOnly(bool Value) {
  if (Value == FNumOnly) return;
  FNumOnly = Value;
  CreateParams();
}

void TNumEdit::CreateParams() {
  Qt::Alignment horizontal = Qt::AlignLeft;
  switch (FAlignment) {
    case taLeftJustify: horizontal = Qt::AlignLeft; break;
    case taRightJustify: horizontal = Qt::AlignRight; break;
    case taCenter: horizontal = Qt::AlignHCenter; break;
  }
  setAlignment(horizontal | Qt::AlignVCenter);
  setValidator(FNumOnly ? digits_ : nullptr);
}

}  // namespace tarven
