#include "ui/EndSignals.h"

#include "acquisition/Global.h"
#include "ui/FMain.h"
#include "ui/RunsMenu.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int nSignalFd = -1;

// Only what is safe in a signal handler: one byte to the window's thread.
extern "C" void OnEndSignal(int) {
  const char c = 1;
  if (nSignalFd >= 0) [[maybe_unused]] ssize_t r = ::write(nSignalFd, &c, 1);
}

// The window while it runs: an exit() before it has closed (the window
// system's library ends the program when its display connection breaks) keeps
// its runs first.
TfrmMain* pExitingWindow = nullptr;

extern "C" void OnUnaskedExit() {
  if (TfrmMain* w = std::exchange(pExitingWindow, nullptr))
    if (w->Runs) w->Runs->KeepForExit();
}

} // namespace

TEndSignals::TEndSignals(TfrmMain& Window) : QObject(&Window) {
  static const bool bRegistered = std::atexit(OnUnaskedExit) == 0;
  if (bRegistered) pExitingWindow = &Window;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, FFd) != 0) return;
  nSignalFd = FFd[0];
  auto* notifier = new QSocketNotifier(FFd[1], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char buf[16];
    while (::read(FFd[1], buf, sizeof buf) > 0) {
    }
    Arrived();
  });
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

TEndSignals::~TEndSignals() {
  pExitingWindow = nullptr;
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  nSignalFd = -1;
  for (int fd : FFd)
    if (fd >= 0) ::close(fd);
}

void TEndSignals::Arrived() {
  // A run in progress ends after the sample in hand and is kept with its copy;
  // the program ends once its handler has returned, asking nothing: the copies
  // of the runs not saved stay for the next start.
  bAcquiring = false;
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
