/*
 * Tests the Stairs dialog through Execute on a model filled with a marker. WhenStairsDialogUp
 * queues a check or answer before Execute, because Execute blocks in the modal loop and the timer
 * fires inside it. The tests cover the dialog's opening state, the layout of its controls and the
 * caption fitting done by FitCaption. They check that OK with a chosen kind writes exactly what
 * GenerateStairs writes for that choice and switches the grid to 33 x 33. They check that a close
 * or an OK without a kind leaves every byte of the model unchanged and makes Execute return false.
 */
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

// Compares every byte, padding included; models built by MarkedState with the same fill agree in
// their padding, so only real writes make two models differ.
bool SameState(const TSPCtrlState& a, const TSPCtrlState& b) {
  return std::memcmp(&a, &b, sizeof(TSPCtrlState)) == 0;
}

}  // namespace

// The owner is shown and exposed first so that the check that the dialog is centred on it means
// something.
TEST(StairsDlg, OpensWithThreeStepsNoKindAndTheSleevesAtMin) {
  QWidget owner;
  owner.setGeometry(200, 150, 800, 600);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 30000));
  TStairsDlg dlg(&owner);
  // Both models are built the same way, so SameState after the close proves Execute wrote nothing,
  // not even AR.
  auto cs = MarkedState();
  cs->AR = 1;
  auto before = MarkedState();
  before->AR = 1;

  bool seen = false;
  // This action runs inside Execute's modal loop, so every check in it sees the dialog while it is
  // up.
  WhenStairsDialogUp([&](QDialog* up) {
    seen = true;
    EXPECT_EQ(up, &dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Stairs Plug-in Dialog"));
    EXPECT_EQ(dlg.size(), QSize(296, 180));
    EXPECT_TRUE(dlg.isModal());
    // Centred on the owner within 4 pixels, allowing for rounding of the frame's centre.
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
    // Focus starts on OK, and Tab from OK wraps round to the combo box.
    EXPECT_EQ(dlg.focusWidget(), dlg.BitBtn1);
    EXPECT_EQ(dlg.BitBtn1->nextInFocusChain(), dlg.ComboBox1);

    // Label2 follows TrackBar1 as it moves, not only when the dialog opens.
    dlg.TrackBar1->setValue(14);
    EXPECT_EQ(dlg.Label2->text(), QStringLiteral("14 steps"));
    dlg.reject();  // the close box
  });
  EXPECT_FALSE(dlg.Execute(*cs));
  // The driver gives up without calling the action when the dialog never opens, so seen is what
  // makes that case fail.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(SameState(*cs, *before));
}

// Every control at its designed place; each caption ends before the control
// beside it, whatever face stands in for Tahoma, also with the longest step
// count.
TEST(StairsDlg, ControlsSitWhereDesignedAndNoCaptionTouchesItsNeighbour) {
  // Built without a parent and never shown: the geometry and fonts are those set at construction.
  TStairsDlg dlg(nullptr);
  EXPECT_EQ(dlg.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(dlg.font().pixelSize(), 11);
  EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dlg.BitBtn1->geometry(), QRect(103, 143, 75, 25));
  EXPECT_EQ(dlg.ComboBox1->geometry(), QRect(111, 8, 150, 21));
  EXPECT_FALSE(dlg.ComboBox1->isEditable());
  EXPECT_EQ(dlg.TrackBar1->geometry(), QRect(111, 42, 150, 35));
  EXPECT_EQ(dlg.TrackBar2->geometry(), QRect(111, 92, 150, 33));
  for (QSlider* bar : {dlg.TrackBar1, dlg.TrackBar2}) {
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(bar->tickInterval(), 1);
  }
  EXPECT_EQ(dlg.ComboBox1->nextInFocusChain(), dlg.TrackBar1);
  EXPECT_EQ(dlg.TrackBar1->nextInFocusChain(), dlg.TrackBar2);

  const struct {
    QLabel* label;
    QPoint place;
    int neighbour;  // left edge of what lies to the right
  } captions[] = {
      {dlg.Label1, {8, 11}, 111}, {dlg.Label2, {8, 54}, 111}, {dlg.Label3, {8, 104}, 89},
      {dlg.Label4, {89, 104}, 111}, {dlg.Label5, {267, 104}, 296},
  };
  // Label2's text changes with TrackBar1; 14 gives the longest caption, "14 steps".
  for (int steps : {3, 10, 14}) {
    dlg.TrackBar1->setValue(steps);
    for (const auto& c : captions) {
      SCOPED_TRACE((c.label->objectName() + QStringLiteral(" \"") + c.label->text() + QStringLiteral("\"")).toStdString());
      EXPECT_EQ(c.label->pos(), c.place);
      // Measured with the label's own font metrics, so the bound holds for whatever face is drawn
      // in place of Tahoma.
      const int textWidth = c.label->fontMetrics().horizontalAdvance(c.label->text());
      EXPECT_GE(c.label->width(), textWidth);
      // Strictly less: the caption's right edge may not touch its neighbour. For Label5 the
      // neighbour is the dialog's right edge at 296.
      EXPECT_LT(c.label->x() + c.label->width(), c.neighbour);
    }
  }
}

