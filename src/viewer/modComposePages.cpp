#include "viewer/modComposePages.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modXLibrary.h"
#include "platform/WorkPool.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "viewer/ComposeGeometry.h"
#include "viewer/PageWindow.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

constexpr int32_t kShadowStrength = 180;
constexpr double kOutlierFactor = 1.1;

// The pages have lost their margins already, so the border is sampled at the very edge.
bool MarginsReduced() {
  return modVisualFunctions::MarginCropWanted();
}

// Surfaces are always 32 bits per pixel; pixel work asks all the same.
bool HasPixelDepth(const tk::Bitmap32& image) {
  return gdi::BitsPerPixel(image) == 32 && !image.Empty();
}

const int32_t* PixelsOf(const tk::Bitmap32& image) {
  return reinterpret_cast<const int32_t*>(image.Row(0));
}

// A page as it is drawn: its own pixels, or the high-quality copy of them at (hqX, hqY), of which
// only the part that shows is made.
struct PageSource {
  tk::PictureBox* box = nullptr;
  double hqX = 0, hqY = 0;    // 0: drawn from its own pixels
  int width = 0, height = 0;  // of the pixels drawn from
};

PageSource OwnPixels(tk::PictureBox& page) {
  const tk::Bitmap32& image = page.Image();
  return {&page, 0, 0, image.Width(), image.Height()};
}

// The high-quality copy when the resizer would make it, else nothing.
std::optional<PageSource> CopyOf(tk::PictureBox& page, double fx, double fy) {
  const modXLibrary::ResizedSize size = modXLibrary::ResizedSizeHQ(page, fx, fy);
  if (size.width == 0) return std::nullopt;
  return PageSource{&page, fx, fy, size.width, size.height};
}

PageScale ScaleOf(const PageSource& page, double factor) {
  return {static_cast<double>(page.width), static_cast<double>(page.height), factor};
}

PageScale TwipsScaleOf(const tk::PictureBox& page, double factor) {
  return {page.Width(), page.Height(), factor};
}

PagePlace Shifted(PagePlace place, const ComposeRegion& region) {
  place.x -= region.left;
  place.y -= region.top;
  return place;
}

bool IsWhole(const ComposeRegion& region, const tk::Bitmap32& image) {
  return region.left == 0 && region.top == 0 && region.wholeWidth == image.Width() &&
         region.wholeHeight == image.Height();
}

// A copy's part is made for the pixels that show, with the margin the stretch reads around them.
void DrawPage(tk::Bitmap32& target, const PagePlace& place, const PageSource& page) {
  if (page.box == nullptr || page.width <= 0 || page.height <= 0) return;
  if (page.hqX == 0) {
    const tk::Bitmap32& source = page.box->Image();
    if (source.Empty()) return;
    gdi::StretchBltRetrying(target, place.x, place.y, place.width, place.height, source, 0, 0, source.Width(),
                            source.Height(), gdi::HALFTONE);
    return;
  }
  const PixelSpan across = VisibleSpan(place.x, place.width, target.Width());
  const PixelSpan down = VisibleSpan(place.y, place.height, target.Height());
  if (across.hi <= across.lo || down.hi <= down.lo) return;
  const PixelSpan sx = SourceSpan(across.lo, across.hi, page.width, place.width);
  const PixelSpan sy = SourceSpan(down.lo, down.hi, page.height, place.height);
  const tk::Bitmap32 part =
      modXLibrary::ResizePartHQ(*page.box, page.hqX, page.hqY, sx.lo, sy.lo, sx.hi - sx.lo, sy.hi - sy.lo);
  if (part.Empty()) return;
  gdi::StretchBltRetrying(target, place.x, place.y, place.width, place.height, part, -sx.lo, -sy.lo, page.width,
                          page.height, gdi::HALFTONE);
}

