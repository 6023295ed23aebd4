/*
 * Prepares the program's shared hidden controls and lends the page list to the core through a
 * small adapter. The constructor does the fixed part: it hides the controls, sets file patterns,
 * colours and timer intervals, and registers the adapter as its last step. The load step then
 * draws the pictures and cursors once and chooses the common fonts on each run. It builds on
 * colours and fonts set by the constructor, so that order must stay. The destructor withdraws the
 * adapter from the core.
 */
#include "ui/frmResources.h"

#include <string>

#include "platform/surface/Colors.h"
#include "platform/toolkit/Units.h"
#include "ui/ResourcePictures.h"

namespace {

// The page list as the core's state reaches it.
class ListBoxFileList final : public modMainStart::IFileList {
 public:
  // Holds a reference, not a copy, so the list must outlive the adapter. It does in this window:
  // fileList_ is declared after ListFilesToLoad and is therefore destroyed before it.
  explicit ListBoxFileList(tk::ListBox& list) : list_(list) {}
  int32_t ListCount() const override { return list_.ListCount(); }
  std::string List(int32_t index) const override { return list_.List(index); }
  void AddItem(const std::string& item, int32_t index) override { list_.AddItem(item, index); }
  void RemoveItem(int32_t index) override { list_.RemoveItem(index); }
  void Clear() override { list_.Clear(); }
  std::string Tag() const override { return list_.Tag(); }
  void SetTag(const std::string& tag) override { list_.SetTag(tag); }

 private:
  tk::ListBox& list_;
};

// The placeholders' second lines name what is missing on this system.
constexpr const char* kHeicMissing = "HEIC/HEIF needs libheif with its HEVC decoder (libde265)";
constexpr const char* kWebpMissing = "WebP library libwebp.so.7 not found";

// Placeholder controls stretch their 497 x 144 picture over 2520 x 975 twips.
constexpr double kPlaceholderWidthTwips = 2520;
constexpr double kPlaceholderHeightTwips = 975;

// Pixel scale and a kept drawing let code draw on and read back a box that is never visible. With
// autoSize off, the size stays under the control of whoever lays the box out.
void MakeScratchSurface(tk::PictureBox& box, bool autoSize) {
  box.SetVisible(false);
  box.SetBorderStyle(0);
  box.SetScaleMode(tk::vbPixels);
  box.SetAutoRedraw(true);
  box.SetAutoSize(autoSize);
}

// Reaches just the elements that exist at the time of the call; one added to the array later does
// not get its settings from here.
void MakeScratchSurfaces(tk::ControlArray<tk::PictureBox>& boxes) {
  for (int index : boxes.Indexes()) MakeScratchSurface(boxes[index], true);
}

void ShowPlaceholder(tk::Image& image, const std::string& secondLine) {
  image.SetPicture(ResourcePictures::DrawPlaceholder(secondLine));
}

}  // namespace

frmResources::frmResources()
    : Form("frmResources", tk::FormLifetime::Kept), fileList_(std::make_unique<ListBoxFileList>(ListFilesToLoad)) {
  SetBorderStyle(tk::vbBSNone);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetBackColor(tk::vbWindowBackground);
  SetUpLists();
  SetUpSurfaces();
  SetUpImages();
  SetUpTemplates();
  SetUpTimers();
  SetUpLook();
  Load = [this] { Form_Load(); };
  modMainStart::SetFileList(fileList_.get());
}

// The body runs before the members are destroyed, so the core lets go of the adapter while both it
// and its list still exist.
frmResources::~frmResources() {
  // Only while the core still reaches our list (a reset of the core's state may have dropped it).
  if (&modMainStart::FileList() == fileList_.get()) modMainStart::SetFileList(nullptr);
}

void frmResources::SetUpLists() {
  for (tk::ListBox* list : {&ListFilesToLoad, &ListInputAux, &ListAuxOrdenada, &ListFilesToLoadCB, &CustomFileSource})
    list->SetVisible(false);
  // The patterns as designed: the blank in "*. cbr" matches nothing and harms nothing, and
  // ".tiff" is not a page extension. Matching ignores case, so "COMIC.CBZ" is found too.
  FileCbFilesInFolder.SetPattern("*.cbr;*.cbz;*.cba;*. cbr;*. cbz;*. cba");
  FileSourceFolderCommand.SetPattern("*.png;*.tif;*.jpg;*.gif;*.bmp;*.jpeg;*.jpe;*.webp;*.jfif;*.heif;*.heic");
  FileSourceFolderCommand.SetBackColor(tk::vbMenuBar);
  for (tk::FileListBox* files : {&FileCbFilesInFolder, &FileSourceFolderCommand}) {
    files->SetVisible(false);
    files->SetHidden(true);
    files->SetSystem(true);
  }
}

