// A drop of 500 pictures as the recent-file list takes it: 500 additions in a row to the shown
// main window (offscreen), each reading the settings file back under its lock and having the
// settings writer merge it (read, write, fsync, rename) at once, beside 500 plain atomic rewrites
// of the same 361-line file (write, fsync, rename) in the same folder, and beside the program's own
// atomic write of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDropped = 500;

std::string& Folder() {
  static std::string folder = platform::SystemTempFolder() + "recent-bench";
  return folder;
}

std::string Settings() {
  return Folder() + "/pelmorad.cfg";
}

// The settings file's text as the program writes it.
std::string SettingsText() {
  std::string text;
  for (const std::string& line : modMainStart::AppConfig.Config) text += line + "\r\n";
  return text;
}

void BM_AddRecent(benchmark::State& state) {
  frmMain& main = tk::FormOf<frmMain>();
  int drop = 0;
  for (auto _ : state) {
    const std::string dropped = Folder() + "/drop" + std::to_string(drop++) + "/page";
    for (int i = 0; i < kDropped; ++i) main.AñadirReciente(dropped + std::to_string(i) + ".jpg");
  }
  if (modMainStart::AppConfig.ConfigChanged) state.SkipWithError("a write failed");
}
BENCHMARK(BM_AddRecent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain way to replace a file whole and safely: a temporary file written, flushed, renamed.
bool RewritePlain(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return written && flushed && std::rename(temporary.c_str(), path.c_str()) == 0;
}

void BM_PlainRewrite(benchmark::State& state) {
  const std::string path = Folder() + "/plain.cfg", text = SettingsText();
  for (auto _ : state) {
    for (int i = 0; i < kDropped; ++i) {
      if (!RewritePlain(path, text)) state.SkipWithError("a rewrite failed");
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PlainRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's own atomic write of the same file alone (its temporary file also gets a name of
// its own, and the folder is flushed after the rename): what the writer's merge costs on top.
void BM_ProgramAtomicWrite(benchmark::State& state) {
  const std::string path = Folder() + "/atomic.cfg", text = SettingsText();
  for (auto _ : state) {
    for (int i = 0; i < kDropped; ++i) {
      if (!platform::WriteFileAtomic(path, text)) state.SkipWithError("a write failed");
    }
  }
}
BENCHMARK(BM_ProgramAtomicWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  modMainStart::AppConfig.ConfigFile.b_SetPath(Settings(), false, true);
  modMainStart::AppConfig.WriteAll();
  tk::Load(tk::FormOf<frmResources>());
  tk::FormOf<frmMain>().Show();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  fs::remove_all(Folder());
  return 0;
}
