#include "exports/VideoCommandLines.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CReadWriteFile.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "exports/VideoDialogRules.h"
#include "language/CLanguage.h"
#include "platform/EndRequest.h"
#include "platform/FileStreams.h"

namespace exports {

namespace {

constexpr const char* kFrameRate = "30";
constexpr const char* kEncoding = " -pix_fmt yuv420p -vcodec libx264 ";
constexpr const char* kFilterScript = " -filter_complex_script ";
constexpr size_t kReservedLength = 1500;
constexpr double kFrameSeconds = 1.0 / 30;

std::string Number(double value) {
  return modMainStart::FileNumberText(value);
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool WriteWorkFile(const std::string& path, const std::string& content) {
  CReadWriteFile file;
  file.b_SetPath(path, false, true);
  return file.b_WriteContent(content);
}

// A picture of the frame list and its time. The picture's clock counts milliseconds: at the image
// reader's default of 25 a second, a time like 2.5 s would end a frame late.
std::string FrameListEntry(const std::string& path, double seconds) {
  return JoinListLine(path) + "option framerate 1000\r\n" + "duration " + Number(seconds) + "\r\n";
}

FfmpegCommand Ffmpeg(const VideoPlan& plan) {
  FfmpegCommand command;
  command.AddPath(plan.ffmpeg);
  return command;
}

// The partial videos, each under the length limit; the total length of one pass.
class Chunks {
 public:
  Chunks(const VideoPlan& plan, VideoSteps& steps) : plan_(plan), steps_(steps) {
    fixedLength_ = (Quoted(plan.ffmpeg) + " -y" + " -r " + kFrameRate + kEncoding + Quoted(plan.output)).size() +
                   (kFilterScript + Quoted(plan.workFolder + "trans.txt") + " -map " + Quoted("[f]")).size() +
                   kReservedLength;
  }

  bool Make() {
    if (T() <= 0) return MakeFromList();
    const size_t last = plan_.images.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
      const bool closes = i == last || inputsText_.size() + fixedLength_ > kCommandLengthLimit;
      AddImage(i, closes);
      if (closes && !Close(i == last)) return false;
    }
    return true;
  }

  int count = 0;
  double totalLength = 0;

 private:
  double T() const { return plan_.transition; }
  bool LastImage(size_t i) const { return i == plan_.images.size() - 1; }

  void AddImage(size_t i, bool closes) {
    const bool first = n_ == 0;
    const double duration = plan_.durations[i];
    const double shown = first || (LastImage(i) && plan_.loops < 2) ? duration + T() : duration + 2 * T();
    AddInput(plan_.images[i], shown, closes && !ClosingInput(i));
    offset_ += duration;
    if (!(LastImage(i) && plan_.loops < 2) && !first) offset_ += T();
    if (closes && ClosingInput(i)) {
      AddInput(plan_.images[LastImage(i) ? 0 : i + 1], T(), true);
      offset_ += T();
    }
  }

  // The image that the chunk's last transition leads into, when there is one.
  bool ClosingInput(size_t i) const {
    if (T() <= 0) return false;
    if (!LastImage(i)) return true;
    return plan_.loops > 1 && i != 0;
  }

  void AddInput(const std::string& path, double seconds, bool lastOfChunk) {
    inputs_.push_back({path, seconds});
    inputsText_ += " -loop 1 -t " + Number(seconds) + " -i " + Quoted(path);
    if (T() > 0 && n_ >= 1) AddTransition(lastOfChunk);
    ++n_;
  }

  void AddTransition(bool lastOfChunk) {
    if (n_ == 1)
      filterText_ = "[0][1]";
    else
      filterText_ += " [f" + std::to_string(n_ - 2) + "][" + std::to_string(n_) + "]";
    filterText_ += "xfade=transition=" + Lower(TransitionName()) + ":duration=" + Number(T()) +
                   ":offset=" + Number(offset_) + "[f" + std::to_string(n_ - 1) + "]";
    if (!lastOfChunk) {
      filterText_ += ";";
      return;
    }
    const std::string script = plan_.workFolder + std::to_string(count) + "trans.txt";
    WriteWorkFile(script, filterText_);
    scriptPath_ = script;
    mapLabel_ = "[f" + std::to_string(n_ - 1) + "]";
  }

  std::string TransitionName() {
    if (!plan_.randomTransition) return plan_.transitionName;
    const auto& names = kVideoTransitionNames;
    const size_t index = static_cast<size_t>(std::trunc((double(names.size() - 1) + 0.99) * steps_.Random()));
    return names[std::min(index, names.size() - 1)];
  }

  // Without transitions every picture comes from one list with its time: ffmpeg opens each as it
  // comes to it, where an input a picture would hold them all open at once, and no command grows
  // with the pictures.
  bool MakeFromList() {
    std::string list;
    for (size_t i = 0; i < plan_.images.size(); ++i) {
      list += FrameListEntry(plan_.images[i], plan_.durations[i]);
      offset_ += plan_.durations[i];
    }
    // The list's last time counts only when a picture follows it.
    list += FrameListEntry(plan_.images.back(), 0);
    const std::string listPath = plan_.workFolder + "frames.txt";
    WriteWorkFile(listPath, list);
    FfmpegCommand command = Ffmpeg(plan_);
    // Converted to the video's pixel format before the repeats, so once a picture, not once a frame.
    command.Add(" -y -f concat -safe 0 -i ")
        .AddPath(listPath)
        .Add(std::string(" -vf format=yuv420p,fps=") + kFrameRate);
    return Encode(command, true);
  }

  bool Close(bool lastImage) {
    FfmpegCommand command = Ffmpeg(plan_);
    command.Add(" -y");
    for (const auto& [path, seconds] : inputs_) command.Add(" -loop 1 -t " + Number(seconds) + " -i ").AddPath(path);
    // A chunk of one picture has no transition to script.
    if (!scriptPath_.empty()) command.Add(kFilterScript).AddPath(scriptPath_).Add(" -map ").AddPath(mapLabel_);
    const bool ran = Encode(command, lastImage);
    inputs_.clear();
    inputsText_.clear();
    filterText_.clear();
    scriptPath_.clear();
    mapLabel_.clear();
    offset_ = 0;
    n_ = 0;
    return ran;
  }

  // The chunk's video: the output itself when it is the only chunk and plays once.
  bool Encode(FfmpegCommand& command, bool lastImage) {
    const bool single = lastImage && count == 0 && plan_.loops < 2;
    const std::string target = single ? VideoOutput() : plan_.workFolder + "sub" + std::to_string(count) + ".mp4";
    totalLength += offset_;
    ++count;
    command.Add(std::string(" -r ") + kFrameRate + kEncoding).AddPath(target);
    return steps_.Run(
        command, target,
        AppLanguage.GetString(single ? "PROGRESSVIDEO_CREATINGVIDEO" : "PROGRESSVIDEO_CREATINGPARTIALVIDEOS"),
        kilobytes_);
  }

 public:
  std::string VideoOutput() const { return WithSound(plan_) ? plan_.workFolder + "outputns.mp4" : plan_.output; }
  static bool WithSound(const VideoPlan& plan) {
    return plan.silentTrack || (!plan.audioFile.empty() && platform::IsReadableRegularFile(plan.audioFile));
  }

 private:
  const VideoPlan& plan_;
  VideoSteps& steps_;
  size_t fixedLength_ = 0;
  std::vector<std::pair<std::string, double>> inputs_;
  std::string inputsText_, filterText_, scriptPath_, mapLabel_;
  int n_ = 0;
  double offset_ = 0;
  double kilobytes_ = 0;
};

}  // namespace

std::string JoinListLine(const std::string& path) {
  std::string quoted;
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "file '" + quoted + "'\r\n";
}

// ffmpeg writes the video among the work files; it takes the chosen name only once whole, so a
// cancel, a failed step or the program's end leaves a file of that name as it was.
std::string StagedOutput(const VideoPlan& plan) {
  const std::string extension = modManageFiles::GetExtension(modManageFiles::GetFileName(plan.output));
  return plan.workFolder + "video" + (extension.empty() ? "" : "." + extension);
}

void BuildVideo(const VideoPlan& chosen, VideoSteps& steps) {
  if (chosen.images.empty() || chosen.durations.size() != chosen.images.size()) return;
  VideoPlan plan = chosen;
  plan.output = StagedOutput(chosen);
  Chunks chunks(plan, steps);
  if (!chunks.Make()) return;
  const std::string videoOutput = chunks.VideoOutput();
  const std::string fullLoop = plan.workFolder + "fulloop.mp4";
  double kilobytes = 0;
  if (chunks.count > 1 || plan.loops > 1) {
    std::string list;
    for (int pass = 0; pass < plan.loops; ++pass)
      for (int j = 0; j < chunks.count; ++j) list += JoinListLine(plan.workFolder + "sub" + std::to_string(j) + ".mp4");
    const std::string listPath = plan.workFolder + "concat.txt";
    WriteWorkFile(listPath, list);
    const std::string joined = plan.loops > 1 ? fullLoop : videoOutput;
    FfmpegCommand join = Ffmpeg(plan);
    join.Add(" -y -f concat -safe 0 -i ").AddPath(listPath).Add(" -c copy ").AddPath(joined);
    if (join.text.size() > kCommandLengthLimit) steps.ShowTooBig("Too big video");
    if (!steps.Run(join, joined, AppLanguage.GetString("PROGRESSVIDEO_JOININGVIDEOS"), kilobytes)) return;
  }
  if (plan.loops > 1) {
    const double end = plan.loops * chunks.totalLength - plan.transition - kFrameSeconds;
    const int32_t seconds = static_cast<int32_t>(modMainStart::RoundHalfToEven(std::max(0.0, end)));
    kilobytes = 0;
    FfmpegCommand trim = Ffmpeg(plan);
    trim.Add(" -y -ss 00:00:00 -to " + uptimeToDHMS(seconds) + " -i ").AddPath(fullLoop).Add(" -c copy ");
    trim.AddPath(videoOutput);
    if (trim.text.size() > kCommandLengthLimit) steps.ShowTooBig(AppLanguage.GetString("MSGBOXVIDEO_TOOBIGVIDEO"));
    if (!steps.Run(trim, videoOutput, AppLanguage.GetString("PROGRESSVIDEO_ADJUSTINGVIDEOS"), kilobytes)) return;
  }
  if (Chunks::WithSound(plan)) {
    kilobytes = 0;
    FfmpegCommand sound = Ffmpeg(plan);
    sound.Add(" -y -i ").AddPath(videoOutput);
    if (plan.silentTrack)
      sound.Add(" -f lavfi -i anullsrc=channel_layout=stereo:sample_rate=44100 -c:v copy -shortest ");
    else
      sound.Add(" -stream_loop -1 -i ").AddPath(plan.audioFile).Add(" -c:v copy -map 0:v -map 1:a -shortest ");
    sound.AddPath(plan.output);
    if (!steps.Run(sound, plan.output, AppLanguage.GetString("PROGRESSVIDEO_ADDINGAUDIO"), kilobytes)) return;
  }
  if (!steps.Place(plan.output, chosen.output)) return;
  // A program asked to end opens no player: the video is whole in its place all the same.
  if (plan.playWhenDone && !platform::EndRequested()) steps.Play(chosen.output);
  steps.Finish(AppLanguage.GetString("PROGRESSVIDEO_VIDEOCREATED"));
}

}  // namespace exports
