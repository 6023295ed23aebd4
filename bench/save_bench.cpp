// Saving a page and turning it: SaveImageToFile as JPEG (quality 95), PNG and WebP (quality 90)
// of a 24-megapixel page (6000 x 4000, made at start) with the atomic write, and RotateImage's
// quarter turn, beside vips jpegsave, pngsave, webpsave and rot d90 run on one thread
// (VIPS_CONCURRENCY=1) from a vips file of the same page. vips copy of that file is timed too: a
// vips figure net of it is the peer's conversion and write alone.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchPages.h"
#include "core/modMainStartState.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

// Handed to posix_spawnp in RunVips, so the child sees the VIPS_CONCURRENCY set there.
extern char** environ;

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000;

// The process id keeps two runs at once from sharing files: process 1234 gets
// "/tmp/pelmorad-save-1234-page.png" for "page.png". An empty TMPDIR counts as unset.
std::string TempPath(const std::string& name) {
  const char* temp = std::getenv("TMPDIR");
  return std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/pelmorad-save-" + std::to_string(getpid()) +
         "-" + name;
}

// A photograph-like page: colour ramps, blocks and grain.
const tk::Bitmap32& Page() {
  // Built on the first call and shared from then on, so every benchmark here works on the same
  // pixels.
  static const tk::Bitmap32 page = [] {
    tk::Bitmap32 made;
    made.Allocate(kPageWidth, kPageHeight);
    // The seed is fixed, so each run makes the same page and compressed sizes and times stay
    // comparable.
    uint32_t seed = 11;
    for (int y = 0; y < kPageHeight; ++y) {
      uint32_t* row = made.Row(y);
      for (int x = 0; x < kPageWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The top three bits give 0 to 7, so the grain runs from -4 to 3.
        const int grain = static_cast<int>(seed >> 29) - 4;
        // Red climbs from 50 at the left edge to 219 at x = 5999 (170 * 5999 / 6000 is 169 in
        // whole numbers), before the grain.
        const int r = std::clamp(50 + 170 * x / kPageWidth + grain, 0, 255);
        const int g = std::clamp(210 - 140 * y / kPageHeight + grain, 0, 255);
        // Blocks of 250 x 180 pixels alternate between 70 and 170, which gives the encoders hard
        // edges beside the smooth ramps.
        const int b = std::clamp(70 + ((x / 250 + y / 180) % 2) * 100 + grain, 0, 255);
        row[x] = static_cast<uint32_t>(r << 16 | g << 8 | b);
      }
    }
    return made;
  }();
  return page;
}

// Deletes the listed files in its destructor. The one instance is the static in Leftovers, so they
// go when the program exits normally.
struct Removed {
  std::vector<std::string> paths;
  ~Removed() {
    for (const std::string& path : paths) std::remove(path.c_str());
  }
};
Removed& Leftovers() {
  static Removed removed;
  return removed;
}

// The page as a vips file, made once through a PNG.
const std::string& VipsPage() {
  static const std::string path = [] {
    const std::string png = TempPath("page.png"), vips = TempPath("page.v");
    Leftovers().paths.insert(Leftovers().paths.end(), {png, vips});
    // This QImage only wraps the page's memory, which is sound because Page() is static. The
    // conversion to RGB888 drops the unused fourth byte, so vips gets a three-channel picture.
    const QImage image(reinterpret_cast<const uchar*>(Page().Data()), kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(png), "PNG", 90);
    std::system(("vips copy '" + png + "' '" + vips + "'").c_str());
    return vips;
  }();
  return path;
}

template <class Round>
void RunRounds(benchmark::State& state, Round round) {
  benchpages::RunRounds(state, kPageWidth, kPageHeight, round);
}

// The picture is set only while the box is empty, so the save and rotate benchmarks share one copy
// of the page.
tk::PictureBox& PageBox() {
  tk::PictureBox& box = tk::FormOf<frmResources>().PictureExtraerMejora;
  if (!box.Picture()) box.SetPicture(tk::MakePicture(Page()));
  return box;
}