// The pixels whose border is sampled: the picture's drawn image, in pixel scale.
const tk::Bitmap32& PixelsToSample(tk::PictureBox& picture) {
  picture.SetScaleMode(tk::vbPixels);
  return picture.Image();
}

// The border ring's mean colour (0x00RRGGBB), 0 when none; safe on any thread.
uint32_t BorderColourOf(const tk::Bitmap32& image, bool marginsReduced) {
  if (!HasPixelDepth(image)) return 0;
  const std::optional<int32_t> colour =
      platform::Tintrel().AverageBackColour(marginsReduced ? 0 : 0.01, marginsReduced ? 0.0001 : 0.008, kOutlierFactor,
                                            image.Width(), image.Height(), PixelsOf(image));
  return colour ? static_cast<uint32_t>(*colour) & 0x00FFFFFFu : 0;
}

// The whole picture's shadow on a part of it: the library shades a band across the spine just
// wide enough that its reach there is the reach on the whole.
void ShadeSpineBand(tk::Bitmap32& image, const ComposeRegion& region, int32_t position, bool stacked, double extent) {
  const int reach = SpineShadowReach(stacked ? region.wholeHeight : region.wholeWidth, position, extent);
  if (reach <= 0) return;
  const int start = position - reach - (stacked ? region.top : region.left);  // in the image
  const PixelSpan shown = VisibleSpan(start, 2 * reach, stacked ? image.Height() : image.Width());
  if (shown.hi <= shown.lo) return;
  const int bandWidth = stacked ? image.Width() : 2 * reach;
  const int bandHeight = stacked ? 2 * reach : image.Height();
  std::vector<int32_t> band(static_cast<size_t>(bandWidth) * bandHeight);
  // Each band row's shown run and the image pixels it stands for.
  const auto runs = [&](const auto& copy) {
    if (stacked) {
      for (int k = shown.lo; k < shown.hi; ++k)
        copy(&band[static_cast<size_t>(k) * bandWidth], image.Row(start + k), bandWidth);
    } else {
      for (int y = 0; y < bandHeight; ++y)
        copy(&band[static_cast<size_t>(y) * bandWidth + shown.lo], image.Row(y) + start + shown.lo,
             shown.hi - shown.lo);
    }
  };
  runs([](int32_t* inBand, uint32_t* inImage, int n) { std::memcpy(inBand, inImage, sizeof(int32_t) * n); });
  const std::optional<int32_t> result =
      platform::Tintrel().AddShadow(bandWidth, bandHeight, reach, stacked, kShadowStrength, 1.0, band.data());
  if (result != 1) return;
  runs([](int32_t* inBand, uint32_t* inImage, int n) { std::memcpy(inImage, inBand, sizeof(int32_t) * n); });
}

// On a whole target the shaded pixels become its picture; without the library the pages stay
// unshaded.
void AddSpineShadow(tk::PictureBox& target, const ComposeRegion& region, double spine, bool stacked, double extent) {
  tk::Bitmap32& image = target.Image();
  if (!HasPixelDepth(image)) return;
  const auto position = static_cast<int32_t>(modMainStart::RoundHalfToEven(spine));
  if (!IsWhole(region, image)) {
    ShadeSpineBand(image, region, position, stacked, extent);
    return;
  }
  const std::optional<int32_t> result =
      platform::Tintrel().AddShadow(image.Width(), image.Height(), position, stacked, kShadowStrength, extent,
                                    reinterpret_cast<int32_t*>(image.Row(0)));
  if (result == 1) target.SetPicture(target.ImagePicture());
}

