#pragma once

#include <array>
#include <string>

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
    "Fade",       "Fadeblack",   "Fadewhite",   "Distance",   "Wipeleft",   "Wiperight", "Wipeup",
    "Wipedown",   "Slideleft",   "Slideright",  "Slideup",    "Slidedown",  "Smoothleft", "Smoothright",
    "Smoothup",   "Smoothdown",  "Rectcrop",    "Circlecrop", "Circleclose", "Circleopen", "Horzclose",
    "Horzopen",   "Vertclose",   "Vertopen",    "Diagbl",     "Diagbr",     "Diagtl",    "Diagtr",
    "Hlslice",    "Hrslice",     "Vuslice",     "Vdslice",    "Dissolve",   "Pixelize",  "Radial",
    "Hblur",      "Wipetl",      "Wipetr",      "Wipebl",     "Wipebr",     "Fadegrays", "Squeezev",
    "Squeezeh",   "Zoomin"};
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

}  // namespace exports
