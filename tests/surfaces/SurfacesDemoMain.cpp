// Shows the surfaces demonstration window and saves a picture of it: surfaces_demo <file.png>
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include "SurfacesDemo.h"
#include "platform/toolkit/qt/QtPeers.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
