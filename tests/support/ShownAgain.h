#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "containers/DocumentReaders.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Encoders.h"
#include "platform/surface/Surface.h"
#include "support/ArchiveStandIns.h"
#include "support/BoundPageCache.h"
#include "support/CountingLane.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "viewer/PageWindow.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

// The shown page loaded again after a setting changed, seen through the real show: small pictures
// of one colour as the open document's pages, and the shows heard from a window in front of the
// main window.
namespace pmtest {

// The program's decoders, counting what they decode. Any thread.
class CountingDecoders : public codecs::Decoders {
 public:
  codecs::DecodedImage Decode(std::string_view bytes, codecs::DecoderRole role,
                              const codecs::DecodeLimits& limits) const override {
    ++decoded;
    return codecs::Decoders::Decode(bytes, role, limits);
  }
  mutable std::atomic<int> decoded = 0;

 private:
  imaging::ScopedDecoders installed_{*this};
};

// Pages of kColour, `width` x `height` pixels, as the list of a folder of images ("<folder>/N.png")
// or of an archive ("p/N.png", every entry extracted as that picture).
class ColourPages {
 public:
  static constexpr uint32_t kColour = 0x336699;

  // A list of `count` pages for `openMode` in a fresh folder, with a fresh work folder. An archive
  // is the (empty) file `archiveName` made there; a folder of images is the folder itself.
  void Make(modMainStart::OpenModes openMode, const std::string& archiveName, int count, int width, int height) {
    Resize(width, height);
    const bool inArchive = openMode == modMainStart::OpenModes::Archive;
    const std::string folder = FreshFolder("pages");
    const std::string container = inArchive ? folder + "/" + archiveName : folder;
    if (inArchive) WriteFile(container, "");
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    for (int page = 1; page <= count; ++page) {
      const std::string name = std::to_string(page) + ".png";
      if (!inArchive) WriteFile(folder + "/" + name, picture_);
      list.AddItem(inArchive ? "p/" + name : folder + "/" + name, -1);
    }
    list.SetTag(container);
    modMainStart::OpenMode = openMode;
    modMainStart::ArchiveKind = containers::kZipKind;
    modMainStart::TempFolder = FreshFolder("work") + "/";
  }
  // Page 3 shown as a list's first show leaves it, over cache slots bound to the loaded resource
  // window, and scrolled half way down; its read-ahead is dropped, so that a show after it asks
  // for its neighbours anew. With nothing open, page 3 is only taken as shown.
  static void ShowThirdPage() {
    BoundPageCache::Bind();
    const bool open = modMainStart::OpenMode != modMainStart::OpenModes::Nothing;
    modMainStart::CurrentPage = {int16_t(open ? -1 : 3), -1};
    if (open) {
      EXPECT_TRUE(viewer::ShowPage(3));
      viewer::CancelReadAhead();
    }
    tk::ScrollBar& bar = viewer::AttachedPageWindow()->VerticalScrollBar();
    // Without a bar to scroll, a show that loses the position could never be told apart.
    if (open) {
      ASSERT_GT(bar.Max(), 0) << "the page must be taller than the view";
    }
    bar.SetValue(bar.Max() / 2);
  }
  // The pages an archive gives from now on are `width` x `height`.
  void Resize(int width, int height) {
    picture_.clear();
    codecs::Encode(tk::Bitmap32(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), kColour)),
                   codecs::EncodeFormat::Png, {}, picture_);
  }
  // The colour at the middle of the first page on screen; kNone without one.
  static constexpr uint32_t kNone = 0xFF000000;
  static uint32_t ShownColour() {
    if (viewer::ShownPictures[0] == nullptr) return kNone;
    const tk::Bitmap32& page = viewer::ShownPictures[0]->Image();
    return page.Empty() ? kNone : page.At(page.Width() / 2, page.Height() / 2);
  }

 private:
  std::string picture_;
  ScopedReaderRow zipRow_{containers::kZipKind,
                          [this](const std::string&, const std::string&, const std::string& folder,
                                 const std::string& fileName, bool) { return WriteFile(folder + fileName, picture_); }};
};

// The shows of the window attached once the main window is loaded (Watch), each told as `chosen`
// gives it when its pages are chosen, and once it is over, with how it differed from the shown
// page decoded again at the fractions it was scrolled to, nothing more: " (not decoded)",
// " (scrolled)", " (read ahead)", " (focus taken)". A show that never got its page on screen tells
// nothing.
class ShowsHeard {
 public:
  using Chosen = std::function<std::string(const viewer::PagesNotice& notice)>;
  explicit ShowsHeard(Chosen chosen) : chosen_(std::move(chosen)) {}

  // In front of the window attached now, until the next Watch or Stop.
  void Watch() {
    window_.reset();
    window_.emplace([this](const viewer::PagesNotice& notice) { Hear(notice); });
  }
  void Stop() { window_.reset(); }

  std::vector<std::string> shows;

 private:
  static std::array<tk::ScrollBar*, 2> Bars() {
    viewer::PageWindow& window = *viewer::AttachedPageWindow();
    return {&window.VerticalScrollBar(), &window.HorizontalScrollBar()};
  }
  static std::array<double, 2> Fractions() {
    std::array<double, 2> fractions{};
    for (size_t i = 0; i < 2; ++i)
      if (const tk::ScrollBar& bar = *Bars()[i]; bar.Max() > 0) fractions[i] = double(bar.Value()) / bar.Max();
    return fractions;
  }
  // Whether a bar stands elsewhere than at the fraction it stood at, to the nearest step.
  bool Scrolled() const {
    for (size_t i = 0; i < 2; ++i)
      if (const tk::ScrollBar& bar = *Bars()[i]; std::abs(bar.Value() - fractions_[i] * bar.Max()) > 1) return true;
    return false;
  }
  void Hear(const viewer::PagesNotice& notice) {
    using Stage = viewer::PagesNotice::Stage;
    if (notice.stage == Stage::Chosen) {
      under_ = chosen_(notice);
      fractions_ = Fractions();
      decoders_.decoded = 0;
    } else if (notice.stage == Stage::Settled && under_) {
      std::string text = *under_;
      if (decoders_.decoded == 0) text += " (not decoded)";
      if (Scrolled()) text += " (scrolled)";
      if (viewer::ReadAheadUnderWay() != 0) text += " (read ahead)";
      if (notice.takeFocus) text += " (focus taken)";
      shows.push_back(text);
      under_.reset();
    } else if (notice.stage == Stage::Abandoned || notice.stage == Stage::NotLoaded) {
      under_.reset();
    }
  }

  Chosen chosen_;
  CountingDecoders decoders_;
  CountingLane lane_;  // runs nothing: what a show asks to read ahead stays under way
  std::optional<std::string> under_;
  std::array<double, 2> fractions_{};
  std::optional<WatchedPageWindow> window_;
};

}  // namespace pmtest
