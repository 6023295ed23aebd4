#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/toolkit/Toolkit.h"
#include "slideshow/PreviewLayout.h"

// The page thumbnails: the open document's pages 20 to a screen (rows of 7, 7 and 6), browsed
// screen by screen; a page is picked with the mouse or the arrow keys, shown enlarged under the
// pointer, and OK turns the main window to it. Screens load progressively: the labels at once,
// then the pictures one by one, letting events run after every fourth page; a newer load makes an
// older one stop, and the window unloads only once every load has ended.
//
// In presentation mode (PresentationMode, set by its opener) the same window edits the pages'
// display times; the page commands of its page menu act on the selected page.
class frmPreview : public tk::Form {
 public:
  frmPreview();

  // The page menu's commands, each on the selected page.
  enum class PageCommand { Rename, RenameAll, Extract, ExtractDirectly, DeleteFile, Remove };
  // What the page menu copies and runs of the window that opened the thumbnails: the item a
  // command mirrors (caption and state), and the command run on a page, false when that item is
  // off and nothing ran. Without one (the presentation's preview) the menu runs nothing.
  struct PageOwner {
    std::function<const tk::Menu&(PageCommand command)> itemOf;
    std::function<bool(PageCommand command, int16_t page)> run;
  };
  // Shown modally over `owner`, whose page commands `pages` gives.
  void ShowOver(tk::Form& owner, PageOwner pages);

  // Caption, button captions and the common fonts.
  void Uploadlanguage();

