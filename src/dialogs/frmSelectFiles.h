#pragma once

#include <cstdint>
#include <string>

#include "core/CStringVector.h"
#include "platform/toolkit/Toolkit.h"

// The image-file picker: the user gathers image files from any folders into an ordered list, with
// a preview, and OK opens that list as the page list (a list of images, OpenModes::Images) at page 1.
// The main window's file-list command shows it modally and reads nothing back. The chosen list
// and m_FilePaths stay paired index by index: entry i shows the file name of path i. Handlers by
// topic: the window, its keys and OK (frmSelectFiles.cpp), the folders and the two lists
// (frmSelectFilesLists.cpp), the preview (frmSelectFilesPreview.cpp).
class frmSelectFiles : public tk::Form {
 public:
  // Additions stop while the chosen list holds this many entries.
  static constexpr int kMaxChosen = 9999;
  // The image files the source list offers, hidden and system files included.
  static constexpr const char* kImagePattern = "*.png;*.tif;*.jpg;*.gif;*.bmp;*.jpeg;*.jpe;*.webp;*.jfif;*.heic;*.heif";

  frmSelectFiles();

  // Captions from the language catalogue, then the common fonts.
  void Uploadlanguage();

  // Previews a file; a request made while an earlier one decodes takes over, and the earlier one
  // then draws nothing. A file that cannot be shown clears the preview.
  void ShowPreview(const std::string& path);

  // --- State ---
  CStringVector m_FilePaths;
  bool m_bUpdatingLists = false;
  bool m_bTypingPath = false;
  std::string m_sPreviewPath;

  // --- Controls ---
  tk::Frame Frame1{this, "Frame1"};  // the source
  tk::TextBox txtBrowseInfo{&Frame1, "txtBrowseInfo"};
  tk::DriveListBox Drive1{&Frame1, "Drive1"};
  tk::DirListBox Dir1{&Frame1, "Dir1"};
  tk::ListBox FileSource{&Frame1, "FileSource"};
  tk::Image ImageAdd{&Frame1, "ImageAdd"};
  tk::Image ImageAddAll{&Frame1, "ImageAddAll"};
  tk::CommandButton cmdAdd{&Frame1, "cmdAdd"};
  tk::CommandButton cmdAddAll{&Frame1, "cmdAddAll"};
  tk::Frame Frame2{this, "Frame2"};  // the chosen files
  tk::ListBox FileList{&Frame2, "FileList"};
  tk::Image ImageRemove{&Frame2, "ImageRemove"};
  tk::Image ImageRemoveAll{&Frame2, "ImageRemoveAll"};
  tk::CommandButton cmdRemove{&Frame2, "cmdRemove"};
  tk::CommandButton cmdRemoveAll{&Frame2, "cmdRemoveAll"};
  tk::PictureBox PicturePreview{this, "PicturePreview"};
  tk::PictureBox ImagePreview{&PicturePreview, "ImagePreview"};
  tk::PictureBox PicturePreviewAux{&PicturePreview, "PicturePreviewAux"};
  tk::CheckBox chkPreview{this, "chkPreview"};
  tk::CommandButton cmdSubir{this, "cmdSubir"};
  tk::CommandButton cmdBajar{this, "cmdBajar"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  // Hidden working controls: the folder's image files, the natural sort's work list, and the
  // scratch surface of the EXIF turn.
  tk::FileListBox FileSource_Aux{this, "FileSource_Aux"};
  tk::ListBox ListAuxOrdenada{this, "ListAuxOrdenada"};
  tk::PictureBox PictureSelectRotarAux{this, "PictureSelectRotarAux"};

 private:
  void PlaceControls();
  void SetUpControls();
  void WireEvents();
  void ApplyGrowth();

  // --- The window, its keys and closing (frmSelectFiles.cpp) ---
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void StorePreviewSetting();
  // A message box with the text of `key`, titled "Error", inside the message-box guard.
  static void ShowError(const std::string& key);
  // An icon's click: its button takes the focus and runs its click.
  void ClickTwin(tk::CommandButton& button);

  // --- Folders and lists (frmSelectFilesLists.cpp) ---
  void ListFolder(const std::string& folder);
  std::string HighlightedFolder() const;
  // The drive list to the folder list's drive, without moving the folder list.
  void SyncDrive();
  void Drive1_Change();
  void Dir1_Click();
  void Dir1_KeyDown(int& KeyCode, int Shift);
  void txtBrowseInfo_Change();
  // Adds source entry i when there is room and its path is not chosen yet; whether it was added.
  bool AddSourceEntry(int index);
  bool IsFileInList(const std::string& path) const;
  void TakeOverPageList();
  void cmdAdd_Click();
  void cmdAddAll_Click();
  void FileSource_KeyDown(int& KeyCode, int Shift);
  void FileSource_DblClick();
  void FileSource_Click();
  void RemoveSelected();
  void cmdRemove_Click();
  void cmdRemoveAll_Click();
  void FileList_KeyDown(int& KeyCode, int Shift);
  void FileList_Click();
  void MoveCaretEntry(int step);
  void UpdateMoveButtons();
  static bool CaretSelected(const tk::ListBox& list);

  // --- The preview (frmSelectFilesPreview.cpp) ---
  void chkPreview_Click();
  void ClearPreview();

  bool m_bSyncingDrive = false;
  // The two lists' window procedures while they have the focus.
  intptr_t m_lOldProcSource = 0, m_lOldProcList = 0;
};
