#pragma once

#include <QObject>

class QSocketNotifier;

namespace tk::qt {

// The end of the session as the program's windows see it: the session manager's quit request, and
// SIGTERM, SIGINT and SIGHUP, unload every window as a log-off does (tk::EndSession), on the UI
// thread. A signal only writes a byte into a pipe, which the event loop reads. A second signal
// ends the process at once, as the signal's own default would.
// The display going away (Qt's xcb plugin warns "The X11 connection broke ..." and calls exit(1))
// is caught at the warning: the program's display-lost procedure runs (tk::SetDisplayLostProcedure)
// and the process ends before exit's destructors can touch the windows.
class SessionEndWatch : public QObject {
 public:
  SessionEndWatch();
  ~SessionEndWatch() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

// The connection to the display has broken: Qt's events are no longer processed.
bool DisplayLost();

// From now on, for the rest of the process, those signals are caught: one that comes before a
// watch exists waits in the pipe for it, rather than ending the process on the spot (or being
// lost, when it came ignored). False when the pipe could not be made.
bool CatchEndSignals();

// From now on those signals end the process at once, as their default does, and one caught since
// CatchEndSignals ends it now: for a process that runs no windows. The signals' pipe is closed.
void LeaveEndSignalsToTheirDefault();

}  // namespace tk::qt