// The whole ends at its edges: a page wider than a stacked pair, or the spine's band, may have been
// drawn past them.
void ClearPastTheWhole(tk::PictureBox& target, const ComposeRegion& region) {
  tk::Bitmap32& image = target.Image();
  if (image.Empty()) return;
  const uint32_t back = tk::PixelOfColor(target.BackColor());
  const int left = -region.left, top = -region.top;
  const int right = left + region.wholeWidth, bottom = top + region.wholeHeight;
  const int width = image.Width(), height = image.Height();
  if (top > 0) gdi::FillRect(image, 0, 0, width, top, back);
  if (bottom < height) gdi::FillRect(image, 0, bottom, width, height - bottom, back);
  if (left > 0) gdi::FillRect(image, 0, 0, left, height, back);
  if (right < width) gdi::FillRect(image, right, 0, width - right, height, back);
}

// A page of the target's own size becomes its picture: the two share the pixels, nothing is copied.
bool SharedWhole(const PageSource& page, tk::PictureBox& target) {
  const tk::PictureRef& picture = page.box->Picture();
  if (page.hqX != 0 || !picture || picture->Width() != target.ClientWidthPixels() ||
      picture->Height() != target.ClientHeightPixels() || !picture->SharesPixelsWith(page.box->Image()))
    return false;
  target.SetPicture(picture);
  return true;
}

void ComposeSingle(const PageSource& page, tk::PictureBox& target, const ComposeRegion* region) {
  if (!WithinComposeCap(target.ClientWidthPixels(), target.ClientHeightPixels())) return;
  if (region == nullptr && page.box != nullptr && SharedWhole(page, target)) return;
  // A page shared before must not come back when the drawing starts again (a new back colour).
  if (target.Picture()) target.SetPicture(nullptr);
  tk::Bitmap32& image = target.Image();
  if (image.Empty()) return;
  const ComposeRegion clip = region != nullptr ? *region : ComposeRegion{image.Width(), image.Height(), 0, 0};
  DrawPage(image, Shifted({0, 0, clip.wholeWidth, clip.wholeHeight}, clip), page);
}

// The pages of a pair in drawing order, each with its own factor.
struct PairInOrder {
  PageSource first, second;
  double firstFactor = 1, secondFactor = 1;
  bool stacked = false;
};

PairInOrder InOrder(const std::array<PageSource, 2>& pages, double f1, double f2, const ViewSettings& o) {
  const PairArrangement arrangement = ArrangePair(o.rightToLeft, o.stackedPairs, CurrentPageRotation[0]);
  if (arrangement.secondFirst) return {pages[1], pages[0], f2, f1, arrangement.stacked};
  return {pages[0], pages[1], f1, f2, arrangement.stacked};
}

// The pair as it stands on the whole picture of `region`, drawn into the target, which holds the
// part at the region's left and top. What the pages leave uncovered shows the back colour, never
// an earlier picture or drawing.
void DrawPair(tk::PictureBox& target, const PairInOrder& pair, double zx, double zy, int gap, const ViewSettings& o,
              const ComposeRegion& region) {
  target.SetPicture(nullptr);
  tk::Bitmap32& image = target.Image();
  if (image.Empty()) return;
  const PairPlaces places = PlacePair(ScaleOf(pair.first, pair.firstFactor), ScaleOf(pair.second, pair.secondFactor),
                                      zx, zy, pair.stacked, gap, region.wholeWidth, region.wholeHeight);
  DrawPage(image, Shifted(places.first, region), pair.first);
  DrawPage(image, Shifted(places.second, region), pair.second);
  if (o.spineShadow) AddSpineShadow(target, region, places.spine, pair.stacked, ShadowExtent(o.marginCrop, o.pairGap));
}

