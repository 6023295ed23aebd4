/*
 * Looks up a code id in a small fixed table and shows the matching picture and caption in a modal
 * window. The constructor sets the look and the handlers. OpenSecret fills in the content, holds
 * the slideshow timer while the window is up, and starts it again afterwards if it had been
 * running.
 */
#include "dialogs/frmSC.h"

#include "core/CoreHooks.h"
#include "dialogs/DialogPictures.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

// The picture is held as a function, so it is fetched only for the row that is chosen.
struct Secret {
  const char* id;
  const char* caption;
  tk::PictureRef (*picture)();
};
// Looked through in this order; the first equal id decides.
constexpr Secret kSecrets[] = {
    {"vusk", "Vusk", dialogs::FigurePicture},
    {"tepa", "Tepa", dialogs::TurtlePicture},
    {"bolmi", "Bolmi", dialogs::CatPicture},
    {"windlantern", "Hero versus hero", dialogs::CostumesPicture},
};

// The result points into the static table, so nobody has to free it; nullptr means no id was
// equal. "vusk" is found, "Vusk" is not.
const Secret* FindSecret(const std::string& codeId) {
  for (const Secret& secret : kSecrets) {
    if (codeId == secret.id) return &secret;
  }
  return nullptr;
}

}  // namespace

frmSC::frmSC() : Form("frmSC") {
  SetBorderStyle(tk::vbFixedToolWindow);
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  SetBackColor(tk::vbActiveTitleBar);
  PlaceControls();
  ImageSecret.SetStretch(true);
  lblSecret.SetAlignment(tk::vbCenter);
  // Back style 0 is transparent, so the form's title-bar colour shows behind the matching text
  // colour.
  lblSecret.SetBackStyle(0);
  lblSecret.SetForeColor(tk::vbTitleBarText);
  // Bold and italic are set in a copy, which takes effect only when it is handed back; face and
  // size stay as they were.
  tk::FontSpec font = lblSecret.Font();
  font.Bold = true;
  font.Italic = true;
  lblSecret.SetFont(font);

  Load = [this] { Form_Load(); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
}

void frmSC::PlaceControls() {
  SetWidth(160 * ui::kDesignPixel + FrameWidth());
  SetHeight(188 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(ImageSecret, 0, 0, 160, 160);
  ui::PlaceInPixels(lblSecret, 0, 164, 160, 20);
}

void frmSC::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
}

void frmSC::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) tk::Unload(*this);
}

void frmSC::OpenSecret(const std::string& a_sCode, const std::string& a_sCodeID) {
  SetCaption("Secret code: " + a_sCode);
  const Secret* secret = FindSecret(a_sCodeID);
  lblSecret.SetCaption(secret != nullptr ? secret->caption : "Wrong code");
  // An unknown id sets no picture, which also clears one left from an earlier call.
  ImageSecret.SetPicture(secret != nullptr ? secret->picture() : nullptr);

  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  // Noted before the timer is stopped, so that closing this window does not start a slideshow that
  // was not running.
  const bool slideshowWasRunning = slideshow.Enabled();
  if (slideshowWasRunning) slideshow.SetEnabled(false);
  ui::MainWindowControls* main = ui::MainWindow();
  Show(tk::vbModal, main != nullptr ? &main->MainForm() : nullptr);
  // The window may be gone by now: only the timer is touched.
  if (slideshowWasRunning) slideshow.SetEnabled(true);
}
