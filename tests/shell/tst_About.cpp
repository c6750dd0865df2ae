#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "About.h"
#include "ModalDialog.h"

using namespace tarven;

namespace {

// Takes the addresses QDesktopServices would hand to the browser.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

TEST(AboutBox, ShowsNameVersionAndLink) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Version Infomation"));
  EXPECT_EQ(box.size(), QSize(288, 184));
  EXPECT_EQ(box.ProductName->text(), QStringLiteral("TARVEN PRO Ver2.0.51"));
  EXPECT_EQ(box.ProductName2->text(), QStringLiteral("- Sculpted Prim Previewer -"));
  EXPECT_EQ(box.L1->text(), QLatin1String(kAboutLinkUrl));
  EXPECT_TRUE(QUrl(box.L1->text()).isValid());
  EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
  EXPECT_TRUE(box.OKButton->isDefault());
  EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
  // The link stays inside its panel.
  EXPECT_TRUE(box.Panel1->rect().contains(box.L1->geometry()));
}

TEST(AboutBox, ClickOnTheLinkOpensItsAddress) {
  TAboutBox box;
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 30000));
  QTest::mouseClick(box.L1, Qt::LeftButton, {}, QPoint(5, 5));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0], QUrl(QLatin1String(kAboutLinkUrl)));
}

TEST(AboutBox, OkClosesTheModalBox) {
  TAboutBox box;
  bool seen = false;
  tarven::test::WhenModal([&](QDialog* d) {
    seen = d == &box;
    QTest::keyClick(d, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
  EXPECT_TRUE(seen);
}

// Escape has no cancel button to press: the box stays up until OK.
TEST(AboutBox, EscapeLeavesTheBoxOpen) {
  TAboutBox box;
  bool openAfterEscape = false;
  tarven::test::WhenModal([&](QDialog* d) {
    QTest::keyClick(d, Qt::Key_Escape);
    openAfterEscape = d->isVisible();
    static_cast<TAboutBox*>(d)->OKButton->click();
  });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
  EXPECT_TRUE(openAfterEscape);
}

// The panel's edge: a lowered outer line round a raised inner one.
TEST(AboutBox, PanelHasAnEtchedEdge) {
  TAboutBox box;
  const QImage shot = box.grab().toImage();
  const QRect p = box.Panel1->geometry();
  const int face = qGray(shot.pixel(p.left() + 30, p.top() + 60));
  const int x = p.center().x();
  EXPECT_LT(qGray(shot.pixel(x, p.top())), face);         // outer top: shadow
  EXPECT_GT(qGray(shot.pixel(x, p.top() + 1)), face);     // inner top: light
  EXPECT_LT(qGray(shot.pixel(x, p.bottom() - 1)), face);  // inner bottom: shadow
  EXPECT_GT(qGray(shot.pixel(x, p.bottom())), face);      // outer bottom: light
}

}  // namespace

#include "tst_About.moc"
