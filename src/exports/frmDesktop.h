#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

// "Set desktop background": the page on screen (or the document's cover) made the wallpaper, with
// its style, orientation, smoothing, brightness and palette, and the automatic mode that later sets
// one by itself (cfg::kWallpaperWhileOpenSlot and cfg::kWallpaperTypeSlot to cfg::kWallpaperPreviewSlot). Each change
// rebuilds the wallpaper and shows it on a miniature of the screen, or with "preview on the desktop"
// (cfg::kWallpaperPreviewSlot, stored at once) sets it at once, shows the desktop and hides the main window. OK stores
// the choices and sets the wallpaper; closing otherwise puts back the wallpaper found at opening when something was
// applied.
class frmDesktop : public tk::Form {
 public:
  frmDesktop();

  // The captions, the lists' items (their selections kept) and the common fonts.
  void Uploadlanguage();

  tk::Frame Frame1{this, "Frame1"};
  tk::Label lblOrientation{&Frame1, "lblOrientation"};
  tk::ComboBox cmbOrientation{&Frame1, "cmbOrientation"};
  tk::Label lblSmooth{&Frame1, "lblSmooth"};
  tk::HScrollBar HScrollSmooth{&Frame1, "HScrollSmooth"};
  tk::Label lblSmoothLevel{&Frame1, "lblSmoothLevel"};
  tk::Label lblBrightness{&Frame1, "lblBrightness"};
  tk::HScrollBar HScrollBrightness{&Frame1, "HScrollBrightness"};
  tk::Label lblBrightnessLevel{&Frame1, "lblBrightnessLevel"};
  tk::Label lblPalette{&Frame1, "lblPalette"};
  tk::ComboBox cmbPalette{&Frame1, "cmbPalette"};
  tk::Label lblCustom{&Frame1, "lblCustom"};
  tk::CommandButton cmdColour{&Frame1, "cmdColour"};
  tk::Frame frmMarco{&Frame1, "frmMarco"};
  tk::PictureBox pctHoja{&frmMarco, "pctHoja"};
  tk::PictureBox Imagen{&pctHoja, "Imagen"};
  tk::TimerControl tmrLoadMiniPreview{this, "tmrLoadMiniPreview"};
  tk::Frame Frame5{this, "Frame5"};
  tk::ControlArray<tk::OptionButton> Option1{&Frame5, "Option1", 3};
  tk::CheckBox Check1{&Frame5, "Check1"};
  tk::Label lblType{&Frame5, "lblType"};
  tk::ComboBox cmbType{&Frame5, "cmbType"};
  tk::CheckBox chkAutoApply{this, "chkAutoApply"};
  tk::CommandButton cmdApply{this, "cmdApply"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

  // Builds the wallpaper from the choices shown and draws the miniature, or applies it while the
  // preview on the desktop is on.
  void DrawWallpaperPreview();

 private:
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void LoadChoices();
  void cmbOrientation_Click();
  void cmbType_Click();
  void cmbPalette_Click();
  void Option1_Click(int Index);
  void cmdColour_Click();
  void HScrollSmooth_Scroll();
  void HScrollSmooth_Change();
  void HScrollBrightness_Scroll();
  void HScrollBrightness_Change();
  void chkAutoApply_Click();
  void cmdApply_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void tmrLoadMiniPreview_Timer();

  bool PreviewOnDesktop() const;
  // The layout of the miniature (full) or of the preview on the desktop (compact).
  void ApplyLayout();
  void ShowLevels();
  // A bar's Change: held while the focus moves away and back, then the rebuild.
  void BarChanged(tk::HScrollBar& bar);
  void DrawMiniature();
  std::string SourceText();
  // The wallpaper picture written as a BMP file; false when there is none or it cannot be written.
  bool SaveWallpaper(const std::string& path);
  // Sets the wallpaper; a refusal is told once per opening of the dialog.
  bool SetWallpaperTold(const std::string& style, const std::string& path);

  bool m_bFormLoaded = false;
  bool m_bAccepted = false;
  bool m_bPreviousKnown = false;
  std::string m_sPreviousStyle;
  std::string m_sPreviousWallpaper;
  bool m_bApplied = false;
  bool m_bRefusalTold = false;
};
