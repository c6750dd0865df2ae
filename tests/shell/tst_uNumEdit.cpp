#include <gtest/gtest.h>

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
    TNumEdit::CreateParams();
  }
};

TEST(NumEdit, NewEditIsRightAlignedAndTakesDigitsOnly) {
  TNumEdit e;
  EXPECT_EQ(e.Alignment(), TNumEdit::taRightJustify);
  EXPECT_TRUE(e.NumOnly());
  EXPECT_TRUE(e.alignment() & Qt::AlignRight);
  QTest::keyClicks(&e, QStringLiteral("1a2-b 3.x"));
  EXPECT_EQ(e.text(), QStringLiteral("123"));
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
  e.SetAlignment(TNumEdit::taRightJustify);
  e.SetNumOnly(true);
  EXPECT_EQ(e.rebuilds, 0);
  e.SetAlignment(TNumEdit::taCenter);
  EXPECT_EQ(e.rebuilds, 1);
  EXPECT_TRUE(e.alignment() & Qt::AlignHCenter);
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
