/*
 * Runs one ffmpeg command and decides whether its step succeeded. The command is built as an
 * argument list beside a readable text; RunFFmpeg starts it and polls it, with Watch checking at
 * each pass whether the output appears and grows. The host supplies the clock, the pauses, the
 * captions and the cancel flag, which Watch also sets itself when a frame folder is full. After
 * the loop the kills, the exit status and the output together give the verdict. Success adds to
 * the running total, while failure deletes the output and leaves the total alone.
 */
#include "exports/modVideoRunner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/DirScan.h"
#include "platform/Files.h"
#include "platform/ProcessRunner.h"
#include "platform/win32/LocaleInfo.h"

namespace exports {

namespace {

// Kilobytes are decimal here: a file of 1,500,000 bytes is shown as 1500 kB.
constexpr double kBytesPerKilobyte = 1000;
constexpr size_t kKeptOutputBytes = 64 * 1024;
constexpr int kShownOutputLines = 30;

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int64_t Rounded(double value) {
  return static_cast<int64_t>(modMainStart::RoundHalfToEven(value));
}

// A missing path and anything but a regular file both count as 0 bytes.
double FileLength(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<double>(st.st_size) : 0;
}

// The unit depends on the mode, a number of files for a folder and bytes for a file, so sizes
// compare only within one mode.
double SizeOf(const std::string& watched, bool folderMode) {
  return folderMode ? GetNumFilesInfolder(watched) : FileLength(watched);
}

// Walks back one line end per line. For "a\nb\nc\n" and a count of 2, the start moves from the
// closing line end to the one before c, then to the one before b, and "b\nc\n" is returned. Output
// with fewer lines comes back from its beginning.
std::string LastLines(const std::string& output, int count) {
  size_t from = output.size();
  // A last line end closes the last line rather than starting an empty one.
  if (from > 0 && output[from - 1] == '\n') --from;
  for (int lines = 0; lines < count && from > 0; ++lines) {
    const size_t end = output.rfind('\n', from - 1);
    from = end == std::string::npos ? 0 : end;
  }
  return output.substr(from < output.size() && output[from] == '\n' ? from + 1 : from);
}

// Holds what has to survive from one pass to the next. It keeps references to the path, host and
// limits, so these must outlive it.
class Watch {
 public:
  Watch(const std::string& watched, bool folderMode, RunnerHost& host, const RunnerLimits& limits)
      : watched_(watched), folderMode_(folderMode), host_(host), limits_(limits) {}

  // Rounded down to whole seconds, so a measured difference can be off by almost a second from the
  // real time.
  int64_t Now() const { return static_cast<int64_t>(std::floor(host_.Seconds())); }

  // One polling pass but its status read and pause: the kill, or the growth and output checks.
  void Check(platform::RunningProcess& child, int64_t start) {
    platform::CancelFlag& cancelled = host_.CancelFlag();
    // Once a reason to stop exists, each later pass kills again and does nothing else, until the
    // program is gone or RunFFmpeg reaches maxKills.
    if (cancelled || stalled || noOutput) {
      child.Kill();
      ++kills;
      return;
    }
    const int64_t now = Now();
    if (!modManageFiles::PathExists(watched_)) {
      // The comparison is strict: with the default of 90, the flag is set at 91 whole seconds. The
      // kill follows on the next pass.
      if (now - start > limits_.noOutputSeconds) noOutput = true;
      return;
    }
    // The first sight of the output only starts the growth clock. The size is taken as 0, so an
    // output still empty at the first comparison counts as stalled. A frame folder that already
    // exists starts the clock on the first pass.
    if (!growthSeen_) {
      growthSeen_ = true;
      growthTime_ = now;
      sizeAtGrowth_ = 0;
      return;
    }
    // Sizes are compared only after more than growthSeconds, so slow writing between passes is not
    // mistaken for a stall.
    if (now - growthTime_ <= limits_.growthSeconds) return;
    const double size = SizeOf(watched_, folderMode_);
    if (folderMode_ && size >= limits_.maxFiles) {
      // Borrows the cancel flag to have the next pass stop the program; limitReached later tells
      // RunFFmpeg that this was no cancel by the user.
      cancelled = true;
      limitReached = true;
    }
    if (size != sizeAtGrowth_) {
      growthTime_ = now;
      sizeAtGrowth_ = size;
    } else {
      stalled = true;
    }
  }

  bool stalled = false, noOutput = false, limitReached = false;
  int kills = 0;

