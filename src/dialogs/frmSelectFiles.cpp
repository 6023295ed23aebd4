/*
 * Lets the user gather image files from folders into a list, and on OK makes those that still
 * exist the viewer's page list and starts viewing. The constructor builds and wires the controls;
 * Form_Load then fits the dialog to the room there is, picks the starting folder and fills the
 * lists. The chosen files are held twice, as entries in FileList and as paths in m_FilePaths, and
 * an index must mean the same file in both.
 */
#include "dialogs/frmSelectFiles.h"

#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/SelectFilesGeometry.h"
#include "language/CLanguage.h"
#include "manager/modRatingOnLeave.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modEnqueueFromExplorerWindows.h"
#include "ui/modToFlat.h"
#include "ui/modViewerWaits.h"
#include "viewer/modStartViewing.h"

namespace {

// The dialog's usual client size; the frame comes on top.
constexpr double kSelectFilesClientWidth = 11145, kSelectFilesClientHeight = 6615;
// An icon stands this far above its button, the first of each pair a little higher.
constexpr double kIconGap = 80, kFirstIconLift = 28;
// These two are in pixels, unlike the distances above, and are multiplied by kDesignPixel where a
// control is sized.
constexpr int kIconPixels = 16, kMoveIconPixels = 24;

// The main window, by the handle the core knows it by; nullptr when there is none.
tk::Form* MainWindowForm() {
  const core::WindowHandle handle = core::CurrentCoreHooks().MainWindow();
  for (tk::Form* form : tk::Forms()) {
    // The test for 0 keeps a form that has no window yet from being taken for the main window when
    // the core knows of none.
    if (handle != 0 && form->hWnd() == handle) return form;
  }
  return nullptr;
}

// Centres the icon over its button, so both must have their final size and the button its final
// place. For cmdAdd at left 330, top 5880 and width 1500, an icon 240 units square goes to left
// 330 + 630 = 960 and top 5880 - 80 - 240 - 28 = 5532.
void PlaceIcon(tk::Image& icon, const tk::CommandButton& button, bool first) {
  icon.SetTop(button.Top() - kIconGap - icon.Height() - (first ? kFirstIconLift : 0));
  icon.SetLeft(button.Left() + (button.Width() - icon.Width()) / 2);
}

}  // namespace

