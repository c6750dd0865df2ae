// Ways to make a file save fail, for the tests of the file writers: a folder
// without write permission (not for root), and a file size limit that stops
// writes after a few bytes as a full disk would (root too).
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <csignal>
#include <string>

namespace filefailure {

enum class TFailure { ReadOnlyFolder, FileSizeLimit };

inline auto AllFailures() { return ::testing::Values(TFailure::ReadOnlyFolder, TFailure::FileSizeLimit); }

inline std::string FailureName(const ::testing::TestParamInfo<TFailure>& info) {
  return info.param == TFailure::ReadOnlyFolder ? "ReadOnlyFolder" : "FileSizeLimit";
}

// Makes saves into folder fail until End() or destruction.
class TFailureScope {
 public:
  TFailureScope(TFailure failure, const QString& folder) : failure_(failure), folder_(QFile::encodeName(folder)) {
    if (failure_ == TFailure::ReadOnlyFolder) {
      if (geteuid() == 0) {
        why_ = "root writes into read-only folders";
        return;
      }
      active_ = chmod(folder_.constData(), 0555) == 0;
    } else {
      oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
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
  TFailure failure_;
  QByteArray folder_;
  bool active_ = false;
  bool ended_ = false;
  std::string why_;
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace filefailure
