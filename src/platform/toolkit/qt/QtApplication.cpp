#include "platform/toolkit/qt/QtApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QStringList>

namespace tk::qt {
namespace {

// The platform Qt will take: a -platform argument, else QT_QPA_PLATFORM (may list several, split
// by ';'), else the default (which needs a display server).
std::string PlatformWanted(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return argv[i + 1];
  }
  const char* variable = std::getenv("QT_QPA_PLATFORM");
  return variable != nullptr ? variable : "";
}

// Platforms that draw without a display server (offscreen, minimal, vnc, the frame buffer).
bool NeedsDisplayServer(const std::string& platforms) {
  if (platforms.empty()) return true;
  for (const QString& entry : QString::fromStdString(platforms).split(';', Qt::SkipEmptyParts)) {
    const QString name = entry.section(':', 0, 0);
    if (name != "xcb" && name != "wayland" && !name.startsWith("wayland-")) return false;
  }
  return true;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void SayNoDisplay() {
  std::fprintf(stderr, "%s\n", kNoDisplayMessage);
  std::fflush(stderr);
}

// While the application is made: Qt's fatal "no platform plugin could be initialised" becomes our
// message and exit code 1, instead of an abort with a core dump. Other messages pass as Qt writes
// them.
void FatalMeansNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    SayNoDisplay();
    std::_Exit(1);
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void UseDevicePixels() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
  UseDevicePixels();
  if (NeedsDisplayServer(PlatformWanted(argc, argv)) && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    SayNoDisplay();
    return nullptr;
  }
  QtMessageHandler previous = qInstallMessageHandler(FatalMeansNoDisplay);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  return app;
}

}  // namespace tk::qt
