// video-make: 100 generated pages (1500 x 2250 JPEG), 1 s each, made into a 1280 x 720 video by the
// video dialog's OK (frames rendered, then the ffmpeg steps), beside one plain ffmpeg command making
// the same video from the JPEG files, in one run: (a) without transitions, (b) with "Fade" of 0.5 s
// (the plain command with the same xfade chain over the 100 inputs). Prints the wall times, their
// ratios and the share of the frame rendering in the dialog's time.
//   build/bench/video-make [FOLDER [PAGES]]   (FOLDER: where pages and videos go, a temporary one
//   by default, "" for that too; PAGES: how many, 100 by default)
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchOpen.h"
#include "core/CReadWriteFile.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/codecs/Encoders.h"

namespace {

constexpr int kPageWidth = 1500, kPageHeight = 2250;
int pageCount = 100;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string PageName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page%03d.jpg", page);
  return name;
}

// A page of bands and gradients that changes from page to page, as a scan's content would.
bool WritePages(const std::string& folder) {
  tk::Bitmap32 page;
  if (!page.Allocate(kPageWidth, kPageHeight)) return false;
  for (int n = 1; n <= pageCount; ++n) {
    for (int y = 0; y < kPageHeight; ++y) {
      uint32_t* row = page.Row(y);
      for (int x = 0; x < kPageWidth; ++x)
        row[x] = (uint32_t((x + n * 13) & 0xFF) << 16) | (uint32_t((y / 3 + n * 7) & 0xFF) << 8) |
                 uint32_t(((x ^ y) + n) & 0xFF);
    }
    std::string bytes;
    codecs::EncodeOptions options;
    options.quality = 85;
    if (!codecs::Encode(page, codecs::EncodeFormat::Jpeg, options, bytes) ||
        !platform::WriteFileAtomic(folder + "/" + PageName(n), bytes))
      return false;
  }
  return true;
}

// The video step timed: its start splits the dialog's time into frames and ffmpeg.
struct TimedVideo : exports::VideoJobHooks {
  double started = 0;
  void BuildVideo(frmToVideo& dialog, const exports::VideoPlan& plan) override {
    started = Now();
    dialog.BuildVideo(plan);
  }
};

bool RunPlain(const std::string& ffmpeg, const std::vector<std::string>& arguments) {
  platform::ProcessRequest request;
  request.program = ffmpeg;
  request.arguments = arguments;
  return platform::RunProcess(request).Succeeded();
}

const char* kFit = "scale=1280:720:force_original_aspect_ratio=decrease,pad=1280:720:(ow-iw)/2:(oh-ih)/2";

// (a): the pictures as a 1-frame-per-second sequence, fitted and brought to 30 frames a second.
std::vector<std::string> PlainConcat(const std::string& folder, const std::string& output) {
  return {"-y",
          "-v",
          "error",
          "-framerate",
          "1",
          "-i",
          folder + "/page%03d.jpg",
          "-vf",
          std::string(kFit) + ",fps=30",
          "-pix_fmt",
          "yuv420p",
          "-c:v",
          "libx264",
          output};
}

// (b): each picture looped for its time, fitted, and the xfade chain over all of them.
std::vector<std::string> PlainFades(const std::string& folder, const std::string& output) {
  std::vector<std::string> arguments{"-y", "-v", "error"};
  std::string graph;
  for (int n = 1; n <= pageCount; ++n) {
    const double seconds = n == 1 || n == pageCount ? 1.5 : 2;
    arguments.insert(arguments.end(), {"-loop", "1", "-t", std::to_string(seconds), "-i", folder + "/" + PageName(n)});
    graph += "[" + std::to_string(n - 1) + "]" + kFit + ",fps=30,format=yuv420p[v" + std::to_string(n - 1) + "];";
  }
  std::string last = "v0";
  for (int n = 1; n < pageCount; ++n) {
    const std::string next = "x" + std::to_string(n);
    graph += "[" + last + "][v" + std::to_string(n) +
             "]xfade=transition=fade:duration=0.5:offset=" + std::to_string(n * 1.5 - 0.5) + "[" + next + "]" +
             (n + 1 < pageCount ? ";" : "");
    last = next;
  }
  const std::string script = folder + "/plain-fades.txt";
  CReadWriteFile file;
  file.b_SetPath(script, false, true);
  file.b_WriteContent(graph);
  arguments.insert(arguments.end(), {"-filter_complex_script", script, "-map", "[" + last + "]", "-pix_fmt", "yuv420p",
                                     "-c:v", "libx264", output});
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty()) {
    std::fprintf(stderr, "video-make: no ffmpeg on the PATH\n");
    return 77;
  }
  std::string folder = argc > 1 ? argv[1] : "";
  if (argc > 2) pageCount = std::max(2, std::atoi(argv[2]));
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/video_makeXXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  const std::string pages = folder + "/pages";
  std::filesystem::create_directories(pages);
  if (!WritePages(pages)) return 1;
  benchopen::ViewerRun run;
  if (!run.Open(pages, modMainStart::kLastPath)) return 1;
  TimedVideo timed;
  exports::ScopedVideoJobHooks useTimed{timed};
  ConfigStore& config = modMainStart::AppConfig;
  for (const auto& [slot, value] : std::initializer_list<std::pair<int, std::string>>{
           {331, ffmpeg}, {320, "1"}, {321, "1"}, {323, "0.5"}, {324, "0"}, {325, "0"}, {327, "0"}, {330, "0"}})
    config.Slot(slot) = value;
  modMainStart::VideoCreateMode = true;
  for (const bool fades : {false, true}) {
    const std::string ours = folder + (fades ? "/ours-fades.mp4" : "/ours.mp4");
    const std::string plain = folder + (fades ? "/plain-fades.mp4" : "/plain.mp4");
    config.Slot(322) = fades ? "1" : "0";
    config.Slot(329) = ours;
    frmToVideo& dialog = tk::FormOf<frmToVideo>();
    tk::Load(dialog);
    const double start = Now();
    dialog.cmdAceptar.SetValue(true);
    const double ended = Now();
    const std::string caption = dialog.lblProgreso.Caption();
    tk::Unload(dialog);
    const double plainStart = Now();
    const bool plainMade = RunPlain(ffmpeg, fades ? PlainFades(pages, plain) : PlainConcat(pages, plain));
    const double plainTime = Now() - plainStart;
    std::printf("%s: dialog %.1f s (frames %.1f s, %.0f %%; \"%s\"), plain ffmpeg %.1f s%s, ratio %.2f\n",
                fades ? "(b) fade 0.5 s" : "(a) no transitions", ended - start, timed.started - start,
                100 * (timed.started - start) / (ended - start), caption.c_str(), plainTime,
                plainMade ? "" : " (failed)", (ended - start) / plainTime);
  }
  if (temporary) std::filesystem::remove_all(folder);
  return 0;
}
