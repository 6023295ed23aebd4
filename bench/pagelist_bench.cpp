// The page-list panel of the real main window (offscreen, shown) on a list of 9,999 pages, beside
// a plain QListWidget filled with the same 9,999 lines:
// - BM_FP_CargarListBox: every line built from the page list and put into the panel's list;
// - BM_FP_ActualizarListBox: one page moved one place in the page list, then the refresh that
//   writes the lines that changed;
// - BM_SelectPagesInListFP: the marks of a page turn (the previous page's row off, the next on);
// - BM_PlainQListWidgetFill: clear() and addItem() of the same lines (held as UTF-8, as the
//   program holds them) into a shown QListWidget of the main window's size.
// Each step ends with the pending events processed, so the lists' own layout is counted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

constexpr int kPages = 9999;

frmMain* Main = nullptr;

void Settle() {
  QApplication::processEvents();
}

void BM_FP_CargarListBox(benchmark::State& state) {
  for (auto _ : state) {
    Main->FP_CargarListBox(modMainStart::FileList());
    Settle();
  }
}
BENCHMARK(BM_FP_CargarListBox)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FP_ActualizarListBox(benchmark::State& state) {
  modMainStart::IFileList& pages = modMainStart::FileList();
  Main->FP_CargarListBox(pages);
  int from = kPages / 2;
  for (auto _ : state) {
    const std::string name = pages.List(from);
    pages.RemoveItem(from);
    pages.AddItem(name, from + 1);
    Main->FP_ActualizarListBox(pages);
    Settle();
    from = from == kPages / 2 ? from + 1 : kPages / 2;  // back and forth
  }
}
BENCHMARK(BM_FP_ActualizarListBox)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectPagesInListFP(benchmark::State& state) {
  int16_t page = 1;
  for (auto _ : state) {
    Main->SelectPagesInListFP(page, -1);
    Settle();
    page = static_cast<int16_t>(page % kPages + 1);
  }
}
BENCHMARK(BM_SelectPagesInListFP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainQListWidgetFill(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int i = 0; i < Main->List_FP.ListCount(); ++i) lines.push_back(Main->List_FP.List(i));
  QListWidget list;
  list.setUniformItemSizes(true);
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  list.resize(1920, 1080);  // a window as large as the program's, whose every paint is as dear
  list.show();
  for (auto _ : state) {
    list.clear();
    for (const std::string& line : lines) list.addItem(QString::fromStdString(line));
    Settle();
  }
}
BENCHMARK(BM_PlainQListWidgetFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pages in a few chapters, so the lines carry folder names as a long comic's do.
void OpenLongList() {
  modMainStart::IFileList& pages = modMainStart::FileList();
  pages.Clear();
  for (int i = 1; i <= kPages; ++i)
    pages.AddItem("/comics/long/chapter" + std::to_string(i / 1000) + "/page" + std::to_string(i) + ".jpg", -1);
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  app::InstallMainWindowHooks();
  tk::Load(tk::FormOf<frmResources>());
  frmMain& main = tk::FormOf<frmMain>();
  tk::Load(main);
  main.SetWindowState(tk::vbNormal);
  main.SetWidth(1920 * 15);
  main.SetHeight(1080 * 15);
  main.Show();
  main.FP_Mostrar();
  Main = &main;
  OpenLongList();
  benchmark::RunSpecifiedBenchmarks();
  tk::DestroyAllForms();
  benchmark::Shutdown();
  return 0;
}
