// Another copy of the program for the hand-off tests, built from the program's own code.
//
//   handoff_peer listen <record file> <handling ms> [unhooked] [dead-socket-first]
//     Listens as a viewer would and records in the file its main window's handle ("window"),
//     whether it listens ("listening 1" or "listening 0") and each path it is handed ("sender", its start, then "open",
//     then "done" once its handling, which lets events run for the given time, has ended). With "unhooked" its main
//     window counts as not hooked; with "dead-socket-first" a socket nobody listens on is left under its own name
//     before it listens. The file "<record file>.cmd" asks it to "store" or "clear" its own handle as the receiver; it
//     records "stored" or "cleared" when done. Runs until killed.
//   handoff_peer start <record file> <go file> <path>
//     Starts as the program does with one path, once the go file exists (so that several start at one moment): hands
//     the path over and exits with 0, having recorded "handed"; or, left with the path, takes 200 ms to show its window
//     as a viewer's start does, listens ("window", "listening"), stores its handle as the program's window does and
//     records each path it is handed ("open"). Runs until killed then.
//   handoff_peer send <window> <path>
//     Hands the path to the copy the window handle names; exits with 0 when it was taken, 3 when
//     not, 4 when the copy is stopped, 5 when it did not answer in time.
//   handoff_peer hold-claim <record file>
//     Takes the start's claim, records "holding" and stops itself, as a copy stopped during its
//     start; continued, records "continued", gives the claim up and exits with 0.
//   handoff_peer answer-stopping <record file>
//     A receiver of its own that stops itself between its two answers: listens under its process's
//     socket, stores its window ("window") as the receiver and records "listening"; for each path it
//     is sent, answers "taken", records "taken" and stops itself; continued, sends its answer and
//     records "answered", or "sender-gone" when the sender has closed. Runs until killed.
//   handoff_peer answer-never <record file>
//     The same receiver, running, that reads each path, records "read" and never answers.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "app/modMainStart.h"
#include "instance/PeerFiles.h"
#include "platform/instance/HandOffMessage.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/instance/StartClaim.h"
#include "platform/instance/StartIdentity.h"
#include "platform/instance/UnixSocket.h"
#include "platform/toolkit/Form.h"
#include "support/QtApplication.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modViewerWaits.h"

