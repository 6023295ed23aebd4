// Runs the splash window over a stand-in main window and saves a picture of the screen during the
// splash's hold, when the main window stands disabled behind it:
// xvfb-run -s "-screen 0 1280x800x24" build/bin/splash_demo tests/ui/splash-hold.png
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <string>

#include "core/modMainStartState.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "support/MainWindowStandIn.h"
#include "ui/SplashHooks.h"
#include "ui/ToolbarLayout.h"
#include "ui/frmResources.h"
#include "ui/frmsplash1.h"

namespace {

// The tick of the hold at which the picture is taken: the main window came up at tick 20.
constexpr int kShotTick = 26;

// The stand-in main window, with its toolbar laid out at the top, as the splash brings it up.
class StandInHooks : public ui::SplashHooks {
 public:
  void ShowMainWindow() override {
    pmtest::frmMainStandIn& main = tk::FormOf<pmtest::frmMainStandIn>();
    main.SetCaption("Pelmorad 2.82.00");
    main.SetLeft(600);
    main.SetTop(450);
    main.Show();
    modMainStart::AppConfig.Slot(108) = std::string(1, '2');  // the toolbar along the top
    modMainStart::ToolbarFixed = true;
    tk::FormOf<frmResources>().SetButtonIcons();
    ui::ScaleToolbarButtons(main.Toolbar());
    main.frmControles.SetVisible(true);
    main.Form_Resize();
  }
  void SetMainWindowEnabled(bool enabled) override { tk::FormOf<pmtest::frmMainStandIn>().SetEnabled(enabled); }
};

frmsplash1* LoadedSplash() {
  for (tk::Form* form : tk::Forms()) {
    if (auto* splash = dynamic_cast<frmsplash1*>(form)) return splash;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString target = QString::fromLocal8Bit(argv[1]);
  tk::Load(tk::FormOf<frmResources>());
  ui::MainWindowControls& main = tk::FormOf<pmtest::frmMainStandIn>();
  ui::ScopedMainWindow installedMain(main);
  StandInHooks hooks;
  ui::ScopedSplashHooks installedHooks(hooks);
  tk::FormOf<frmsplash1>().Show();

  bool saved = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    frmsplash1* splash = LoadedSplash();
    if (splash == nullptr) {
      tk::EndProgram(saved ? 0 : 1);
    } else if (!saved && splash->m_iTick >= kShotTick) {
      saved = QApplication::primaryScreen()->grabWindow(0).save(target);
    }
  });
  watch.start(5);
  const int code = tk::RunMainLoop();
  tk::DestroyAllForms();
  return code;
}
