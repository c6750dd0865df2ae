#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

#include "ModalDialog.h"
#include "uCommand.h"
#include "uProgram.h"

using namespace tarven;

namespace {

struct SeenBox {
  QString title;
  QString text;
  int count = 0;
  int textHeight = 0;  // of the box's text as laid out
};

// Closes the next modal message box once it is up and records what it said.
void CloseNextMessageBox(SeenBox& seen) {
  test::WhenModal([&seen](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
      seen.title = box->windowTitle();
      seen.text = box->text();
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.textHeight = label->sizeHint().height();
      ++seen.count;
    }
    d->accept();
  });
}

TEST(RunCommand, ShowsAnEscapedExceptionAndGoesOn) {
  InitApplication();
  SeenBox seen;
  CloseNextMessageBox(seen);
  bool after = false;
  const bool ok = RunCommand(nullptr, [&] {
    throw std::runtime_error("Cannot create file \"/nope/x.tga\"");
    after = true;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(after);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.title, QString::fromLatin1(kApplicationTitle));
  EXPECT_EQ(seen.text, QStringLiteral("Cannot create file \"/nope/x.tga\"."));

  // The next command runs as usual, without a box.
  int runs = 0;
  EXPECT_TRUE(RunCommand(nullptr, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.count, 1);
}

TEST(RunCommand, AnythingThrownIsCaught) {
  SeenBox seen;
  CloseNextMessageBox(seen);
  EXPECT_FALSE(RunCommand(nullptr, [] { throw 42; }));
  EXPECT_EQ(seen.count, 1);
  EXPECT_FALSE(seen.text.isEmpty());
}

// A file name in the message is shown as it is spelt, also one that looks
// like markup: the text keeps one line.
TEST(RunCommand, MessageShowsAFileNameAsItIsSpelt) {
  SeenBox plain;
  CloseNextMessageBox(plain);
  RunCommand(nullptr, [] { throw std::runtime_error("Cannot open file \"/x/ab.obj\""); });
  SeenBox markup;
  CloseNextMessageBox(markup);
  RunCommand(nullptr, [] { throw std::runtime_error("Cannot open file \"/x/a<br>b.obj\""); });
  EXPECT_EQ(markup.text, QStringLiteral("Cannot open file \"/x/a<br>b.obj\"."));
  ASSERT_GT(plain.textHeight, 0);
  EXPECT_EQ(markup.textHeight, plain.textHeight);
}

}  // namespace
