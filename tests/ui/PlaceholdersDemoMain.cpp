// Draws the three placeholder pictures one below the other and saves them: placeholders_demo <file.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

int main(int argc, char** argv) {
  // Qt needs the application object before text can be drawn into an image, so it comes before the
  // form is loaded.
  QGuiApplication app(argc, argv);
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  const tk::Image* images[] = {&resources.ImageFileNotValid, &resources.ImageFileNotValidHEIC,
                               &resources.ImageFileNotValiddroskel};
  constexpr int kGap = 8;
  const tk::Bitmap32& first = *images[0]->Picture();
  // The sheet is sized from the first picture, with a gap around and between the three.
  QImage sheet(first.Width() + 2 * kGap, 3 * (first.Height() + kGap) + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(128, 128, 128));
  {
    // The inner scope ends the painter before the sheet is saved.
    QPainter painter(&sheet);
    int y = kGap;
    for (const tk::Image* image : images) {
      painter.drawImage(kGap, y, tk::qt::ToQImage(*image->Picture()));
      y += image->Picture()->Height() + kGap;
    }
  }
  bool saved = sheet.save(argc > 1 ? argv[1] : "placeholders.png");
  // The forms go while the application object still exists.
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