 private:
  const std::string& watched_;
  bool folderMode_;
  RunnerHost& host_;
  const RunnerLimits& limits_;
  bool growthSeen_ = false;
  int64_t growthTime_ = 0;
  double sizeAtGrowth_ = 0;
};

// The bytes of a concat list's files ("file '<path>'" lines, a quote written '\'').
uint64_t ListedBytes(const std::string& listPath) {
  std::string list;
  // A list that cannot be read adds no bytes, which affects only the budget worked out from them.
  if (platform::ReadWholeFile(listPath, list) != platform::ReadStatus::Ok) return 0;
  uint64_t bytes = 0;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("file '", 0) != 0 || line.back() != '\'') continue;
    // Drops the six characters before the path and the closing quote: "file 'a.png'" has 12
    // characters, and 5 are taken from position 6.
    std::string path = line.substr(6, line.size() - 7);
    // Each four-character escape becomes one quote, and the search goes on behind it so the
    // restored quote is not read as part of another escape.
    for (size_t at = path.find("'\\''"); at != std::string::npos; at = path.find("'\\''", at + 1)) {
      path.replace(at, 4, "'");
    }
    bytes += platform::InputBytes(path);
  }
  return bytes;
}

// The limits of the command, from what it reads: its inputs and their bytes, a concat list's
// files counted for the list.
platform::ProgramLimits LimitsOf(const FfmpegCommand& command, bool folderMode) {
  uint64_t bytes = 0;
  int inputs = 0;
  bool concat = false;
  const std::vector<std::string>& arguments = command.arguments;
  // Starts behind the program's name and stops before the last argument, because an option there
  // would have no value to read.
  for (size_t i = 1; i + 1 < arguments.size(); ++i) {
    // A format option applies to the input that follows it, so the mark is kept until the next
    // "-i" and cleared once that input is counted.
    if (arguments[i] == "-f") concat = arguments[i + 1] == "concat";
    if (arguments[i] != "-i") continue;
    bytes += concat ? ListedBytes(arguments[i + 1]) : platform::InputBytes(arguments[i + 1]);
    concat = false;
    ++inputs;
  }
  return platform::LimitsFor(
      folderMode ? platform::BoundedProgram::FfmpegFrames : platform::BoundedProgram::FfmpegVideo, bytes, inputs);
}

std::string ProgressCaption(const std::string& watched, bool folderMode, const std::string& step, double accumulated,
                            int32_t expected) {
  if (folderMode) return RunningFilesCaption(step, GetNumFilesInfolder(watched) + accumulated, expected);
  return RunningKilobytesCaption(step, FileLength(watched) / kBytesPerKilobyte + accumulated);
}

std::string WholeNumber(double value) {
  return std::to_string(Rounded(value));
}

}  // namespace

// The text takes the piece as it is, and the arguments get its words: " -y  -i " adds "-y" and
// "-i". Quotes have no meaning here, so a path with a blank must go through AddPath.
FfmpegCommand& FfmpegCommand::Add(const std::string& piece) {
  text += piece;
  size_t at = 0;
  while (at < piece.size()) {
    const size_t start = piece.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    // Without a further blank, find gives npos, and the minimum turns that into the end of the
    // piece.
    const size_t end = std::min(piece.find(' ', start), piece.size());
    arguments.push_back(piece.substr(start, end - start));
    at = end;
  }
  return *this;
}

// No blank is added around the quotes; the neighbouring pieces have to bring their own to keep the
// text readable.
FfmpegCommand& FfmpegCommand::AddPath(const std::string& path) {
  text += "\"" + path + "\"";
  arguments.push_back(path);
  return *this;
}

std::string RunningKilobytesCaption(const std::string& step, double kilobytes) {
  return step + " (" + platform::FormatGroupedNumber(Rounded(kilobytes)) + " kB)";
}

std::string FinishedKilobytesCaption(const std::string& step, double kilobytes) {
  // "#,###,###" shows no digit for nothing.
  const int64_t rounded = Rounded(kilobytes);
  return step + " (" + (rounded == 0 ? std::string() : platform::FormatGroupedNumber(rounded)) + " kB)";
}

std::string RunningFilesCaption(const std::string& step, double files, int32_t expectedFiles) {
  std::string share;
  // 50 files of 200 expected give " 25%". The share is capped at 100 for when more files come than
  // expected, and an expected number of 0 or less leaves it out and avoids the division.
  if (expectedFiles > 0) share = " " + WholeNumber(std::min(100.0, (files * 100.0) / expectedFiles)) + "%";
  return step + " (" + WholeNumber(files) + " " + AppLanguage.GetString("PROGRESSVIDEO_FILES") + share + ")";
}

