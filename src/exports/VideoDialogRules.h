#pragma once

#include <array>
#include <string>
#include <vector>

// The video dialog's plain rules: its fixed lists, where ffmpeg is looked for, the stored entry
// numbers it corrects and the form of its decimal texts in the configuration.
namespace exports {

// The configuration slots the dialog keeps its settings in.
enum VideoSlot {
  kSlotFrameSize = 320,
  kSlotDefaultTime = 321,
  kSlotTransitionOn = 322,
  kSlotTransitionTime = 323,
  kSlotTransitionType = 324,
  kSlotLoopOn = 325,
  kSlotLoops = 326,
  kSlotSound = 327,
  kSlotMusic = 328,
  kSlotOutput = 329,
  kSlotPlayWhenDone = 330,
  kSlotFfmpeg = 331,
  kSlotUseDouble = 332,
  kSlotKeepRatio = 333,
  kSlotSourceVideo = 335,
  kSlotFramesPerSecond = 336,
  kSlotCustomWidth = 359,
  kSlotCustomHeight = 360,
};

// A frame size of the format list: a language text and the size, or (the last entry, width 0) the
// custom size alone.
struct VideoFrameSize {
  const char* key;
  int width, height;
};
inline constexpr std::array<VideoFrameSize, 9> kVideoFrameSizes{{
    {"FRMTRANS_HORIZONTAL", 1920, 1080},
    {"FRMTRANS_HORIZONTAL", 1280, 720},
    {"FRMTRANS_HORIZONTAL", 854, 480},
    {"FRMTRANS_VERTICAL", 1080, 1920},
    {"FRMTRANS_VERTICAL", 720, 1280},
    {"FRMTRANS_VERTICAL", 480, 854},
    {"FRMVIDEO_SQUARE", 1080, 1080},
    {"FRMVIDEO_SQUARE", 720, 720},
    {"FRMMAIN_CUSTOMSHORTKEYS2", 0, 0},
}};

inline constexpr std::array<const char*, 3> kVideoSoundKeys{"FRMVIDEO_NOSOUND", "FRMVIDEO_EMPTYSOUND",
                                                            "FRMVIDEO_ADDMUSIC"};
inline constexpr int kVideoSoundMusic = 2;

// ffmpeg's xfade transitions as the list shows them; the list ends with "Random".
inline constexpr std::array<const char*, 44> kVideoTransitionNames{
    "Fade",      "Fadeblack",  "Fadewhite",   "Distance",   "Wipeleft",   "Wiperight",   "Wipeup",    "Wipedown",
    "Slideleft", "Slideright", "Slideup",     "Slidedown",  "Smoothleft", "Smoothright", "Smoothup",  "Smoothdown",
    "Rectcrop",  "Circlecrop", "Circleclose", "Circleopen", "Horzclose",  "Horzopen",    "Vertclose", "Vertopen",
    "Diagbl",    "Diagbr",     "Diagtl",      "Diagtr",     "Hlslice",    "Hrslice",     "Vuslice",   "Vdslice",
    "Dissolve",  "Pixelize",   "Radial",      "Hblur",      "Wipetl",     "Wipetr",      "Wipebl",    "Wipebr",
    "Fadegrays", "Squeezev",   "Squeezeh",    "Zoomin"};
inline constexpr const char* kVideoRandomTransition = "Random";

// The list text of a frame size: its language word, a space and the size; the custom entry alone.
std::string VideoFrameSizeText(const VideoFrameSize& size, const std::string& word);

// The ffmpeg the dialog offers: the stored path when it exists (a folder counts: the OK checks judge
// it), else "ffmpeg/ffmpeg" in the program's folder when it exists, else the first executable named
// ffmpeg in the folders of PATH, else the stored text unchanged.
std::string FindFfmpeg(const std::string& stored, const std::string& programFolder);

// The list entry a stored entry number selects, or -1 when the text is no number or lies outside
// 0..count-1 (the caller then stores "0").
int StoredListEntry(const std::string& stored, int count);

// Decimal texts are kept with "." in the configuration and shown with the user's separator; a text
// that is no number stays as it is, for the box's validation to judge.
std::string ShownDecimalText(const std::string& stored, const std::string& separator);
std::string StoredDecimalText(const std::string& shown);

// A decimal box's text put right: "." or "," read as the separator, the default for no number, the
// value held within its limits and rounded to hundredths (halves to even), shown "0.00" with the
// user's separator.
std::string ValidateDecimalText(const std::string& text, double defaultValue, double maximum, double minimum);
// The value such a text stands for.
double ValidatedDecimal(const std::string& text, double defaultValue, double maximum, double minimum);

// The output a video is written to: ".mp4" appended when the file name has no extension (a dotted
// folder does not count).
std::string VideoOutputPath(const std::string& typed);

// Where a composed page of Wc x Hc goes in a W x H frame: fitted with its ratio kept and centred,
// or stretched over the whole frame.
struct FrameRect {
  int x, y, width, height;
};
FrameRect DrawnFrameRect(double composedWidth, double composedHeight, int width, int height, bool keepRatio);

// The pages a frame that starts at list position i shows. Pairs follow the view's pairing
// (`coverAlone`: page 1 alone, then (2, 3), ...; otherwise (1, 2), (3, 4), ...); a pair's left-out
// page (time 0, with per-page times on) is dropped but used up. `times` is indexed from 1.
struct FramePages {
  int first = 0;
  int second = 0;  // 0: none
  int last = 0;    // the last list position the frame uses up
};
FramePages VideoFramePages(int i, int pageCount, bool pairing, bool coverAlone, bool perPageTimes,
                           const std::vector<double>& times);
// A frame's seconds: with per-page times the larger of the times at its start position and at the
// last position it used up (-1 standing for the default), else the default.
double VideoFrameSeconds(int start, int last, bool perPageTimes, const std::vector<double>& times,
                         double defaultSeconds);

}  // namespace exports
