#pragma once

#include <cstdint>

// Margin detection on one side of a page: blocks of the page are compared, band by band, with
// their neighbours and with a reference strip at the side's edge; the first block that differs
// marks where the page begins.
namespace tintrel {

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  const int32_t* pixels = nullptr;
};

enum class MarginSide { Left, Right, Top, Bottom };

struct MarginScanSettings {
  double startFraction = 0;   // where the first attempt begins, as a share of the scanned dimension
  double stepFraction = 0;    // how far inward the later attempts begin
  int32_t extraAttempts = 0;  // attempts per side are this + 1
  int32_t blocksNeeded = 0;   // a later attempt counts only when it gets this many blocks past its start
  int32_t marginKept = 0;     // pixels of margin left beside the page
  int32_t blockShort = 1;     // block size along the scan
  int32_t blockLong = 1;      // block size along the margin
  double threshold = 0;       // largest squared colour distance between neighbouring blocks
  int32_t referenceFactor = 0;
};

// Where attempt k of a side of `dimension` pixels begins, counted from that side's edge.
int32_t AttemptStart(int64_t k, int32_t dimension, const MarginScanSettings& settings);

// The dimension a side scans across: the width for left and right, the height for top and bottom.
int32_t ScannedDimension(const Picture& picture, MarginSide side);

// Pixels to cut from `side` (0 when its margin is not worth cutting). The bands cover
// [bandBegin, bandEnd) of the other dimension, which must lie inside the picture, and every
// attempt's strip must fit: AttemptStart + blockShort + 1 <= ScannedDimension.
int32_t MarginToCut(const Picture& picture, MarginSide side, const MarginScanSettings& settings, int32_t bandBegin,
                    int32_t bandEnd);

}  // namespace tintrel
