// video_runner: one ffmpeg encode of 60 seconds of video run through the video dialog's runner
// (RunFFmpeg: the output watched, a pause of 0.3 s between passes) beside the same argument list
// started and waited for directly, alternately, twice each. Prints the wall times, their ratio and
// the processor time this program spent while the runner waited (its own, not ffmpeg's).
//   build/bin/video_runner [FOLDER]   (FOLDER: where the videos go; a temporary one by default)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "exports/modVideoRunner.h"
#include "platform/Process.h"
#include "platform/programs/Programs.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double OwnProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The dialog's waits dispatch events; here there are none, so a wait sleeps.
struct BenchHost : exports::RunnerHost {
  platform::CancelFlag cancel;
  void ShowProgress(const std::string& /*caption*/) override {}
  platform::CancelFlag& CancelFlag() override { return cancel; }
  double Seconds() override { return Now(); }
  void Wait(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
  void ShowFailure(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

exports::FfmpegCommand Encode(const std::string& ffmpeg, const std::string& output) {
  exports::FfmpegCommand command;
  command.AddPath(ffmpeg).Add(" -y -v error -f lavfi -i testsrc=size=1280x720:rate=30 -t 60 -threads 2");
  command.Add(" -pix_fmt yuv420p -vcodec libx264 ").AddPath(output);
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty()) {
    std::fprintf(stderr, "video_runner: no ffmpeg on the PATH\n");
    return 77;
  }
  std::string folder = argc > 1 ? argv[1] : "";
  if (folder.empty()) {
    char pattern[] = "/tmp/video_runnerXXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  const exports::FfmpegCommand direct = Encode(ffmpeg, folder + "/direct.mp4");
  const exports::FfmpegCommand watched = Encode(ffmpeg, folder + "/watched.mp4");
  double directWall = 0, runnerWall = 0, runnerCpu = 0;
  for (int round = 0; round < 2; ++round) {
    platform::ProcessRequest request;
    request.program = direct.arguments.front();
    request.arguments.assign(direct.arguments.begin() + 1, direct.arguments.end());
    double start = Now();
    if (!platform::RunProcess(request).Succeeded()) return 1;
    directWall += Now() - start;

    BenchHost host;
    double kilobytes = 0;
    start = Now();
    const double cpu = OwnProcessorSeconds();
    if (!exports::RunFFmpeg(watched, folder + "/watched.mp4", host, "Creating video", kilobytes, false, 0)) return 1;
    runnerCpu += OwnProcessorSeconds() - cpu;
    runnerWall += Now() - start;
  }
  std::printf("direct   %.2f s (two runs)\nrunner   %.2f s (two runs)\nratio    %.3f\n", directWall, runnerWall,
              runnerWall / directWall);
  std::printf("runner's own processor time %.3f s = %.2f %% of one core while it waited\n", runnerCpu,
              100 * runnerCpu / runnerWall);
  if (argc <= 1) std::filesystem::remove_all(folder);
  return 0;
}
