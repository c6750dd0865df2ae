// Ways to make a file save fail, for the tests of the file writers: a folder
// that takes no new files, and a file size limit that stops writes after a
// few bytes as a full disk would. Permissions do not stop root, so a test
// runs the save in a child process as another user (RunAsUser).
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>
#include <functional>
#include <string>

#include "uSaveFile.h"

namespace filefailure {

enum class TFailure { ReadOnlyFolder, FileSizeLimit };

inline auto AllFailures() { return ::testing::Values(TFailure::ReadOnlyFolder, TFailure::FileSizeLimit); }

inline std::string FailureName(const ::testing::TestParamInfo<TFailure>& info) {
  return info.param == TFailure::ReadOnlyFolder ? "ReadOnlyFolder" : "FileSizeLimit";
}

// Exit codes of RunAsUser's child beyond what body returns.
constexpr int kNoUser = 90;    // could not become the other user
constexpr int kThrew = 91;     // body threw
constexpr int kNoChild = -1;   // no child, or it died

// Runs body in a child process, as the user nobody when this process is root,
// and gives its exit code (body's result, 0..89 by convention).
inline int RunAsUser(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return kNoChild;
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(kNoUser);
    int code = kThrew;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return kNoChild;
  return WEXITSTATUS(status);
}

// Makes saves into folder fail until End() or destruction. ReadOnlyFolder
// leaves the folder open to every user for reading and its files writable
// for everyone, so that RunAsUser's child sees a folder it cannot add to.
class TFailureScope {
 public:
  TFailureScope(TFailure failure, const QString& folder) : failure_(failure), folder_(QFile::encodeName(folder)) {
    if (failure_ == TFailure::ReadOnlyFolder) {
      active_ = MakeFilesWritable() && chmod(folder_.constData(), 0555) == 0;
    } else {
      oldHandler_ = tarven::IgnoreFileSizeSignal();
      if (getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
      rlimit small = old_;
      small.rlim_cur = 64;
      active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    if (!active_) why_ = "could not set up the failure";
  }
  ~TFailureScope() { End(); }
  TFailureScope(const TFailureScope&) = delete;
  TFailureScope& operator=(const TFailureScope&) = delete;

  bool Active() const { return active_; }
  const std::string& WhyNot() const { return why_; }

  void End() {
    if (ended_) return;
    ended_ = true;
    if (failure_ == TFailure::ReadOnlyFolder) {
      if (active_) chmod(folder_.constData(), 0755);
    } else {
      if (active_) setrlimit(RLIMIT_FSIZE, &old_);
      std::signal(SIGXFSZ, oldHandler_);
    }
  }

 private:
  bool MakeFilesWritable() const {
    const QString dir = QFile::decodeName(folder_);
    for (const QString& name : QDir(dir).entryList(QDir::Files))
      if (chmod(QFile::encodeName(dir + u'/' + name).constData(), 0666) != 0) return false;
    return true;
  }

  TFailure failure_;
  QByteArray folder_;
  bool active_ = false;
  bool ended_ = false;
  std::string why_;
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace filefailure
