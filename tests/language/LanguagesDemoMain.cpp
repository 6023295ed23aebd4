// Shows the password dialog once and switches its language at run time, saving a picture of it
// in each translation, with the Caps Lock notice shown:
// languages_demo <spanish.png> <portuguese.png> <italian.png> <french.png> <german.png> <czech.png>
//   <serbian.png> <dutch.png>
#include <QApplication>
#include <QImage>

#include <cstdint>

#include "containers/frmPasswordInput.h"
#include "language/CLanguage.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"

namespace {

QImage Grab(const tk::Form& form) {
  QApplication::processEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  constexpr int16_t kLanguages[] = {1, 2, 3, 4, 5, 6, 7, 8};
  if (argc < 1 + static_cast<int>(std::size(kLanguages))) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  tk::Load(tk::FormOf<frmResources>());
  frmPasswordInput& dialog = tk::FormOf<frmPasswordInput>();
  dialog.SetCaption("locked.cbz");
  dialog.Show();
  dialog.lblBloqMay.SetVisible(true);
  bool saved = true;
  for (size_t i = 0; i < std::size(kLanguages); ++i) {
    // The open dialog re-reads its captions as the language changes.
    AppLanguage.SetLanguageSelected(kLanguages[i]);
    saved = Grab(dialog).save(argv[1 + i]) && saved;
  }
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
