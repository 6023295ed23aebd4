/*
 * Builds a sample window in which the toolkit's controls can be seen side by side with fixed
 * contents. The constructor sets texts, values and handlers and positions the controls in pixels
 * as left, top, width and height. The button, the option buttons and the horizontal scroll bar
 * report to the status label, while the timer only counts. ShowFolder is a separate step that
 * gives the file and folder lists something to show.
 */
#include "DemoForm.h"
#include "support/PixelPlacing.h"

#include <memory>

namespace {

using pmtest::kPx, pmtest::Place;

// Makes a square picture, appended row by row as 0xRRGGBB, with red rising to the right and green
// downwards. Multiplying before the whole-number division keeps the steps: at size 64, x = 32
// gives red 127 and x = 63 gives 251, whereas x / size alone would be 0 throughout.
tk::PictureRef Gradient(int size) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint32_t r = 255 * x / size, g = 255 * y / size, b = 160;
      pixels.push_back((r << 16) | (g << 8) | b);
    }
  }
  return std::make_shared<const tk::Bitmap32>(size, size, std::move(pixels));
}

}  // namespace

frmDemo::frmDemo() : Form("frmDemo") {
  SetCaption("Toolkit demo - one of each control");
  SetBorderStyle(tk::vbFixedSingle);
  // The frame is added on top so that the inner area keeps its 646 x 400 pixels, which the
  // positions below are laid out for.
  SetWidth(646 * kPx + FrameWidth());
  SetHeight(400 * kPx + FrameHeight());
  SetStartUpPosition(tk::vbStartUpScreen);

  MenuArchivo.SetCaption("&Archivo");
  menuAbrir.SetCaption("&Abrir...\tCtrl+A");
  menuSep.SetCaption("-");
  menuSalir.SetCaption("&Salir");
  MenuVer.SetCaption("&Ver");
  mnuSiempreEncima.SetCaption("Siempre &encima");
  mnuSiempreEncima.SetChecked(true);
  menuSalir.Click = [this] { tk::Unload(*this); };

  // A doubled ampersand shows as one, since a single one marks the access key.
  lblTitle.SetCaption("Label: one of each control && its events");
  Place(lblTitle, 10, 10, 300, 18);
  txtName.SetText("TextBox");
  Place(txtName, 10, 34, 200, 24);
  cmdAceptar.SetCaption("&Aceptar");
  Place(cmdAceptar, 220, 33, 90, 26);
  cmdAceptar.Click = [this] { lblStatus.SetCaption("Aceptar pressed: " + txtName.Text()); };
  chkRecursive.SetCaption("CheckBox");
  chkRecursive.SetValue(tk::vbChecked);
  Place(chkRecursive, 320, 36, 120, 22);

  fraOptions.SetCaption(" Frame ");
  Place(fraOptions, 10, 68, 200, 80);
  Option1[0].SetCaption("OptionButton A");
  Option1[0].SetValue(true);
  Place(Option1[0], 12, 22, 170, 22);
  Option1[1].SetCaption("OptionButton B");
  Place(Option1[1], 12, 48, 170, 22);
  // Wired after button A was switched on, so that first choice does not reach the status label.
  Option1.Wire([this](tk::OptionButton& option, int index) {
    option.Click = [this, index] { lblStatus.SetCaption("Option1(" + std::to_string(index) + ") chosen"); };
  });

  cmbStyle.SetStyle(tk::vbComboDropdownList);
  for (const char* item : {"Drop-down list", "Second", "Third"}) cmbStyle.AddItem(item);
  cmbStyle.SetListIndex(0);
  Place(cmbStyle, 220, 68, 140, 26);
  cmbEdit.AddItem("Editable combo");
  cmbEdit.SetText("Editable combo");
  Place(cmbEdit, 370, 68, 140, 26);
  Place(Drive1, 520, 68, 116, 26);
  Drive1.SetListIndex(0);

  lstItems.SetSorted(true);
  for (const char* item : {"page 10.jpg", "Page 9.jpg", "cover.jpg", "back.jpg", "_index.txt"}) lstItems.AddItem(item);
  // Sorting gives _index.txt, back.jpg, cover.jpg, page 10.jpg, Page 9.jpg, so index 2 is
  // cover.jpg.
  lstItems.SetListIndex(2);
  Place(lstItems, 220, 104, 140, 104);
  Place(File1, 370, 104, 140, 104);
  File1.SetPattern("*.cbz;*.cbr;*.pdf");
  VScroll1.SetMax(100);
  VScroll1.SetValue(30);
  VScroll1.SetLargeChange(20);
  Place(VScroll1, 516, 104, 17, 104);
  imgLogo.SetPicture(Gradient(64));
  Place(imgLogo, 550, 104, 64, 64);
  imgLogo.SetStretch(true);
  Place(Dir1, 10, 158, 200, 90);

  HScroll1.SetMax(10);
  HScroll1.SetValue(4);
  Place(HScroll1, 10, 258, 200, 17);
  HScroll1.Change = [this] { lblStatus.SetCaption("HScroll1 = " + std::to_string(HScroll1.Value())); };

  shpBox.SetFillStyle(tk::vbDownwardDiagonal);
  shpBox.SetFillColor(tk::RGB(0, 0, 160));
  shpBox.SetBorderWidth(2);
  Place(shpBox, 220, 218, 140, 40);
  shpOval.SetShapeKind(tk::vbShapeOval);
  shpOval.SetBackStyle(1);
  shpOval.SetBackColor(tk::RGB(255, 200, 0));
  Place(shpOval, 550, 176, 64, 32);
  // The line is given by its end points and not by a box, so the pixel values are converted to
  // twips here.
  Line1.SetX1(10 * kPx);
  Line1.SetY1(288 * kPx);
  Line1.SetX2(360 * kPx);
  Line1.SetY2(288 * kPx);

  pctView.SetBackColor(tk::RGB(32, 48, 64));
  Place(pctView, 370, 218, 266, 120);
  pctView.SetOLEDropMode(1);
  lblInside.SetCaption("PictureBox hosting a label and a progress bar");
  lblInside.SetBackStyle(0);
  lblInside.SetForeColor(tk::RGB(255, 255, 255));
  Place(lblInside, 8, 8, 250, 36);
  lblInside.SetWordWrap(true);
  // The two shapes form a progress bar. The fill starts 2 pixels inside the outline on the left
  // and top, and is 16 high against 20. Of the 236 pixels available inside, 150 are filled, about
  // 64 percent.
  Shape1.SetBorderWidth(2);
  Shape1.SetBorderColor(tk::RGB(255, 255, 255));
  Place(Shape1, 8, 70, 240, 20);
  Shape2.SetFillStyle(tk::vbFSSolid);
  Shape2.SetFillColor(tk::vbActiveTitleBar);
  Shape2.SetBorderStyle(0);
  Place(Shape2, 10, 72, 150, 16);

  lblStatus.SetCaption("Ready");
  lblStatus.SetBorderStyle(1);
  Place(lblStatus, 10, 350, 626, 22);
  tmrClock.SetInterval(500);
  tmrClock.Timer = [this] { ++ticks; };
}

// File1 applies the pattern set in the constructor, so only comic archives and PDF files of the
// folder appear there, while Dir1 shows its subfolders.
void frmDemo::ShowFolder(const std::string& folder) {
  File1.SetPath(folder);
  Dir1.SetPath(folder);
}