  tk::ControlArray<tk::PictureBox> Picture1{this, "Picture1", slideshow::kPreviewCells};
  tk::ControlArray<tk::Label> Label1{this, "Label1", slideshow::kPreviewCells};
  tk::Label txtPagina{this, "txtPagina"};
  tk::CommandButton cmdAnt{this, "cmdAnt"};
  tk::CommandButton cmdSig{this, "cmdSig"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  // The presentation controls, hidden outside presentation mode, in the third row's empty cell.
  tk::Label lblDefaultInterv{this, "lblDefaultInterv"};
  tk::ControlArray<tk::TextBox> txtTime{this, "txtTime"};
  tk::Label lblInfiniteLoop{this, "lblInfiniteLoop"};
  tk::CheckBox chkInfiniteLoop{this, "chkInfiniteLoop"};
  tk::CommandButton cmdPreview{this, "cmdPreview"};
  // The enlarged view, above the cells; its tag is the page it shows ("" none).
  tk::PictureBox pctBig{this, "pctBig"};
  // Each page arrives here from the page loader before it is drawn.
  tk::PictureBox pctSource{this, "pctSource"};
  // The page loader's work box while it turns pctSource.
  tk::PictureBox PicturePrevRotarAux{this, "PicturePrevRotarAux"};
  tk::TimerControl TimerUnload{this, "TimerUnload"};
  // The page menu, shown as a pop-up.
  tk::Menu mnuPictures{this, "mnuPictures"};
  tk::Menu menuListFPExtraer{&mnuPictures, "menuListFPExtraer"};
  tk::Menu menuListFPExtraerDirect{&mnuPictures, "menuListFPExtraerDirect"};
  tk::Menu menuListFPEliminar{&mnuPictures, "menuListFPEliminar"};
  tk::Menu menuListFPBorrarDelDisco{&mnuPictures, "menuListFPBorrarDelDisco"};
  tk::Menu menuListFPRenameImage{&mnuPictures, "menuListFPRenameImage"};
  tk::Menu menuListFPRenameImageAll{&mnuPictures, "menuListFPRenameImageAll"};

 private:
  void PlaceDesignedControls();
  void Wire();

  // --- Load, size and place (frmPreview.cpp) ---
  void Form_Load();
  void Form_Activate();
  void SizeToMainWindow();
  void PlaceRangeAndButtons();

  // --- Screens, selection and the enlarged view (frmPreviewScreens.cpp) ---
  void LoadPreviewScreen();
  // The screen load `pass` is to stop: a newer one began, the window is closing or gone, or the
  // program's end is requested.
  bool PassOver(int32_t pass) const;
  void ShowLabels(int32_t first, int32_t last);
  // Loads page p into pctSource; false when its file cannot be had.
  bool LoadIntoSource(int32_t page, int32_t requestedPixels);
  void DrawThumbnail(int k);
  void MarkLabel(int k, bool marked);
  void Picture1_Click(int k);
  void SelectThumbnailAtOrBefore(int n);
  void TrackPointerOverThumbnails(double x, double y);
  void ShowEnlargedPage(int32_t page, int k);
  void HideEnlargedView();
  // Cell k's place after the sizing, where every screen starts it.
  slideshow::Rect CellSlot(int k) const;

  // --- Keys, mouse and closing (frmPreviewInput.cpp) ---
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  bool RunKey(int key, int shift);
  bool RunPageShortcut(int key, int shift);
  void MoveSelectionByArrow(slideshow::ArrowKey key);
  void SetButtonsInTabOrder(bool on);
  void Picture1_DblClick(int k);
  void Picture1_MouseDown(int k, int Button, double X, double Y);
  void Picture1_MouseMove(int k, double X, double Y);
  void pctBig_Click();
  void pctBig_DblClick();
  void pctBig_MouseDown(int Button, double X, double Y);
  void pctBig_MouseMove(double X, double Y);
  void cmdAnt_Click();
  void cmdSig_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void StartClosing();
  void TimerUnload_Timer();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  // A screen or an enlarged view is still loading: the window must stay until it has ended.
  bool LoadsRunning() const;

  // --- The page menu and the page commands, which act on the selected page (frmPreviewPages.cpp) ---
  void RunPageCommand(PageCommand command);
  tk::Menu& PageItemOf(PageCommand command);
  void WirePageMenu();
  // At a point of the window (twips), or at the pointer for negative values.
  void ShowPageMenu(double x, double y);
  // The items take the captions and states of the opener's items of the same names.
  void CopyMainPageItems();
  // Removes the selected page from the list by `remove`, then shows its position again unless
  // `remove` removed nothing.
  void RemoveSelectedPage(const std::function<bool(int16_t page)>& remove);

  // --- Presentation mode: the time boxes, the common box and the loop box (frmPreviewTimes.cpp) ---
  void SetUpPresentation();
  void ShowTimeBoxes(int32_t first, int32_t last);
  void ApplyTimeBox(int index);
  void txtTime_KeyPress(int index, int& KeyAscii);
  void chkInfiniteLoop_Click();
  void cmdPreview_Click();

  int32_t m_lCellWidth = slideshow::kDesignCellWidth;
  int32_t m_lCellHeight = slideshow::kDesignCellHeight;
  int16_t m_iScreen = 0;
  int16_t m_iSelectedPage = 1;
  int16_t m_iHoverIndex = -1;
  int32_t m_lLoadsStarted = 0, m_lLoadsEnded = 0;
  // Enlarged views being loaded; the window waits for them as for the screens' loads.
  int32_t m_lEnlargedLoads = 0;
  bool m_bClosing = false;
  bool m_bActivated = false;
  std::string m_sPageFormat = "0";
  bool m_bControlHasFocus = false;
  int16_t m_iFocusedTimeBox = -1;
  double m_dCommonInterval = 0;
  bool bArrowBusy = false;
  // The page commands of the window it was shown over.
  PageOwner pages_;
};

// The page-list item of a command in a window that has the page list's items under their names:
// the thumbnails' own menu and the main window's.
template <class Window>
auto& PageListItemOf(Window& window, frmPreview::PageCommand command) {
  using Command = frmPreview::PageCommand;
  switch (command) {
    case Command::Rename:
      return window.menuListFPRenameImage;
    case Command::RenameAll:
      return window.menuListFPRenameImageAll;
    case Command::Extract:
      return window.menuListFPExtraer;
    case Command::ExtractDirectly:
      return window.menuListFPExtraerDirect;
    case Command::DeleteFile:
      return window.menuListFPBorrarDelDisco;
    case Command::Remove:
      break;
  }
  return window.menuListFPEliminar;
}
