/*
 * Tests the setup dialog TSetupDlg against the global settings RotateDegree, TwistDegree, TgaSize
 * and SculptTransparent. Every test starts and ends with those globals reset. The Execute helper
 * arranges a callback that runs while the dialog is modal: it can read or change the controls,
 * then closes the dialog with OK or Cancel. The test then checks which values were written back.
 * Some tests instead drive the dialog with Escape or Return key presses.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ModalDialog.h"
#include "SettingsDefaults.h"
#include "uSetupDlg.h"

using namespace tarven;

namespace {

class SetupDialog : public ::testing::Test {
 protected:
  // Resetting on both sides means each test begins from the defaults, which the tests expect to be
  // 30, 60, 512 and no transparency, and that no test's writes reach the next one.
  void SetUp() override { tarven::test::ResetSettingsVariables(); }
  void TearDown() override { tarven::test::ResetSettingsVariables(); }

  // Runs Execute; while the dialog is up, look sees it, then it is closed
  // with OK or Cancel.
  void Execute(bool ok, const std::function<void(TSetupDlg&)>& look = {}) {
    // The hook must be registered before dlg.Execute, because Execute blocks until the dialog
    // closes. shownModal records whether the dialog that went modal was this fixture's dlg.
    tarven::test::WhenModal([this, ok, look](QDialog* d) {
      shownModal = d == &dlg;
      if (look) look(dlg);
      if (ok)
        dlg.BitBtnOK->click();
      else
        dlg.BitBtnCancel->click();
    });
    dlg.Execute();
  }

  QStringList Items(const QComboBox* c) const {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
  }

  // One dialog lives for the whole test and is reused by each Execute call, so items it adds stay
  // for later runs.
  TSetupDlg dlg;
  bool shownModal = false;
};

TEST_F(SetupDialog, ShowsTheDesignedControls) {
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Setup"));
  EXPECT_EQ(dlg.size(), QSize(284, 198));
  EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Rotation Degree"));
  EXPECT_EQ(dlg.Label2->text(), QStringLiteral("Twist Degree"));
  EXPECT_EQ(dlg.Label3->text(), QStringLiteral("TGA Save Size"));
  EXPECT_EQ(dlg.CheckBox1->text(), QStringLiteral("Copy Protection by transparency"));
  EXPECT_EQ(Items(dlg.ComboBox1), QStringList({"5", "10", "15", "30"}));
  EXPECT_EQ(Items(dlg.ComboBox2), QStringList({"5", "10", "15", "30", "60"}));
  EXPECT_EQ(Items(dlg.ComboBox3), QStringList({"64x64", "128x128", "256x256", "512x512"}));
  EXPECT_FALSE(dlg.ComboBox1->isEditable());
  EXPECT_EQ(dlg.BitBtnCancel->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(dlg.BitBtnOK->isDefault());
  // Tab order: OK, Cancel, the three lists, the check box.
  QList<QWidget*> order;
  QWidget* w = dlg.BitBtnOK;
  // Walks the focus chain from OK and keeps only widgets that accept Tab focus. The loop stops on
  // wrapping back to OK, and the cap of 10 ends it if the chain never returns there.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order << w;
    w = w->nextInFocusChain();
  } while (w != dlg.BitBtnOK && order.size() < 10);
  EXPECT_EQ(order, QList<QWidget*>({dlg.BitBtnOK, dlg.BitBtnCancel, dlg.ComboBox1, dlg.ComboBox2, dlg.ComboBox3,
                                    dlg.CheckBox1}));
}

TEST_F(SetupDialog, ShowsTheSettingsAndOkWithoutChangesKeepsThem) {
  QString rotate, twist, size;
  Execute(true, [&](TSetupDlg& d) {
    rotate = d.ComboBox1->currentText();
    twist = d.ComboBox2->currentText();
    size = d.ComboBox3->currentText();
  });
  EXPECT_TRUE(shownModal);
  EXPECT_EQ(rotate, QStringLiteral("30"));
  EXPECT_EQ(twist, QStringLiteral("60"));
  EXPECT_EQ(size, QStringLiteral("512x512"));
  EXPECT_EQ(RotateDegree, 30);
  EXPECT_EQ(TwistDegree, 60);
  EXPECT_EQ(TgaSize, 512);
  EXPECT_FALSE(SculptTransparent);
}

// 45 is not among 5, 10, 15 and 30, so it is added as index 4. The second run with the same values
// must not add it again, which leaves five rotation items and six twist items.
TEST_F(SetupDialog, AValueNotInTheListIsAppendedOnce) {
  RotateDegree = 45;
  TwistDegree = 7;
  Execute(true, [](TSetupDlg& d) {
    EXPECT_EQ(d.ComboBox1->currentIndex(), 4);
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("45"));
    EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("7"));
  });
  EXPECT_EQ(RotateDegree, 45);
  EXPECT_EQ(TwistDegree, 7);
  Execute(true);
  EXPECT_EQ(Items(dlg.ComboBox1), QStringList({"5", "10", "15", "30", "45"}));
  EXPECT_EQ(dlg.ComboBox2->count(), 6);
}

TEST_F(SetupDialog, SaveSizeItemsMapBothWays) {
  for (int size : {64, 128, 256, 512, 100, 0}) {
    TgaSize = size;
    QString shown;
    Execute(true, [&](TSetupDlg& d) { shown = d.ComboBox3->currentText(); });
    // 100 and 0 match no listed size, so they show as 128x128, and OK then writes 128 back into
    // TgaSize.
    const int expectedShown = size == 64 || size == 256 || size == 512 ? size : 128;
    EXPECT_EQ(shown, QStringLiteral("%1x%1").arg(expectedShown)) << size;
    EXPECT_EQ(TgaSize, expectedShown) << size;
  }
  TgaSize = 128;
  Execute(true, [](TSetupDlg& d) { d.ComboBox3->setCurrentIndex(0); });
  EXPECT_EQ(TgaSize, 64);
}

TEST_F(SetupDialog, OkWritesTheChoicesCancelNothing) {
  auto choose = [](TSetupDlg& d) {
    d.ComboBox1->setCurrentIndex(1);
    d.ComboBox2->setCurrentIndex(0);
    d.ComboBox3->setCurrentIndex(2);
    d.CheckBox1->setChecked(true);
  };
  // Cancel must leave the defaults even after the controls were changed. OK with the same choices
  // writes index 1 as 10, index 0 as 5, index 2 as 256, and the checked box.
  Execute(false, choose);
  EXPECT_EQ(RotateDegree, 30);
  EXPECT_EQ(TwistDegree, 60);
  EXPECT_EQ(TgaSize, 512);
  EXPECT_FALSE(SculptTransparent);
  Execute(true, choose);
  EXPECT_EQ(RotateDegree, 10);
  EXPECT_EQ(TwistDegree, 5);
  EXPECT_EQ(TgaSize, 256);
  EXPECT_TRUE(SculptTransparent);
}

TEST_F(SetupDialog, EscapeClosesLikeCancel) {
  tarven::test::WhenModal([](QDialog* d) {
    static_cast<TSetupDlg*>(d)->ComboBox1->setCurrentIndex(0);
    // Escape must behave like Cancel, so the changed rotation index is discarded and the value
    // stays 30.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  dlg.Execute();
  EXPECT_EQ(RotateDegree, 30);
}

// Enter in a list presses OK, the default button; OK has the focus first.
TEST_F(SetupDialog, EnterPressesOk) {
  bool okFocused = false;
  tarven::test::WhenModal([&okFocused](QDialog* d) {
    auto* setup = static_cast<TSetupDlg*>(d);
    // Focus is read before any other interaction, so it reflects the dialog's initial focus.
    okFocused = setup->focusWidget() == setup->BitBtnOK;
    setup->ComboBox2->setCurrentIndex(2);
    QTest::keyClick(setup->ComboBox2, Qt::Key_Return);
  });
  dlg.Execute();
  EXPECT_TRUE(okFocused);
  EXPECT_EQ(TwistDegree, 15);
}

TEST_F(SetupDialog, AnItemThatIsNoNumberGivesTheDefault) {
  // "x5" and an empty item are not numbers, so OK writes the defaults 30 and 60 rather than
  // keeping the earlier 15 and 10.
  RotateDegree = 15;
  TwistDegree = 10;
  Execute(true, [](TSetupDlg& d) {
    d.ComboBox1->addItem(QStringLiteral("x5"));
    d.ComboBox1->setCurrentIndex(d.ComboBox1->count() - 1);
    d.ComboBox2->addItem(QString());
    d.ComboBox2->setCurrentIndex(d.ComboBox2->count() - 1);
  });
  EXPECT_EQ(RotateDegree, 30);
  EXPECT_EQ(TwistDegree, 60);
}

}  // namespace
