// Answers a modal dialog from the event loop it runs, so that a test never blocks.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace tarven::test {

// Calls answer with the active modal dialog once one is up (looking every
// 20 ms for up to a minute: a loaded machine can be slow to show one);
// answer must close it.
inline void WhenModal(std::function<void(QDialog*)> answer, int attempts = 3000) {
  QTimer::singleShot(20, [answer, attempts] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      answer(d);
    else if (attempts > 0)
      WhenModal(answer, attempts - 1);
  });
}

// While it lives, closes every modal message box that comes up (looking
// every 20 ms) and keeps the texts, in order.
class TMessageBoxWatch {
 public:
  TMessageBoxWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts_ << box->text();
        box->accept();
      }
    });
    timer_.start(20);
  }
  const QStringList& Texts() const { return texts_; }

 private:
  QStringList texts_;
  QTimer timer_;
};

}  // namespace tarven::test