bool RunFFmpeg(const FfmpegCommand& command, const std::string& watched, RunnerHost& host, const std::string& step,
               double& accumulated, bool folderMode, int32_t expectedFiles, const RunnerLimits& limits) {
  // An old output file would pass for this run's result, so it goes first. A frame folder stays,
  // and its files are counted as the initial size.
  if (!folderMode) modManageFiles::DeleteFileIfExists(watched);
  const double initial = modManageFiles::PathExists(watched) ? SizeOf(watched, folderMode) : 0;
  Watch watch(watched, folderMode, host, limits);
  const int64_t start = watch.Now();
  platform::ProcessRequest request;
  // An empty command starts no program; the checks after the loop then judge it as having ended at
  // once without output.
  if (!command.arguments.empty()) {
    request.program = command.arguments.front();
    request.arguments.assign(command.arguments.begin() + 1, command.arguments.end());
  }
  request.output = platform::OutputMode::Capture;
  request.maxCapturedBytes = kKeptOutputBytes;
  // With limited room the latest output is the part worth keeping, since the failure message shows
  // the last lines.
  request.keepLatestOutput = true;
  request.limits = LimitsOf(command, folderMode);
  request.outputFolder = folderMode ? watched : modManageFiles::GetFolderPart(watched);
  const std::unique_ptr<platform::RunningProcess> child =
      command.arguments.empty() ? nullptr : platform::CurrentProcessRunner().Start(request);
  if (child) {
    bool running = true;
    do {
      watch.Check(*child, start);
      // Read after the check, so a program that has just ended still gets its pause and a last
      // progress caption before the loop stops.
      running = child->IsRunning();
      // Every pass pauses with the windows answering, also before the output appears.
      host.Wait(limits.pauseSeconds);
      if (modManageFiles::PathExists(watched))
        host.ShowProgress(ProgressCaption(watched, folderMode, step, accumulated, expectedFiles));
    } while (running && watch.kills < limits.maxKills);
  }
  const int64_t end = watch.Now();

  // Copied once for the verdict. A set flag means failure unless Watch set it for a full folder,
  // in which case the files made so far are the result.
  const bool cancelled = host.CancelFlag();
  // Past its time or its budget the step failed, whatever it wrote.
  bool succeeded =
      !(watch.noOutput || watch.stalled || (cancelled && !watch.limitReached) || (child && child->PastLimits()));
  if (succeeded) {
    const double final = modManageFiles::PathExists(watched) ? SizeOf(watched, folderMode) : 0;
    // Both conditions are needed: a step that ran for some time without changing the size is not
    // caught here, nor is a fast one that wrote something. A folder holding 120 files before and
    // after a one-second run fails.
    const bool quickWithoutOutput = (final == initial || final == 0) && end - start < limits.quickSeconds;
    // An error status or a kill not ours (a crash, someone else's signal) leaves its output unfinished.
    const bool endedBadly = child && watch.kills == 0 && !child->Succeeded();
    if (quickWithoutOutput || endedBadly) {
      std::string output;
      if (child) {
        child->IsRunning();  // reads what it wrote last
        output = child->Output();
      }
      host.ShowFailure("ffmpeg stopped:\n" + command.text + "\n\n" + LastLines(output, kShownOutputLines));
      succeeded = false;
    }
  }
  // Catches a step that passed the other checks but left no output; the caption reports it without
  // a message box.
  if (!modManageFiles::PathExists(watched)) succeeded = false;

  if (succeeded && folderMode) {
    // In folder mode the whole folder is counted, including files that were there before the step.
    accumulated += GetNumFilesInfolder(watched);
    const std::string files = AppLanguage.GetString("PROGRESSVIDEO_FILES");
    if (watch.limitReached)
      host.ShowProgress(step + " (" + std::to_string(limits.maxFiles) + " " + files + ")" +
                        AppLanguage.GetString("PROGRESSVIDEO_FILESMAXREACHED"));
    else
      host.ShowProgress(step + " (" + WholeNumber(accumulated) + " " + files + ")");
  } else if (succeeded) {
    accumulated += FileLength(watched) / kBytesPerKilobyte;
    host.ShowProgress(FinishedKilobytesCaption(step, accumulated));
  } else {
    // Cancel and failure share this branch, and the flag picks the caption.
    host.ShowProgress(AppLanguage.GetString(host.CancelFlag() ? "PROGRESSVIDEO_ACTIONCANCELLED"
                                                              : "PROGRESSVIDEO_ERRORPROCESSINGVIDEO"));
    if (folderMode)
      modManageFiles::DeleteFolderTree(watched, false);
    else
      modManageFiles::DeleteFileIfExists(watched);
  }
  return succeeded;
}

// Hours are not carried into days and so may pass 24. For 3725 the parts are 5 seconds, 62 % 60 =
// 2 minutes and 1 hour, giving "01:02:05".
std::string uptimeToDHMS(int32_t inSeconds) {
  const int32_t seconds = inSeconds % 60;
  const int32_t minutes = (inSeconds / 60) % 60;
  const int32_t hours = inSeconds / 3600;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

int32_t GetNumFilesInfolder(const std::string& as_Path) {
  const size_t slash = as_Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : as_Path.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? as_Path : as_Path.substr(slash + 1);
  std::vector<platform::DirEntry> entries;
  if (!platform::ScanFolder(folder, entries)) return 0;
  const platform::WildcardPattern matches(pattern.empty() ? "*" : pattern);
  int32_t count = 0;
  for (const platform::DirEntry& entry : entries) {
    // A link counts when it leads to a file.
    const bool plain = entry.kind == platform::EntryKind::File || entry.kind == platform::EntryKind::LinkToFile;
    if (plain && entry.name.front() != '.' && matches.Matches(entry.name)) ++count;
  }
  return count;
}

}  // namespace exports
