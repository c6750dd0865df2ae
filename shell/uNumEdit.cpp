/*
 * Implements a line edit that can refuse non-digit characters and aligns its text as FAlignment
 * says. The setters store a changed value and reapply it through CreateParams. When numbers only
 * is on, key presses carrying a printable non-digit are swallowed. Input method commits are
 * rebuilt with just their digits.
 */
#include "uNumEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace tarven {

namespace {

// Typed text that a digits-only edit refuses: a printable character that is no digit.
bool HasNonDigit(const QString& typed) {
  return std::any_of(typed.begin(), typed.end(),
                     [](QChar c) { return c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9')); });
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  FNumOnly = true;
  FAlignment = taRightJustify;
  CreateParams();
}

void TNumEdit::SetAlignment(TAlignment Value) {
  // An unchanged value returns early, leaving the alignment as it is.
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
}

// Only the typed characters are checked: editing keys and shortcuts carry
// no printable text.
void TNumEdit::keyPressEvent(QKeyEvent* event) {
  if (FNumOnly && HasNonDigit(event->text())) {
    // The event is accepted, so the refused key is not passed on to the parent widgets.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TNumEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (FNumOnly && HasNonDigit(event->commitString())) {
    // The preedit text and attributes are kept, and only the commit is filtered: "1a2" is
    // committed as "12" over the same replacement range.
    QInputMethodEvent digits(event->preeditString(), event->attributes());
    QString kept = event->commitString();
    kept.removeIf([](QChar c) { return HasNonDigit(QString(c)); });
    digits.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&digits);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

}  // namespace tarven
