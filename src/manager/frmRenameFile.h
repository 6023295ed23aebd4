#pragma once

#include <string>

#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// The rename dialog, for two callers. The comic manager (RenameFromManager) gets the typed name
// back in RenameNewName and renames the comic itself. The main window's page-list commands, while
// a list of image files is open, have the dialog rename page RenameTarget of the page list, or
// every page (RenameAllRequested) as the typed prefix and a counter; the extension always stays.
// The page list, its panel and the caption follow every file renamed. Nothing ever replaces an
// existing file: a taken name is told and the dialog stays open for another.
class frmRenameFile : public tk::Form {
 public:
  frmRenameFile();

  // The caption (one file or all files), the buttons and the common fonts.
  void Uploadlanguage();

  tk::Label lblOldName{this, "lblOldName"};
  tk::Image Image1{this, "Image1"};
  tk::TextBox txtNewName{this, "txtNewName"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_Activate();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void txtNewName_KeyPress(int& KeyAscii);
  void txtNewName_Change();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  void RenameOnePage(const std::string& typed);
  void RenameAllPages(const std::string& prefix);
  // The label's text, centred over the window.
  void ShowLabel(const std::string& text);
  void ShowNameInBox(const std::string& name);
  void SetEditable(bool on);

  platform::CancelFlag m_bRenameCancelled;
  // The box's text after its last change.
  std::string shownName_;
};