frmSelectFiles::frmSelectFiles() : Form("frmSelectFiles") {
  ui::SetFixedDialogStyle(*this);
  SetShowInTaskbar(false);
  PlaceControls();
  // The pictures are drawn after the controls have been placed, and the handlers are wired last,
  // so the setting up above does not run them.
  SetUpControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmSelectFiles::PlaceControls() {
  SetWidth(kSelectFilesClientWidth + FrameWidth());
  SetHeight(kSelectFilesClientHeight + FrameHeight());
  // Positions inside the two frames count from the frame's own corner, which is why cmdAdd and
  // cmdRemove have the same numbers.
  Frame1.Move(65, 120, 3970, 6345);
  txtBrowseInfo.Move(70, 270, 3800, 285);
  Drive1.Move(70, 600, 3800, 315);
  Dir1.Move(70, 960, 3800, 1665);
  FileSource.Move(75, 2700, 3795, 2685);
  cmdAdd.Move(330, 5880, 1500, 340);
  cmdAddAll.Move(2140, 5880, 1500, 340);
  Frame2.Move(4200, 120, 3970, 6345);
  FileList.Move(75, 315, 3795, 5085);
  cmdRemove.Move(330, 5880, 1500, 340);
  cmdRemoveAll.Move(2140, 5880, 1500, 340);
  PicturePreview.Move(8310, 210, SelectFilesGeometry::kPreviewWidth, SelectFilesGeometry::kPreviewHeight);
  chkPreview.Move(8310, 3600, SelectFilesGeometry::kPreviewWidth, 255);
  cmdSubir.Move(8205, 4200, 480, 480);
  cmdBajar.Move(8205, 4755, 480, 480);
  cmdAceptar.Move(8520, 6125, 1140, 340);
  cmdCancelar.Move(9840, 6125, 1140, 340);
  // The icons get their size first because PlaceIcon reads it.
  for (tk::Image* icon : {&ImageAdd, &ImageAddAll, &ImageRemove, &ImageRemoveAll}) {
    icon->SetWidth(kIconPixels * ui::kDesignPixel);
    icon->SetHeight(kIconPixels * ui::kDesignPixel);
  }
  PlaceIcon(ImageAdd, cmdAdd, true);
  PlaceIcon(ImageAddAll, cmdAddAll, false);
  PlaceIcon(ImageRemove, cmdRemove, true);
  PlaceIcon(ImageRemoveAll, cmdRemoveAll, false);
}

void frmSelectFiles::SetUpControls() {
  FileSource.SetMultiSelect(tk::vbMultiSelectExtended);
  FileList.SetMultiSelect(tk::vbMultiSelectExtended);
  // A helper list the user never sees. It is limited to the image pattern but also takes in hidden
  // and system files.
  FileSource_Aux.SetVisible(false);
  FileSource_Aux.SetPattern(kImagePattern);
  FileSource_Aux.SetHidden(true);
  FileSource_Aux.SetSystem(true);
  ListAuxOrdenada.SetVisible(false);
  // A sorted list box puts each entry in its place as it is added, so this invisible one can serve
  // to order names.
  ListAuxOrdenada.SetSorted(true);
  PicturePreview.SetBorderStyle(0);
  ImagePreview.SetScaleMode(tk::vbPixels);
  // AutoRedraw keeps the drawing in memory, so the box can be drawn on while it is invisible.
  ImagePreview.SetAutoRedraw(true);
  ImagePreview.SetBorderStyle(0);
  ImagePreview.SetVisible(false);
  for (tk::PictureBox* box : {&PicturePreviewAux, &PictureSelectRotarAux}) {
    box->SetScaleMode(tk::vbPixels);
    box->SetAutoRedraw(true);
    box->SetBorderStyle(0);
    // These helper boxes take on the size of the picture loaded into them, so its pixel size can
    // be read from the box.
    box->SetAutoSize(true);
    box->SetVisible(false);
  }
  using LookPictures::PickerIcon;
  const std::pair<tk::Image*, PickerIcon> icons[] = {{&ImageAdd, PickerIcon::Add},
                                                     {&ImageAddAll, PickerIcon::AddAll},
                                                     {&ImageRemove, PickerIcon::Remove},
                                                     {&ImageRemoveAll, PickerIcon::RemoveAll}};
  // The frame's colour may be a system colour, so it is turned into a real one, and red and blue
  // change places, before the icons are drawn on it. The icons can then blend with the frame.
  const uint32_t face = modColourHelpers::SwapRedBlue(frmResources::TranslateColor(Frame1.BackColor()));
  for (const auto& [image, kind] : icons) {
    image->SetStretch(true);
    image->SetPicture(LookPictures::DrawPickerIcon(kind, kIconPixels, face));
  }
  for (auto [button, kind] : {std::pair{&cmdSubir, PickerIcon::Up}, std::pair{&cmdBajar, PickerIcon::Down}}) {
    // A command button shows a picture only in the graphical style.
    button->SetStyle(tk::vbButtonGraphical);
    button->SetPicture(LookPictures::DrawPickerIcon(kind, kMoveIconPixels));
  }
}

void frmSelectFiles::WireEvents() {
  Load = [this] { Form_Load(); };
  // A list may still have the focus when the dialog closes, so both hooks are taken off here as
  // well as in LostFocus. A hook has to be gone before its list's window is.
  Unload = [this](int&) {
    modEnqueueFromExplorer::UnhookWindow(FileSource.hWnd(), m_lOldProcSource);
    modEnqueueFromExplorer::UnhookWindow(FileList.hWnd(), m_lOldProcList);
  };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.Click = [this] { Dir1_Click(); };
  Dir1.KeyDown = [this](int& KeyCode, int Shift) { Dir1_KeyDown(KeyCode, Shift); };
  txtBrowseInfo.Change = [this] { txtBrowseInfo_Change(); };
  cmdAdd.Click = [this] { cmdAdd_Click(); };
  cmdAddAll.Click = [this] { cmdAddAll_Click(); };
  cmdRemove.Click = [this] { cmdRemove_Click(); };
  cmdRemoveAll.Click = [this] { cmdRemoveAll_Click(); };
  // The argument is the direction: -1 moves the entry towards the start of the list, 1 towards its
  // end.
  cmdSubir.Click = [this] { MoveCaretEntry(-1); };
  cmdBajar.Click = [this] { MoveCaretEntry(1); };
  // Each icon passes its click on to the button below it, so the work is done in one place.
  ImageAdd.Click = [this] { ClickTwin(cmdAdd); };
  ImageAddAll.Click = [this] { ClickTwin(cmdAddAll); };
  ImageRemove.Click = [this] {
    ClickTwin(cmdRemove);
    FileList.Refresh();
  };
  ImageRemoveAll.Click = [this] { ClickTwin(cmdRemoveAll); };
  FileSource.Click = [this] { FileSource_Click(); };
  FileSource.DblClick = [this] { FileSource_DblClick(); };
  FileSource.KeyDown = [this](int& KeyCode, int Shift) { FileSource_KeyDown(KeyCode, Shift); };
  FileList.Click = [this] { FileList_Click(); };
  FileList.KeyDown = [this](int& KeyCode, int Shift) { FileList_KeyDown(KeyCode, Shift); };
  chkPreview.Click = [this] { chkPreview_Click(); };
  // The lists draw without erasing their background while they have the focus.
  FileSource.GotFocus = [this] { modEnqueueFromExplorer::HookNoEraseBackground(FileSource.hWnd(), m_lOldProcSource); };
  FileSource.LostFocus = [this] { modEnqueueFromExplorer::UnhookWindow(FileSource.hWnd(), m_lOldProcSource); };
  FileList.GotFocus = [this] { modEnqueueFromExplorer::HookNoEraseBackground(FileList.hWnd(), m_lOldProcList); };
  FileList.LostFocus = [this] { modEnqueueFromExplorer::UnhookWindow(FileList.hWnd(), m_lOldProcList); };
}

void frmSelectFiles::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMSELECTFILES_TITLE"));
  Frame1.SetCaption(AppLanguage.GetString("FRMSELECTFILES_SOURCE"));
  Frame2.SetCaption(AppLanguage.GetString("FRMSELECTFILES_LIST"));
  cmdAdd.SetCaption(AppLanguage.GetString("FRMSELECTFILES_ADD"));
  cmdAddAll.SetCaption(AppLanguage.GetString("FRMSELECTFILES_ADDALL"));
  cmdRemove.SetCaption(AppLanguage.GetString("FRMSELECTFILES_REMOVE"));
  cmdRemoveAll.SetCaption(AppLanguage.GetString("FRMSELECTFILES_REMOVEALL"));
  chkPreview.SetCaption(AppLanguage.GetString("FRMSELECTFILES_SHOWIMAGEPREVIEW"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

// On a large main window the preview takes the extra height, and the dialog grows around it.
void frmSelectFiles::ApplyGrowth() {
  const tk::Form* main = MainWindowForm();
  const double screenWidth = ui::ScreenWidthTwips(), screenHeight = ui::ScreenHeightTwips();
  // Without a main window, a size a third above the screen's stands in for it: a screen height of
  // 900 is passed as 1200.
  const SelectFilesGeometry::Growth growth = SelectFilesGeometry::GrowthFor(SelectFilesGeometry::AvailableRoom(
      screenWidth, screenHeight, main != nullptr ? main->Width() : screenWidth / 0.75,
      main != nullptr ? main->Height() : screenHeight / 0.75));
  // The places and sizes from PlaceControls then stay as they are.
  if (!growth.grows) return;
  // The growth is added to the present sizes, so it counts on starting from those that
  // PlaceControls set.
  SetWidth(Width() + growth.dx);
  SetHeight(Height() + growth.dy);
  // OK and Cancel keep to the bottom right corner, so they move both ways; the controls further
  // down change only in height or top.
  for (tk::CommandButton* button : {&cmdAceptar, &cmdCancelar}) {
    button->SetLeft(button->Left() + growth.dx);
    button->SetTop(button->Top() + growth.dy);
  }
  for (tk::Control* grown : std::vector<tk::Control*>{&FileSource, &FileList, &Frame1, &Frame2})
    grown->SetHeight(grown->Height() + growth.dy);
  for (tk::Control* moved :
       std::vector<tk::Control*>{&cmdAdd, &cmdAddAll, &cmdRemove, &cmdRemoveAll, &cmdSubir, &cmdBajar, &chkPreview})
    moved->SetTop(moved->Top() + growth.dy);
  // The icons are placed from their buttons, so this has to follow the buttons' move.
  PlaceIcon(ImageAdd, cmdAdd, true);
  PlaceIcon(ImageAddAll, cmdAddAll, false);
  PlaceIcon(ImageRemove, cmdRemove, true);
  PlaceIcon(ImageRemoveAll, cmdRemoveAll, false);
  PicturePreview.SetWidth(growth.previewWidth);
  PicturePreview.SetHeight(growth.previewHeight);
}

void frmSelectFiles::Form_Load() {
  // Comes first, because the lists are lined up below from the heights it leaves.
  ApplyGrowth();
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  // The folder of the images last chosen, else the folder last opened, else the current one.
  std::string start = modManageFiles::CurrentFolder();
  for (int slot : {cfg::kImagesFolderSlot, cfg::kLastFolderSlot}) {
    if (modManageFiles::IsExistingFolder(modMainStart::AppConfig.Slot(slot))) {
      start = modMainStart::AppConfig.Slot(slot);
      break;
    }
  }
  Dir1.SetPath(start);
  SyncDrive();
  // The folder is read back from Dir1, so the files listed are those of the folder the control
  // shows.
  ListFolder(Dir1.Path());
  // Paths and visible entries are emptied together, so that both start again from index 0.
  m_FilePaths = CStringVector();
  m_FilePaths.InitVector();
  FileList.Clear();
  TakeOverPageList();
  chkPreview.SetValue(cfg::Flag(cfg::kPickerPreviewSlot) ? tk::vbChecked : tk::vbUnchecked);
  // The preview is always on.
  chkPreview.SetValue(tk::vbChecked);
  chkPreview.SetVisible(false);
  UpdateMoveButtons();
  // Lines up the bottom edges of the two lists. With the design sizes the top becomes 315 + 5085 -
  // 2685 = 2715; growth cancels out, as both lists gained the same height.
  FileSource.SetTop(FileList.Top() + FileList.Height() - FileSource.Height());
}

void frmSelectFiles::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEscape) {
    // Clearing the key code keeps the focused control from acting on the key as well.
    KeyCode = 0;
    cmdCancelar_Click();
  } else if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) {
    KeyCode = 0;
    cmdAceptar_Click();
  }
}

