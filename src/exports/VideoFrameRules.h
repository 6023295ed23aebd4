#pragma once

#include <string>

// The plain rules of the video dialog's extract mode and value entry: the duration read from
// ffmpeg's words about a video, the frame estimate, the steps of the +/- buttons and the
// corrections of the number boxes.
namespace exports {

// What "Duration: HH:MM:SS.hh" in ffmpeg's words gives: whole seconds (hundredths dropped) and the
// HH:MM:SS text. Anything odd ("N/A", a line cut short, fields that are not two digits) gives 0
// and "". The first duration line counts.
struct ProbedDuration {
  double seconds = 0;
  std::string text;
};
ProbedDuration ParseProbedDuration(const std::string& output);

// Frames at `fps` over `seconds`, with ffmpeg's first and last: 0 when either is not positive.
double EstimatedFrames(double fps, double seconds);
inline constexpr int kMostExtractedFrames = 9999;
// The estimate as the refusal and the runner's percentage take it (halves to even).
int EstimatedFrameCount(double estimate);

// The caption of an estimate: "752 image files (Video duration: 00:12:30)", "" when n <= 0.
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
