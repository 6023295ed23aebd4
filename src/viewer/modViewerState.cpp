/*
 * Holds the page engine's shared variables and their starting values. ResetViewerState defines
 * that start state, and an initializer at the end applies it as the program loads.
 */
#include "viewer/modViewerState.h"

#include "viewer/ReaderAsks.h"

namespace viewer {

std::array<double, 2> ZoomFactor;
std::array<double, 2> PageScaleFactors;
std::array<double, 2> ScrollScale;
std::array<bool, 2> ViewFlags;
std::array<double, 2> FitWidthZoom;
std::array<double, 2> FitBothZoom;
std::array<tk::PictureBox*, 2> ShownPictures;
std::array<PageRotation, 2> CurrentPageRotation;
bool ZoomBusy;
std::array<double, 2> SavedScrollPos;
bool ShowingPage;
bool LineJumpActive;
bool FirstListShown;
bool MainHasFocus;
int32_t MaxControlWidth, MaxControlHeight;

ShowsHeldBack::~ShowsHeldBack() {
  // The flag goes back before the check, so nested holders work: an inner one restores true and
  // resumes nothing, and the outermost, restoring false, lets the waiting asks run.
  ShowingPage = wasShowing_;
  if (!ShowingPage) ResumeReaderAsks();
}

void ForgetFitZooms() {
  FitWidthZoom = {kNoFitZoom, kNoFitZoom};
  FitBothZoom = {kNoFitZoom, kNoFitZoom};
}

void ResetViewerState() {
  ZoomFactor = {1, 1};
  PageScaleFactors = {1, 1};
  ScrollScale = {0, 0};
  ViewFlags = {false, false};
  ForgetFitZooms();
  ShownPictures = {nullptr, nullptr};
  CurrentPageRotation = {PageRotation::None, PageRotation::None};
  ZoomBusy = false;
  SavedScrollPos = {0, 0};
  ShowingPage = false;
  DropReaderAsks();
  LineJumpActive = false;
  FirstListShown = false;
  MainHasFocus = false;
  MaxControlWidth = MaxControlHeight = 0;
}

namespace {
// The comma expression runs the reset during static initialization; the bool exists only to carry
// it.
const bool startValuesSet = (ResetViewerState(), true);
}  // namespace

}  // namespace viewer
