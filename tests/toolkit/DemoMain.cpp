// Shows the demonstration window and saves a picture of it: toolkit_demo <file.png> [folder]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "DemoForm.h"
#include "platform/toolkit/qt/QtPeers.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  // Without a folder argument a fixed one under the temporary directory is used, so later runs
  // reuse it.
  QString folder = argc > 2 ? QString(argv[2]) : QDir::tempPath() + "/pelmorad-demo";
  QDir().mkpath(folder + "/Volume 2");
  QDir().mkpath(folder + "/Extras");
  for (const char* name : {"Chapter 01.cbz", "Chapter 02.cbr", "Artbook.pdf", "notes.txt"}) {
    QFile file(folder + "/" + name);
    file.open(QIODevice::WriteOnly);
  }
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.ShowFolder(folder.toStdString());
  demo.Show();
  QString target = argv[1];
  // The timer fires only once RunMainLoop below is turning, which gives the window 800 ms to be
  // laid out and painted before grab() copies it. EndProgram(0) then ends that loop, whose result
  // becomes the exit code.
  QTimer::singleShot(800, [&demo, target] {
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(demo.GetPeer());
    if (peer != nullptr) peer->Widget()->grab().save(target);
    tk::EndProgram(0);
  });
  return tk::RunMainLoop();
}