// Nothing is touched until some chosen file is known to exist: leaving the open document and
// emptying the page list for nothing would leave the viewer without pages.
void frmSelectFiles::cmdAceptar_Click() {
  std::vector<std::string> existing;
  for (int i = 0; i < FileList.ListCount(); ++i) {
    // Entry i of the visible list and path i are the same file, so the count of one can drive the
    // reading of the other.
    const std::string path = m_FilePaths.GetItem(static_cast<int16_t>(i));
    if (modManageFiles::PathExists(path)) existing.push_back(path);
  }
  // The dialog stays open with its list unchanged, so the user can choose other files or cancel.
  if (existing.empty()) {
    ShowError("FRMMSGBOX_FILESNOTADDED");
    return;
  }
  // The rating question and the saving of the position concern the document still open, so both
  // must come before its pages are cleared.
  modRatingOnLeave::CheckAskRating();
  modSearchCache::SavePagePosition();
  modMainStart::IFileList& pages = modMainStart::FileList();
  pages.Clear();
  // Pages are added in the order of the list, so the user's arrangement becomes the page order.
  for (const std::string& path : existing) pages.AddItem(path, -1);
  modMainStart::AppConfig.ChangeSetting(cfg::kImagesFolderSlot, HighlightedFolder());
  // The page list and the mode have to be set before viewing starts on them.
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  viewer::StartViewingList(1, false);
  StorePreviewSetting();
  tk::Unload(*this);
}

void frmSelectFiles::cmdCancelar_Click() {
  // Cancel keeps the preview setting too, but leaves the page list and the stored images folder
  // alone.
  StorePreviewSetting();
  tk::Unload(*this);
}

void frmSelectFiles::StorePreviewSetting() {
  cfg::SetFlag(cfg::kPickerPreviewSlot, chkPreview.Value() == tk::vbChecked);
}

void frmSelectFiles::ShowError(const std::string& key) {
  modMainStart::ShowGuardedBox(AppLanguage.GetString(key), tk::vbOKOnly, AppLanguage.GetString("ERROR"));
}

// Makes a click on an icon act like one on its button. An image cannot take the focus, so the
// button gets it before the press, and again afterwards in case the click handler moved it.
void frmSelectFiles::ClickTwin(tk::CommandButton& button) {
  button.SetFocus();
  button.SetValue(true);
  button.SetFocus();
}
