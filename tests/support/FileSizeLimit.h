#pragma once
// The system's own refusal of a write, as on a full quota or disk: the file size limit of this
// process lowered for the life of the object, so that a write past it fails with EFBIG ("File
// too large"), the signal that would end the process meanwhile ignored.

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t nBytes) {
    FRead = getrlimit(RLIMIT_FSIZE, &FOld) == 0;
    FSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = FOld;
    limit.rlim_cur = nBytes;
    FSet = FRead && setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() { Lift(); }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  // False when the limit could not be lowered.
  bool Set() const { return FSet; }
  // The old limit and signal back before the object ends.
  void Lift() {
    if (FLifted) return;
    FLifted = true;
    if (FSet) setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FSignal);
  }

private:
  struct rlimit FOld {};
  void (*FSignal)(int) = SIG_DFL;
  bool FRead = false, FSet = false, FLifted = false;
};
