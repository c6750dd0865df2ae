// An edit control for numbers with a settable text alignment.
#pragma once

#include <QLineEdit>

class QValidator;

namespace tarven {

class TNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum TAlignment { taLeftJustify, taRightJustify, taCenter };

  // Right-aligned, digits only.
  explicit TNumEdit(QWidget* parent = nullptr);

  TAlignment Alignment() const { return FAlignment; }
  // Stores a different value and rebuilds the control; an equal value does nothing.
  void SetAlignment(TAlignment Value);
  // True: only digits can be typed (set text is not filtered).
  bool NumOnly() const { return FNumOnly; }
  void SetNumOnly(bool Value);

 protected:
  // Applies the alignment and the digit filter to the control; runs at
  // creation and at every rebuild. The text is kept.
  virtual void CreateParams();

 private:
  TAlignment FAlignment = taRightJustify;
  bool FNumOnly = true;
  QValidator* digits_;
};

}  // namespace tarven