// The quality travels through settings slot 92, not as an argument. The value is a setting, not a
// percentage: "1" goes with JPEG at 95, "0" with WebP at 90.
void SaveAs(benchmark::State& state, const char* extension, const char* qualitySetting) {
  modMainStart::AppConfig.Slot(92) = qualitySetting;
  const std::string path = TempPath(std::string("ours.") + extension);
  Leftovers().paths.push_back(path);
  tk::PictureBox& box = PageBox();
  RunRounds(state, [&] {
    if (modSaveGDIProperties::SaveImageToFile(box, path, "", false) != modSaveGDIProperties::kSaved)
      state.SkipWithError("not saved");
  });
}

void BM_SaveJpeg95(benchmark::State& state) {
  SaveAs(state, "jpg", "1");
}
void BM_SavePng(benchmark::State& state) {
  SaveAs(state, "png", "0");
}
void BM_SaveWebp90(benchmark::State& state) {
  SaveAs(state, "webp", "0");
}
BENCHMARK(BM_SaveJpeg95)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveWebp90)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateQuarter(benchmark::State& state) {
  if (platform::Tintrel().IsMissing()) benchmark::AddCustomContext("tintrel", "missing: the own loop turns");
  tk::PictureBox& source = PageBox();
  tk::PictureBox& target = tk::FormOf<frmResources>().PictureRotar2;
  RunRounds(state, [&] {
    if (!modVisualFunctions::RunRotateImage(source, target, TINTREL_ROTATE_QUARTER_CLOCKWISE, false, true))
      state.SkipWithError("not turned");
    // Empties the target within the round, so the next turn does not start with the last result in
    // place.
    target.SetPicture(nullptr);
  });
}
BENCHMARK(BM_RotateQuarter)->Unit(benchmark::kMillisecond)->UseRealTime();

// One vips command on one thread; false when it failed.
bool RunVips(std::vector<std::string> arguments) {
  // Inserted before the pointers are taken below, since an insertion moves the strings and would
  // leave those pointers dangling.
  arguments.insert(arguments.begin(), "vips");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  setenv("VIPS_CONCURRENCY", "1", 1);
  pid_t pid = 0;
  // posix_spawnp returns an error number rather than -1, so anything but 0 means no child was
  // started.
  if (posix_spawnp(&pid, "vips", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // A child ended by a signal has no exit code, so WIFEXITED is tested before WEXITSTATUS.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Builds command, input, output, options in that order, as in "vips jpegsave page.v peer.jpg --Q
// 95". For rot, the angle d90 is the operand after the output.
void Vips(benchmark::State& state, const std::vector<std::string>& before, const std::string& output,
          const std::vector<std::string>& after) {
  const std::string path = TempPath(output);
  Leftovers().paths.push_back(path);
  std::vector<std::string> arguments = before;
  // The first call makes the vips file, which happens here, ahead of the rounds, and so stays out
  // of the measured time.
  arguments.push_back(VipsPage());
  arguments.push_back(path);
  arguments.insert(arguments.end(), after.begin(), after.end());
  RunRounds(state, [&] {
    if (!RunVips(arguments)) state.SkipWithError("vips failed");
  });
}

// Each vips round also pays for starting a process and reading the page file. This one pays the
// same, so subtracting it removes both from the other figures.
void BM_VipsCopy(benchmark::State& state) {
  Vips(state, {"copy"}, "peer-copy.v", {});
}
void BM_VipsJpegsave95(benchmark::State& state) {
  Vips(state, {"jpegsave"}, "peer.jpg", {"--Q", "95"});
}
void BM_VipsPngsave(benchmark::State& state) {
  Vips(state, {"pngsave"}, "peer.png", {});
}
void BM_VipsWebpsave90(benchmark::State& state) {
  Vips(state, {"webpsave"}, "peer.webp", {"--Q", "90"});
}
void BM_VipsRotD90(benchmark::State& state) {
  Vips(state, {"rot"}, "peer-rot.v", {"d90"});
}
// Wall time matters most for these: the work is done in a child process, whose processor time does
// not show in this process's own.
BENCHMARK(BM_VipsCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsJpegsave95)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsPngsave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsWebpsave90)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsRotD90)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
