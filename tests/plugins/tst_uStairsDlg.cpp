#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cstring>
#include <ostream>

#include "StairsTestHelpers.h"
#include "plugins/StairsDialogDriver.h"
#include "uStairsDlg.h"
#include "uStairsGenerator.h"

using namespace tarven;
using namespace tarven::test;

namespace {

bool SameState(const TSPCtrlState& a, const TSPCtrlState& b) {
  return std::memcmp(&a, &b, sizeof(TSPCtrlState)) == 0;
}

}  // namespace

TEST(StairsDlg, OpensWithThreeStepsNoKindAndTheSleevesAtMin) {
  QWidget owner;
  owner.setGeometry(200, 150, 800, 600);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 30000));
  TStairsDlg dlg(&owner);
  auto cs = MarkedState();
  cs->AR = 1;
  auto before = MarkedState();
  before->AR = 1;

  bool seen = false;
  WhenStairsDialogUp([&](QDialog* up) {
    seen = true;
    EXPECT_EQ(up, &dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Stairs Plug-in Dialog"));
    EXPECT_EQ(dlg.size(), QSize(296, 180));
    EXPECT_TRUE(dlg.isModal());
    EXPECT_LE((dlg.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(dlg.Label2->text(), QStringLiteral("3 steps"));
    EXPECT_EQ(dlg.ComboBox1->currentIndex(), -1);
    const QStringList kinds{"Box Stairs", "Open Stairs", "Box Stairs with sleeves", "Open Stairs with sleeves"};
    ASSERT_EQ(dlg.ComboBox1->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.ComboBox1->itemText(i), kinds[i]);
    EXPECT_EQ(dlg.TrackBar1->value(), 3);
    EXPECT_EQ(dlg.TrackBar1->minimum(), 3);
    EXPECT_EQ(dlg.TrackBar1->maximum(), 14);
    EXPECT_EQ(dlg.TrackBar2->value(), 0);
    EXPECT_EQ(dlg.TrackBar2->minimum(), 0);
    EXPECT_EQ(dlg.TrackBar2->maximum(), 16);
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Stairs Type"));
    EXPECT_EQ(dlg.Label3->text(), QStringLiteral("Sleeves Height"));
    EXPECT_EQ(dlg.Label4->text(), QStringLiteral("Min"));
    EXPECT_EQ(dlg.Label5->text(), QStringLiteral("Max"));
    EXPECT_TRUE(dlg.BitBtn1->isDefault());
    EXPECT_EQ(dlg.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.focusWidget(), dlg.BitBtn1);
    EXPECT_EQ(dlg.BitBtn1->nextInFocusChain(), dlg.ComboBox1);

    dlg.TrackBar1->setValue(14);
    EXPECT_EQ(dlg.Label2->text(), QStringLiteral("14 steps"));
    dlg.reject();  // the close box
  });
  EXPECT_FALSE(dlg.Execute(*cs));
  EXPECT_TRUE(seen);
  EXPECT_TRUE(SameState(*cs, *before));
}

namespace {

struct OffsetCase {
  TStairsChoice choice;
  double offset;
};

std::ostream& operator<<(std::ostream& os, const OffsetCase& k) {
  return os << "kind " << k.choice.kind << " steps " << k.choice.steps << " slider " << k.choice.position;
}

class StairsDlgOk : public ::testing::TestWithParam<OffsetCase> {};

}  // namespace

// OK writes exactly what the generator writes for the choice at the offset.
TEST_P(StairsDlgOk, WritesTheStairsOfTheChoiceAt32x32) {
  const auto [choice, offset] = GetParam();
  auto cs = MarkedState();
  cs->AR = 1;
  ApplyAspectRatio(1);
  auto expected = MarkedState();
  GenerateStairs(choice.steps, choice.kind, *expected, offset);
  expected->AR = 0;

  TStairsDlg dlg(nullptr);
  AnswerStairsDialog(choice);
  EXPECT_TRUE(dlg.Execute(*cs));
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  EXPECT_TRUE(SameState(*cs, *expected));
}

INSTANTIATE_TEST_SUITE_P(Choices, StairsDlgOk,
                         ::testing::Values(OffsetCase{{1, 3, 0}, 1.0},                // open stairs at Min
                                           OffsetCase{{2, 14, 16}, 3.0 - 6.0 / 14},   // box with sleeves at Max
                                           OffsetCase{{0, 3, 9}, 1.0},                // box, 3 steps: no room
                                           OffsetCase{{0, 3, 16}, 1.0},
                                           OffsetCase{{3, 5, 8}, 1.0 + 0.5 * (2.0 - 3.0 / 5)},
                                           OffsetCase{{1, 14, 16}, 3.0 - 3.0 / 14}));

// Enter at once ends the dialog with OK and no kind: there is no outline to
// write, so the model stays as it was and the run counts as not done.
TEST(StairsDlg, OkWithoutAKindLeavesTheModelAlone) {
  auto cs = MarkedState();
  cs->AR = 4;
  auto before = MarkedState();
  before->AR = 4;
  TStairsDlg dlg(nullptr);
  int result = -1;
  WhenStairsDialogUp([&result](QDialog* up) {
    QTest::keyClick(up->focusWidget(), Qt::Key_Return);
    result = up->result();
  });
  EXPECT_FALSE(dlg.Execute(*cs));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(SameState(*cs, *before));
}
