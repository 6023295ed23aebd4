#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/modMainStartState.h"
#include "imaging/PageRotation.h"
#include "imaging/modVisualFunctions.h"

namespace tk {
class PictureBox;
}

// What a slot's load follows of the view the reader chose: the ASCII-art view, the turn every
// page gets that keeps no turn of its own, and the colour improvement.
struct SlotLoad {
  bool ascii = false;
  PageRotation turnAll = PageRotation::None;
  bool normalColour = false;
};

// One slot of the page cache: a hidden surface of the resource window holding one decoded page,
// with what the page engine needs to know about it. The engine keeps six and chooses which page
// goes where; other parts read and change the fields directly.
class PictureCache {
 public:
  // The slot's surface: member Index of frmResources.pctCache; nullptr before Init.
  tk::PictureBox* mPictureData = nullptr;
  // The page held, from 1; -1 while the slot is empty (its surface then holds no picture).
  int16_t mPagNumber = -1;
  // How the held picture is turned.
  PageRotation mGirada = PageRotation::None;
  // The turn already saved into the page's file; None after every load.
  PageRotation mGiradaOriginal = PageRotation::None;
  // The load put a placeholder picture here (the page could not be decoded); it stays set while
  // the placeholder is turned, so it is never written back to the page's file.
  bool mPlaceholder = false;
  // Width / height of the page as decoded, before the slot's own turn; 0 for a height of 0.
  double mSizeRatio = 0;
  // The page file's modification time while a list of images is open; the epoch ("0") otherwise.
  std::chrono::system_clock::time_point mFileDateTime{};
  // The page's ASCII art, plain and as rich text (what the last conversion left).
  std::string ascii_text;
  std::string ascii_rtftext;
  // The last load's margin crop failed and switched cropping off, for the engine to tell the window.
  bool mMarginCropSwitchedOff = false;

  // Loads page PageNumber of Source, turned by ForceGiradoNum when ForceGirado is set (the page on
  // screen keeps its turn), else by `load`'s turn-all. False, with the slot empty, when the page's
  // file cannot be found. Events run while the file is decoded (on the platform's waited lane).
  bool LoadPct(int16_t PageNumber, const modMainStart::IFileList& Source, bool ForceGirado, PageRotation ForceGiradoNum,
               const SlotLoad& load);
  // What LoadPct asks of the page loader for `load`.
  static modVisualFunctions::PageLoadOptions LoadOptions(const SlotLoad& load);
  // LoadPct's own steps after the page loader has put page PageNumber (named pageName) into the
  // slot's surface: what the loader gave back, the page number, the file date and the turn. The
  // page engine calls it for a page decoded in the background and finished on the slot's surface.
  void TakeLoadedPage(int16_t PageNumber, const std::string& pageName, const modVisualFunctions::PageLoadResult& loaded,
                      bool ForceGirado, PageRotation ForceGiradoNum, PageRotation turnAll);
  // Turns the slot's unturned picture to `state` as a load turns a fresh page; a failed turn
  // records the state reached.
  void TakeRotation(PageRotation state);
  // Binds the slot to surface Index of pctCache (made from member 0) and empties it.
  void Init(int16_t Index);
  // Empties the slot; the ratio, the ASCII texts and mGiradaOriginal stay.
  void Reset();
  double getSizeRatio() const { return mSizeRatio; }

 private:
  void TurnPicture();
  bool TurnOnce(tintrel_rotate_type direction);
};