void ComposePair(const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx, double zy, double f1,
                 double f2, bool setSize, const ViewSettings& o) {
  const PairInOrder pair = InOrder({OwnPixels(*pages[0]), OwnPixels(*pages[1])}, f1, f2, o);
  int gap = 0;
  if (setSize) {
    const PairTarget size = SizeTargetForPair(TwipsScaleOf(*pair.first.box, pair.firstFactor),
                                              TwipsScaleOf(*pair.second.box, pair.secondFactor), zx, zy, pair.stacked,
                                              o.pairGap, tk::TwipsPerPixelX(), tk::TwipsPerPixelY());
    if (!WithinComposeCap(tk::TwipsToPixelsX(size.width), tk::TwipsToPixelsY(size.height))) return;
    target.SetWidth(size.width);
    target.SetHeight(size.height);
    gap = size.gap;
  }
  target.SetScaleMode(tk::vbPixels);
  const int width = target.ClientWidthPixels(), height = target.ClientHeightPixels();
  if (!WithinComposeCap(width, height)) return;
  if (!setSize && o.pairGap) gap = GapInTarget(pair.stacked ? height : width);
  DrawPair(target, pair, zx, zy, gap, o, {width, height, 0, 0});
}

bool Enlarges(double zx, double zy, double factor) {
  return zx * factor > 1 || zy * factor > 1;
}

// Entry 102 asks for the high-quality resize first when a page would be enlarged.
bool HighQualityWanted(bool doublePage, double zx, double zy, double f1, double f2) {
  return modMainStart::Setting(cfg::kHighQualitySlot) == "1" &&
         (Enlarges(zx, zy, f1) || (doublePage && Enlarges(zx, zy, f2)));
}

// The pages drawn as ResizeAndComposePages draws them: the high-quality copies of every page when
// it would make them all, else the pages' own pixels.
std::array<PageSource, 2> SourcesOf(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, double zx, double zy,
                                    double f1, double f2) {
  if (HighQualityWanted(doublePage, zx, zy, f1, f2)) {
    const std::optional<PageSource> first = CopyOf(*pages[0], zx * f1, zy * f1);
    const std::optional<PageSource> second =
        doublePage && first ? CopyOf(*pages[1], zx * f2, zy * f2) : std::optional<PageSource>();
    if (first && (!doublePage || second)) return {*first, second.value_or(PageSource())};
  }
  return {OwnPixels(*pages[0]), doublePage ? OwnPixels(*pages[1]) : PageSource()};
}

class ViewRotationOverride {
 public:
  explicit ViewRotationOverride(PageRotation rotation) : saved_(CurrentPageRotation[0]) {
    CurrentPageRotation[0] = rotation;
  }
  ~ViewRotationOverride() { CurrentPageRotation[0] = saved_; }
  ViewRotationOverride(const ViewRotationOverride&) = delete;
  ViewRotationOverride& operator=(const ViewRotationOverride&) = delete;

 private:
  PageRotation saved_;
};

}  // namespace

uint32_t GetAverageBackColour(tk::PictureBox& picture) {
  return BorderColourOf(PixelsToSample(picture), MarginsReduced());
}

void SetAutoBackColour(PageWindow& main, const ViewSettings& settings) {
  if (modMainStart::Setting(cfg::kAutoBackColourSlot) == "0" || modMainStart::OpenMode == -1) return;
  if (ShownPictures[0] == nullptr) return;
  const bool pair = modMainStart::CurrentPage[1] != -1 && settings.doublePage && ShownPictures[1] != nullptr;
  const bool reduced = MarginsReduced();
  const std::array<const tk::Bitmap32*, 2> pages{&PixelsToSample(*ShownPictures[0]),
                                                 pair ? &PixelsToSample(*ShownPictures[1]) : nullptr};
  // The two borders are sampled at once; only the library runs on the pool.
  std::array<uint32_t, 2> border{0, 0};
  platform::ParallelFor(0, pair ? 2 : 1, 2, [&](int first, int last) {
    for (int i = first; i < last; ++i) border[i] = BorderColourOf(*pages[i], reduced);
  });
  const uint32_t colour =
      pair ? modColourHelpers::AverageColour(border[0], border[1]) : modColourHelpers::SwapRedBlue(border[0]);
  tk::Form& form = main.MainForm();
  form.SetBackColor(colour);
  main.Viewport().SetVisible(false);
  for (tk::PictureBox* box : {&main.Viewport(), &main.PagePicture(), &main.Magnifier(), &main.MagnifiedPicture()})
    box->SetBackColor(form.BackColor());
  main.Viewport().SetVisible(true);
}

void ResizeAndComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                           double zx, double zy, double f1, double f2, bool setSize, const ViewSettings& settings) {
  if (pages[0] == nullptr || (doublePage && pages[1] == nullptr)) return;
  if (HighQualityWanted(doublePage, zx, zy, f1, f2)) {
    frmResources& resources = tk::FormOf<frmResources>();
    const std::array<tk::PictureBox*, 2> resized{&resources.PictureAuxResize[0], &resources.PictureAuxResize[1]};
    bool ok = modXLibrary::ResizePictureHQ(*pages[0], *resized[0], zx * f1, zy * f1);
    if (doublePage && ok) ok = modXLibrary::ResizePictureHQ(*pages[1], *resized[1], zx * f2, zy * f2);
    if (ok) {
      ComposePages(doublePage, resized, target, 1, 1, 1, 1, setSize, settings);
      return;
    }
  }
  ComposePages(doublePage, pages, target, zx, zy, f1, f2, setSize, settings);
}

void ComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx,
                  double zy, double f1, double f2, bool setSize, const ViewSettings& settings) {
  if (pages[0] == nullptr) return;
  if (!doublePage) {
    ComposeSingle(OwnPixels(*pages[0]), target, nullptr);
    return;
  }
  if (pages[1] != nullptr) ComposePair(pages, target, zx, zy, f1, f2, setSize, settings);
}

void ComposePagesRegion(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx,
                        double zy, double f1, double f2, const ComposeRegion& region, const ViewSettings& settings) {
  if (pages[0] == nullptr || (doublePage && pages[1] == nullptr)) return;
  target.SetScaleMode(tk::vbPixels);
  target.SetPicture(nullptr);
  const std::array<PageSource, 2> sources = SourcesOf(doublePage, pages, zx, zy, f1, f2);
  if (!doublePage) {
    ComposeSingle(sources[0], target, &region);
  } else if (WithinComposeCap(target.ClientWidthPixels(), target.ClientHeightPixels())) {
    // The copies are drawn at their own size, as ResizeAndComposePages composes them.
    const bool copies = sources[0].hqX != 0;
    const PairInOrder pair = InOrder(sources, copies ? 1 : f1, copies ? 1 : f2, settings);
    const int gap = settings.pairGap ? GapInTarget(pair.stacked ? region.wholeHeight : region.wholeWidth) : 0;
    DrawPair(target, pair, copies ? 1 : zx, copies ? 1 : zy, gap, settings, region);
  }
  ClearPastTheWhole(target, region);
}

void ComposePageImage(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                      const ViewSettings& settings) {
  if (pages[0] == nullptr || (doublePage && pages[1] == nullptr)) return;
  target.SetScaleMode(tk::vbPixels);
  if (!doublePage) {
    target.SetPicture(pages[0]->Picture());
    return;
  }
  double f1 = 1, f2 = 1;
  const tk::PictureBox& one = *pages[0];
  const tk::PictureBox& two = *pages[1];
  const bool stacked = settings.stackedPairs;
  const double side1 = stacked ? one.Width() : one.Height(), side2 = stacked ? two.Width() : two.Height();
  if (modMainStart::Setting(cfg::kSameHeightSlot) == "1" && side1 > 0 && side2 > 0) {
    if (side1 > side2)
      f2 = side1 / side2;
    else
      f1 = side2 / side1;
  }
  {
    const ViewRotationOverride turned(settings.turnAll);
    ResizeAndComposePages(true, pages, target, 1, 1, f1, f2, true, settings);
  }
  if (WithinComposeCap(target.ClientWidthPixels(), target.ClientHeightPixels()))
    target.SetPicture(target.ImagePicture());
  target.Refresh();
}

}  // namespace viewer
