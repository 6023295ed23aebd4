#pragma once

#include <QObject>

class QSocketNotifier;

namespace tk::qt {

// The end of the session as the program's windows see it: the session manager's quit request, and
// SIGTERM, SIGINT and SIGHUP, unload every window as a log-off does (tk::EndSession), on the UI
// thread. A signal only writes a byte into a pipe, which the event loop reads. A second signal
// ends the process at once, as the signal's own default would.
class SessionEndWatch : public QObject {
 public:
  SessionEndWatch();
  ~SessionEndWatch() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tk::qt
