/*
 * Reads and sets the wallpaper by having KDE Plasma's shell evaluate a script over the session
 * bus. Both directions go through Evaluate, which gives back the printed text or a reason for the
 * failure.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

#include "platform/EndRequest.h"
#include "platform/desktop/DesktopBackends.h"

namespace platform::desktop {
namespace {

// Runs a script in Plasma's shell; what it printed in `output`.
bool Evaluate(const std::string& script, std::string& output, std::string& reason) {
  if (EndRequested()) {
    reason = "the program is ending";
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    reason = "no session bus to reach KDE Plasma's shell";
    return false;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript");
  call << QString::fromStdString(script);
  // Blocks the calling thread until the answer comes or the time left on a fresh Deadline runs
  // out; an error or timeout arrives as a message that is not a reply.
  const QDBusMessage answer = bus.call(call, QDBus::Block, Deadline().LeftMs());
  if (answer.type() != QDBusMessage::ReplyMessage) {
    reason = "KDE Plasma's shell did not take the script: " + answer.errorMessage().toStdString();
    return false;
  }
  output = answer.arguments().isEmpty() ? "" : answer.arguments().front().toString().toStdString();
  return true;
}

}  // namespace

bool PlasmaDesktop::GetWallpaper(std::string& style, std::string& path, std::string& reason) {
  std::string output;
  if (!Evaluate(PlasmaGetScript(), output, reason)) return false;
  // The first line is the fill mode and the last line after it the image's URI. Without a newline
  // the whole output counts as the fill mode and the path becomes empty.
  const size_t end = output.find('\n');
  const std::string fill = output.substr(0, end);
  path = end == std::string::npos ? "" : PathOfUri(LastLine(output.substr(end + 1)));
  // Other fill modes leave style unchanged.
  if (fill == "0") style = "0";
  if (fill == "6") style = "1";
  if (fill == "3") style = "2";
  return true;
}

bool PlasmaDesktop::SetWallpaper(const std::string& style, const std::string& path, std::string& reason) {
  std::string output;
  return Evaluate(PlasmaSetScript(style, FileUri(path)), output, reason);
}

void PlasmaDesktop::ShowDesktop() {
  ShowDesktopOnX11();
}

}  // namespace platform::desktop
