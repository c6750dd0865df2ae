/*
 * Tests of TNumEdit: a new edit is right-aligned and takes only digits, typed keys and
 * input-method text are filtered while NumOnly is set, and any character is taken once it is
 * cleared. TCountedNumEdit counts CreateParams calls to show that only a changed property rebuilds
 * the control and that the text survives a rebuild. The last test checks the main window's NEX,
 * NEY and NEZ edits.
 */
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QTest>

#include "ShellFixture.h"
#include "uNumEdit.h"

using namespace tarven;

namespace {

// Counts the rebuilds of the control.
class TCountedNumEdit : public TNumEdit {
 public:
  int rebuilds = 0;

 protected:
  void CreateParams() override {
    ++rebuilds;
    // The base call keeps the rebuild itself; the override only counts it.
    TNumEdit::CreateParams();
  }
};

TEST(NumEdit, NewEditIsRightAlignedAndTakesDigitsOnly) {
  TNumEdit e;
  EXPECT_EQ(e.Alignment(), TNumEdit::taRightJustify);
  EXPECT_TRUE(e.NumOnly());
  EXPECT_TRUE(e.alignment() & Qt::AlignRight);
}

// Typed characters are filtered whatever the text held before; editing keys still work.
TEST(NumEdit, OnlyTypedDigitsAreTaken) {
  const struct {
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      {"", "1a2-b 3.x", "123"},
      {"a1", "b2", "a12"},    // text set with a letter: letters still refused
      {"12x", "\b\b", "1"},  // backspace through a letter
      {"-5", "+7", "-57"},
  };
  for (const auto& c : cases) {
    // A fresh edit per case, so no case depends on the text or cursor left by the one before.
    TNumEdit e;
    e.setText(QString::fromUtf8(c.before));
    // Puts the cursor after the preset text so keys append. For "12x", two backspaces remove "x"
    // and then "2", leaving "1".
    e.end(false);
    for (const char* k = c.typed; *k != '\0'; ++k)
      if (*k == '\b')
        QTest::keyClick(&e, Qt::Key_Backspace);
      else
        QTest::keyClicks(&e, QString(QLatin1Char(*k)));
    EXPECT_EQ(e.text().toStdString(), c.after) << c.before << " + " << c.typed;
  }
}

TEST(NumEdit, InputMethodTextKeepsItsDigits) {
  TNumEdit e;
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("4x2"));
  QCoreApplication::sendEvent(&e, &commit);
  EXPECT_EQ(e.text().toStdString(), "42");
  e.SetNumOnly(false);
  // The same commit string now goes in whole: "42" + "4x2" gives "424x2".
  QCoreApplication::sendEvent(&e, &commit);
  EXPECT_EQ(e.text().toStdString(), "424x2");
}

TEST(NumEdit, WithoutNumOnlyAnyCharacterIsTaken) {
  TNumEdit e;
  e.SetNumOnly(false);
  QTest::keyClicks(&e, QStringLiteral("a1-"));
  EXPECT_EQ(e.text(), QStringLiteral("a1-"));
  e.SetNumOnly(true);
  e.clear();
  QTest::keyClicks(&e, QStringLiteral("z9"));
  EXPECT_EQ(e.text(), QStringLiteral("9"));
}

TEST(NumEdit, OnlyAChangedPropertyRebuildsAndTheTextStays) {
  TCountedNumEdit e;
  e.setText(QStringLiteral("042"));
  // Both values equal what a new edit already has, so neither setter rebuilds.
  e.SetAlignment(TNumEdit::taRightJustify);
  e.SetNumOnly(true);
  EXPECT_EQ(e.rebuilds, 0);
  e.SetAlignment(TNumEdit::taCenter);
  EXPECT_EQ(e.rebuilds, 1);
  EXPECT_TRUE(e.alignment() & Qt::AlignHCenter);
  // A repeat of the current alignment adds no rebuild, so the count reaches 2 only with
  // taLeftJustify.
  e.SetAlignment(TNumEdit::taCenter);
  e.SetAlignment(TNumEdit::taLeftJustify);
  EXPECT_EQ(e.rebuilds, 2);
  EXPECT_TRUE(e.alignment() & Qt::AlignLeft);
  e.SetNumOnly(false);
  EXPECT_EQ(e.rebuilds, 3);
  EXPECT_EQ(e.text(), QStringLiteral("042"));
}

using MainWindowNumEdits = tarven::test::ShellTest;

TEST_F(MainWindowNumEdits, PointEditsAreNumericEdits) {
  TMainFrm* f = Create();
  for (TNumEdit* e : {f->NEX, f->NEY, f->NEZ}) {
    EXPECT_EQ(e->text(), QStringLiteral("000"));
    EXPECT_EQ(e->Alignment(), TNumEdit::taRightJustify);
    e->clear();
    QTest::keyClicks(e, QStringLiteral("x12y"));
    EXPECT_EQ(e->text(), QStringLiteral("12"));
  }
}

}  // namespace