// A face wider than the one the captions were placed for: the caption is set
// narrower until it ends before its neighbour; one that fits keeps the font.
TEST(StairsDlg, ACaptionInAWideFaceIsNarrowedToEndBeforeItsNeighbour) {
  QWidget form;
  QFont wide(QStringLiteral("DejaVu Sans"));
  wide.setPixelSize(14);
  form.setFont(wide);
  auto* label = new QLabel(QStringLiteral("Sleeves Height"), &form);
  label->move(8, 104);
  // Precondition: at 14 pixels this caption does overrun 89, so FitCaption really has to narrow
  // it.
  ASSERT_GE(8 + QFontMetrics(wide).horizontalAdvance(label->text()), 89);
  FitCaption(label, 89);
  EXPECT_EQ(label->pos(), QPoint(8, 104));
  EXPECT_LT(label->x() + label->width(), 89);
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
  // The narrowed caption keeps the wide font's line height.
  EXPECT_EQ(label->fontMetrics().height(), QFontMetrics(wide).height());

  // A caption that already fits is left in the same font, at exactly its text width.
  label->setText(QStringLiteral("Min"));
  FitCaption(label, 89);
  EXPECT_EQ(label->font(), wide);
  EXPECT_EQ(label->width(), QFontMetrics(wide).horizontalAdvance(QStringLiteral("Min")));

  label->setText(QStringLiteral("far too long a caption for the room"));
  // With no room at all, only the position is checked to stay put.
  FitCaption(label, 20);  // cannot fit: ends narrowed as far as it goes
  EXPECT_EQ(label->pos(), QPoint(8, 104));
}

namespace {

struct OffsetCase {
  TStairsChoice choice;
  // The offset GenerateStairs is given for this choice; the OK test compares the dialog's output
  // against it.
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
  // Another aspect ratio is set first, so the Cols and Rows checks show that OK itself switches
  // the grid to 33 x 33.
  ApplyAspectRatio(1);
  auto expected = MarkedState();
  GenerateStairs(choice.steps, choice.kind, *expected, offset);
  // OK leaves AR at 0 as well as writing the stairs.
  expected->AR = 0;

  TStairsDlg dlg(nullptr);
  AnswerStairsDialog(choice);
  EXPECT_TRUE(dlg.Execute(*cs));
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  EXPECT_TRUE(SameState(*cs, *expected));
}

// The offsets follow 1 + slider / 16 × (2 − 6 / steps) for box kinds and (2 − 3 / steps) for open
// kinds. For example, open with sleeves, 5 steps, slider 8 gives 1 + 0.5 × 1.4 = 1.7; a box of 3
// steps has no room, so it gives 1 at any slider.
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
    // OK is the default button and has focus, so Return accepts at once with no kind chosen.
    QTest::keyClick(up->focusWidget(), Qt::Key_Return);
    // The result is read inside the loop, before Execute returns false.
    result = up->result();
  });
  EXPECT_FALSE(dlg.Execute(*cs));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(SameState(*cs, *before));
}
