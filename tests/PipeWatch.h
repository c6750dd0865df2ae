// A stand-in writer for a named pipe that a test expects to be left alone:
// it tells whether anything waited on the pipe to read it, and lets such a
// reader go on, so that a failing run ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace tarven::test {

// Whether the path itself (not what a link there names) is a named pipe.
inline bool IsFifo(const QString& file) {
  struct stat st {};
  return lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class TPipeWatch {
 public:
  explicit TPipeWatch(QByteArray path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~TPipeWatch() { Stop(); }
  TPipeWatch(const TPipeWatch&) = delete;
  TPipeWatch& operator=(const TPipeWatch&) = delete;

  // Ends the watch; true when a reader waited on the pipe meanwhile.
  bool Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return waitedOn_;
  }

 private:
  void Run() {
    while (!done_) {
      // Opening the writing end succeeds only while a reader waits; the path
      // may hold no pipe at all.
      const int fd = open(path_.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) waitedOn_ = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  QByteArray path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> waitedOn_{false};
  std::thread thread_;  // last: starts once the fields above are set
};

}  // namespace tarven::test