void frmResources::SetUpSurfaces() {
  for (tk::ControlArray<tk::PictureBox>* boxes : {&pctCache, &PictureAuxResize, &PictureImprimir, &PictureDesktop})
    MakeScratchSurfaces(*boxes);
  for (tk::PictureBox* box : {&PictureRotar2, &pctFreePicture, &pctSourceComputeRatio, &ImageTransB, &ImageTransC,
                              &ImageEmpty, &PictureExtraerMejora, &PictureASCIICharSize, &PictureTamañoControles})
    MakeScratchSurface(*box, true);
  // Not auto-sized like the others, since this box takes its size from the layout engine and must
  // not follow a picture.
  MakeScratchSurface(ImageMousePointerAux, false);
}

void frmResources::SetUpImages() {
  for (tk::Image* image : {&ImageAuxWidthMax, &ImageFileNotValid, &ImageFileNotValidHEIC, &ImageFileNotValiddroskel,
                           &ImageCursorNull, &ImageHandCursor2, &ImageHandCursor3, &ExcelIcon})
    image->SetVisible(false);
  // At 96 dpi the 2520 x 975 twips are 168 x 65 pixels, so stretching shrinks the picture to about
  // a third of its width but under half of its height.
  for (tk::Image* image : {&ImageFileNotValid, &ImageFileNotValidHEIC, &ImageFileNotValiddroskel}) {
    image->SetStretch(true);
    image->SetWidth(kPlaceholderWidthTwips);
    image->SetHeight(kPlaceholderHeightTwips);
  }
}

void frmResources::SetUpTemplates() {
  chkRecursive[0].SetVisible(false);
  txtBrowseInfo[0].SetVisible(false);
  tk::FontSpec small;
  small.Name = "Small Fonts";
  small.Size = 6;
  txtBrowseInfo[0].SetFont(small);
}

void frmResources::SetUpTimers() {
  struct Design {
    tk::TimerControl* timer;
    int interval;
    bool on;
  };
  const Design timers[] = {
      {&tmrUpdateDesktopCover, 4000, true}, {&tmrRegisterStatus, 2000, true}, {&tmrCurrentImageUpdated, 500, true},
      {&timerVerImagEncoladas, 200, false}, {&TimerCursorNull, 2000, false},  {&timerAutoHidePagFullSc, 1500, false},
      {&tmrListActions, 300, false},        {&tmrUnloadASCII, 30000, false},  {&tmrWinampCaption, 700, false},
      {&tmrShowTitle, 3200, false},         {&tmrChkRecursive, 1, false},     {&tmrtxtBrowseInfo, 1, false},
      {&tmrReWriteCfg, 400, false},         {&TimerAutoShow, 50, false},      {&tmrUnpackRun, 100, false},
  };
  // The interval goes in before the switch, so a timer that is on from the start begins with its
  // own interval. Those that are off keep theirs until other code enables them.
  for (const Design& design : timers) {
    design.timer->SetInterval(design.interval);
    design.timer->SetEnabled(design.on);
  }
  BindTimerHandlers();
}

void frmResources::Form_Load() {
  // Nothing here can fail in a way worth stopping for; the window is never shown anyway.
  SetLeft(-100);
  SetTop(-100);
  SetWidth(1);
  SetHeight(1);
  SetVisible(false);
  SetEnabled(false);
  // The pictures are guarded by picturesMade_, while the fonts are chosen anew each time; that is
  // how a second run picks up a changed font setting without replacing any cursor object.
  MakePicturesAndCursors();
  LoadCommonFonts();
}

// Once per run: code that compares pictures and cursors by identity keeps working after a reload.
void frmResources::MakePicturesAndCursors() {
  if (picturesMade_) return;
  picturesMade_ = true;
  ShowPlaceholder(ImageFileNotValid, "");
  ShowPlaceholder(ImageFileNotValidHEIC, kHeicMissing);
  ShowPlaceholder(ImageFileNotValiddroskel, kWebpMissing);
  ImageCursorNull.SetMouseIcon(tk::MakeCursor("ImageCursorNull", tk::CursorShape::Hidden));
  ImageHandCursor2.SetMouseIcon(tk::MakeCursor("ImageHandCursor2", tk::CursorShape::OpenHand));
  ImageHandCursor3.SetMouseIcon(tk::MakeCursor("ImageHandCursor3", tk::CursorShape::ClosedHand));
  ExcelIcon.SetPicture(ResourcePictures::DrawSheetIcon());
  // Reads the back colours of the check-icon boxes, which SetUpLook gave them in the constructor.
  MakeLookPictures();
}
