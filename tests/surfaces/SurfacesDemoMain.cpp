// Shows the surfaces demonstration window and saves a picture of it: surfaces_demo <file.png>. It
// works in device pixels, as the program does, whatever the screen's dpi.
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "SurfacesDemo.h"
#include "platform/toolkit/qt/QtApplication.h"
#include "platform/toolkit/qt/QtPeers.h"

int main(int argc, char** argv) {
  std::unique_ptr<QApplication> app = tk::qt::OpenDisplay(argc, argv);
  if (!app) return 1;
  auto& demo = tk::FormOf<surftest::frmSurfacesDemo>();
  demo.Show();
  demo.Draw();
  demo.Refresh();
  for (int i = 0; i < 20; ++i) tk::DoEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(demo.GetPeer());
  bool saved = peer != nullptr && peer->Widget()->grab().save(argc > 1 ? argv[1] : "surfaces-demo.png");
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
