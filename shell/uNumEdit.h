// An edit control for numbers with a settable text alignment.
#pragma once

#include <QLineEdit>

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
  // True: only digits can be typed, whatever the text holds already; text
  // that is set or pasted is not filtered.
  bool NumOnly() const { return FNumOnly; }
  void SetNumOnly(bool Value);

 protected:
  // Applies the alignment to the control; runs at creation and at every
  // rebuild. The text is kept.
  virtual void CreateParams();
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  TAlignment FAlignment = taRightJustify;
  bool FNumOnly = true;
};

}  // namespace tarven
