// The start of a window as far as Qt's own services go, for the session bus tests.
//
//   session_bus_probe [end]
//     Opens the display as the program does (asked to end first, with "end"), shows a window with
//     a menu bar and a list, lets its events run once and exits with 0; 1 without a display.
#include <QCoreApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <string>

#include "platform/EndRequest.h"
#include "platform/toolkit/qt/QtApplication.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "end") platform::RequestEnd();
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  const auto application = tk::qt::OpenDisplay(qtArgc, qtArgv);
  if (!application) return 1;
  QMainWindow window;
  window.setMenuBar(new QMenuBar);
  window.setCentralWidget(new QListWidget);
  window.show();
  QCoreApplication::processEvents();
  return 0;
}
