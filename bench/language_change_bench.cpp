// One change of language on the shown main window: the catalogue reloaded, every menu text and
// tooltip set again with its shortcut, the menus restyled and the screen style applied (the
// language menu's own handler, English and Spanish by turns), beside a minimal Qt window that
// sets as many QAction texts and tooltips on a menu bar of the same tree and repolishes it.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "BenchMainWindow.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"

namespace {

constexpr int kEnglishItem = 2, kSpanishItem = 3;

frmMain& ShownMain(int16_t style) {
  frmMain& main = tk::FormOf<frmMain>();
  modMainStart::AppConfig.Slot(99) = std::to_string(style);
  main.Show();
  main.UpdateCustomizedConf(style, false);
  return main;
}

void BM_LanguageChange(benchmark::State& state) {
  frmMain& main = ShownMain(static_cast<int16_t>(state.range(0)));
  bool spanish = true;
  for (auto _ : state) {
    main.mnuIdiomaItem_Click(spanish ? kSpanishItem : kEnglishItem);
    QCoreApplication::processEvents();
    spanish = !spanish;
  }
}
BENCHMARK(BM_LanguageChange)->ArgName("style")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window's menu tree and tooltips, rebuilt in plain Qt.
struct QtPeer {
  QMainWindow window;
  std::vector<QAction*> actions;
  std::vector<QToolButton*> buttons;

  void AddItems(QMenu* into, const tk::Menu& menu) {
    for (tk::Menu* item : menu.Items()) {
      if (item->Items().empty()) {
        actions.push_back(into->addAction(QString::fromStdString(item->Caption())));
      } else {
        QMenu* sub = into->addMenu(QString::fromStdString(item->Caption()));
        actions.push_back(sub->menuAction());
        AddItems(sub, *item);
      }
    }
  }

  explicit QtPeer(frmMain& main) {
    for (tk::Control* control : main.Controls()) {
      auto* menu = dynamic_cast<tk::Menu*>(control);
      if (menu != nullptr && menu->Container() == &main) {
        QMenu* top = window.menuBar()->addMenu(QString::fromStdString(menu->Caption()));
        actions.push_back(top->menuAction());
        AddItems(top, *menu);
      }
      if (dynamic_cast<tk::CommandButton*>(control) != nullptr) buttons.push_back(new QToolButton(&window));
    }
    window.resize(1280, 800);
    window.show();
  }
};

void BM_QtMenuTexts(benchmark::State& state) {
  QtPeer peer(tk::FormOf<frmMain>());
  const QString sheets[] = {QStringLiteral("QMenuBar, QMenu { background: black; color: yellow; }"),
                            QStringLiteral("QMenuBar, QMenu { background: #ff6060; color: blue; }")};
  bool other = true;
  for (auto _ : state) {
    const QString text = other ? QStringLiteral("Abrir imagen\tCtrl+A") : QStringLiteral("Open image\tCtrl+A");
    for (QAction* action : peer.actions) action->setText(text);
    for (QToolButton* button : peer.buttons) button->setToolTip(text);
    peer.window.menuBar()->setStyleSheet(sheets[other ? 1 : 0]);
    QCoreApplication::processEvents();
    other = !other;
  }
  state.counters["actions"] = static_cast<double>(peer.actions.size());
  state.counters["tooltips"] = static_cast<double>(peer.buttons.size());
}
BENCHMARK(BM_QtMenuTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchmain::RunWithMainWindow(argc, argv);
}