namespace {

std::string recordFile;
// The peer's main window: only its handle is used.
tk::Form* mainWindow = nullptr;

int handlingMs = 0;

// Stands in for opening a handed path: records its sender ("<start time> <process id>") and the
// path, lets events run for a while, records its end.
void RecordOpen(const std::string& path, const platform::StartIdentity& sender) {
  pmtest::AppendRecord(recordFile, "sender", std::to_string(sender.began) + " " + std::to_string(sender.pid));
  pmtest::AppendRecord(recordFile, "open", path);
  ui::WaitSeconds(static_cast<float>(handlingMs) / 1000.0f);
  pmtest::AppendRecord(recordFile, "done", path);
}

void RunCommands() {
  const std::string commandFile = recordFile + ".cmd";
  const std::string command = pmtest::TakeCommand(commandFile);
  const core::WindowHandle own = mainWindow->hWnd();
  if (command == "store") {
    modEnqueueFromExplorer::StoreActiveWindowHandle(own);
    pmtest::AppendRecord(recordFile, "stored", "");
  } else if (command == "clear") {
    modEnqueueFromExplorer::ClearActiveWindowHandle(own);
    pmtest::AppendRecord(recordFile, "cleared", "");
  }
}

// The window and the listening, as a viewer's start has them.
int ListenAsWindow(bool hooked) {
  static tk::Form window("frmMain");
  mainWindow = &window;
  pmtest::AppendRecord(recordFile, "window", std::to_string(window.hWnd()));
  modEnqueueFromExplorer::MainWindowHooked = hooked;
  const bool listening = modEnqueueFromExplorer::ListenForHandOffs(RecordOpen);
  pmtest::AppendRecord(recordFile, "listening", listening ? "1" : "0");
  QTimer commands;
  QObject::connect(&commands, &QTimer::timeout, &commands, RunCommands);
  commands.start(10);
  return QCoreApplication::exec();
}

int StartAsTheProgram(const std::string& goFile, const std::string& path) {
  pmtest::EnsureQtApplication();
  while (!std::filesystem::exists(goFile)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<std::string> paths{path};
  if (!app::StartOrHandOver(paths)) {
    pmtest::AppendRecord(recordFile, "handed", path);
    return 0;
  }
  ui::WaitSeconds(0.2f);
  QTimer::singleShot(0, [] { modEnqueueFromExplorer::StoreActiveWindowHandle(mainWindow->hWnd()); });
  return ListenAsWindow(true);
}

int Listen(const std::vector<std::string>& options, int handling) {
  auto has = [&](const char* option) {
    for (const std::string& given : options) {
      if (given == option) return true;
    }
    return false;
  };
  pmtest::EnsureQtApplication();
  handlingMs = handling;
  // As a crashed copy with the same process id would have left it.
  if (has("dead-socket-first"))
    pmtest::LeaveDeadSocket(platform::InstanceFolder() + "/" + std::to_string(getpid()) + ".sock");
  return ListenAsWindow(!has("unhooked"));
}

int ExitCodeOf(platform::HandOffResult result) {
  switch (result) {
    case platform::HandOffResult::Taken:
      return 0;
    case platform::HandOffResult::NotTaken:
      return 3;
    case platform::HandOffResult::Stopped:
      return 4;
    case platform::HandOffResult::TooLong:
      return 5;
  }
  return 3;
}

int HoldClaimStopped() {
  if (!platform::TakeStartClaim(std::chrono::milliseconds(0)).taken) return 1;
  pmtest::AppendRecord(recordFile, "holding", "");
  raise(SIGSTOP);
  pmtest::AppendRecord(recordFile, "continued", "");
  platform::ReleaseStartClaim();
  return 0;
}

// The message of one connection, read whole; "" when it is not a whole, good one.
std::string ReadMessage(int connection) {
  platform::HandOffReader reader;
  char buffer[1024];
  while (reader.Current() == platform::HandOffReader::State::Incomplete) {
    const ssize_t got = recv(connection, buffer, std::min(sizeof buffer, reader.Wanted()), 0);
    if (got <= 0) return "";
    reader.Feed(std::string_view(buffer, static_cast<size_t>(got)));
  }
  return reader.Current() == platform::HandOffReader::State::Complete ? reader.Path() : "";
}

bool SendByte(int connection, uint8_t byte) {
  return platform::detail::SendAll(connection, std::string(1, static_cast<char>(byte)));
}

// Answers each path, stopping itself between its two answers; or (`stopping` false) holds each
// connection unanswered.
int AnswerAsAReceiverOfItsOwn(bool stopping) {
  const std::string path = platform::detail::SocketPathOf(platform::InstanceFolder(), getpid());
  platform::detail::SocketAddress address;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (!address.Set(path) || bind(fd, address.Get(), address.Size()) != 0 || listen(fd, 8) != 0) return 1;
  const platform::WindowHandle window = platform::MakeWindowHandle(getpid(), 1);
  modEnqueueFromExplorer::StoreActiveWindowHandle(window);
  pmtest::AppendRecord(recordFile, "window", std::to_string(window));
  pmtest::AppendRecord(recordFile, "listening", "1");
  for (;;) {
    const int connection = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const std::string handed = ReadMessage(connection);
    if (!stopping) {
      pmtest::AppendRecord(recordFile, "read", handed);
      continue;  // the connection stays open, unanswered
    }
    if (!handed.empty() && SendByte(connection, platform::kHandOffTaken)) {
      pmtest::AppendRecord(recordFile, "taken", handed);
      raise(SIGSTOP);
      pmtest::AppendRecord(recordFile, SendByte(connection, platform::kHandOffAnswer) ? "answered" : "sender-gone",
                           handed);
    }
    close(connection);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "listen") {
    recordFile = args[1];
    return Listen(std::vector<std::string>(args.begin() + 3, args.end()), std::atoi(args[2].c_str()));
  }
  if (args.size() == 4 && args[0] == "start") {
    recordFile = args[1];
    return StartAsTheProgram(args[2], args[3]);
  }
  if (args.size() == 3 && args[0] == "send") {
    return ExitCodeOf(modEnqueueFromExplorer::SendPathToInstance(std::atoll(args[1].c_str()), args[2]));
  }
  if (args.size() == 2 && args[0] == "hold-claim") {
    recordFile = args[1];
    return HoldClaimStopped();
  }
  if (args.size() == 2 && (args[0] == "answer-stopping" || args[0] == "answer-never")) {
    recordFile = args[1];
    return AnswerAsAReceiverOfItsOwn(args[0] == "answer-stopping");
  }
  return 2;
}
