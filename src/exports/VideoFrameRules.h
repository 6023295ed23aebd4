#pragma once

#include <cstdint>
#include <string>

#include "exports/modVideoRunner.h"

// The plain rules of the video dialog's extract mode and value entry: the duration and the frame
// size read from ffmpeg's words about a video, the frame estimate, the extraction's command line,
// the steps of the +/- buttons and the corrections of the number boxes.
namespace exports {

// What "Duration: HH:MM:SS.hh" in ffmpeg's words gives: the seconds, hundredths included, and the
// HH:MM:SS text. Anything odd ("N/A", a line cut short, fields that are not two digits) gives 0
// and "". The first duration line counts.
struct ProbedDuration {
  double seconds = 0;
  std::string text;
};
ProbedDuration ParseProbedDuration(const std::string& output);

// The frame size in ffmpeg's words about a video: the widest and the highest of its video streams
// ("Stream #0:0: Video: mjpeg (...), yuvj420p(pc, ...), 16000x16000 [SAR 1:1 DAR 1:1], ..."); 0 x 0
// when no video stream tells its size. It is the size of the first frames only: a video may
// change its frame size midway.
struct ProbedFrameSize {
  int width = 0, height = 0;
};
ProbedFrameSize ParseProbedFrameSize(const std::string& output);

// The ffmpeg filter that brings every frame within a page's largest picture (maxSide on either
// side, maxPixels in all) with its shape kept: both sides times one factor, in millionths rounded
// down, at least 1 pixel. ffmpeg works the factor out from each frame's own size, so frames of
// another size than the first are held too; frames within the picture pass unchanged.
std::string FrameScaleFilter(int maxSide, int64_t maxPixels);

// The threads ffmpeg decodes frames of this size on: each decoding thread holds frames of its own,
// so frames past what ffmpeg's address-space limit allows a thread (kFfmpegThreadBytes, at 4 bytes
// a pixel) take one, and so do frames of no known size. Others take kMostDecodeThreads: a video may
// carry larger frames than its first, and that many threads of the largest frames ffmpeg decodes
// (16000 x 16000 and more) still fit in its address space; more would only go faster.
int DecodeThreads(ProbedFrameSize size);
inline constexpr int kMostDecodeThreads = 4;

// The extraction: ffmpeg reads the video and writes frames at `rate` frames a second (the box's
// text, "," taken as ".") as "%05d.png" in `folder`, each scaled to a page's largest picture where
// it is larger; `size`, the probed one, sets the decoding threads.
FfmpegCommand FrameExtractionCommand(const std::string& ffmpeg, const std::string& video, const std::string& rate,
                                     const std::string& folder, ProbedFrameSize size);

// Frames at `fps` over `seconds`, as the extraction's fps filter takes them: one at each 1 / fps
// seconds from the start; 0 when either is not positive.
double EstimatedFrames(double fps, double seconds);
inline constexpr int kMostExtractedFrames = 9999;
// The frames the extraction makes of an estimate: the filter rounds the video's end to its clock,
// halves up. The caption, the refusal and the runner's percentage take it.
int EstimatedFrameCount(double estimate);

// The caption of an estimate: "750 image files (Video duration: 00:12:30)", "" when n <= 0.
std::string EstimateCaption(int n, const std::string& imagesWord, const std::string& durationWord,
                            const std::string& durationText);

// The +/- buttons of the three decimal boxes: the next value from v.
enum class DecimalStepper { MoreTime, LessTime, MoreTransition, LessTransition, MoreFrames, LessFrames };
double SteppedValue(DecimalStepper button, double v);

// A whole-number box's text when the focus leaves it: `least` for no number or a smaller value.
std::string ValidatedWholeText(const std::string& text, int least);
// The loop buttons: one up below 100, one down above 2.
std::string SteppedLoopText(const std::string& text, bool up);

// A key the number boxes let through: digits and backspace, and "," or "." in the decimal ones.
bool NumberBoxKeyPasses(int key, bool decimalBox);

// The save picker's path: the chosen type's extension (1 mp4 .. 5 wmv) appended unless the name
// already ends with it, letter case ignored.
std::string PickedVideoOutput(const std::string& path, int fileType);

}  // namespace exports
