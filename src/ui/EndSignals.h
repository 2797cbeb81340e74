#pragma once
// Logout, shutdown and a closed terminal send SIGTERM or SIGHUP: the window
// then ends at once, but not before the run in progress is kept and every
// run not saved is in its recovery copy, so that the next start offers them.
// The display going away (the X server ends with the session) ends the
// program from inside the window system's library; the runs are kept then too.

#include <QObject>

class TfrmMain;

class TEndSignals : public QObject {
  Q_OBJECT
public:
  // Catches SIGTERM and SIGHUP, and an exit the window did not ask for, for
  // Window (one window per program).
  explicit TEndSignals(TfrmMain& Window);
  ~TEndSignals() override;

private:
  void Arrived();
  int FFd[2] = {-1, -1};
};
