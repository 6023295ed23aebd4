// Writes one contact sheet per effect, for a person to look at:
// transition_sheets <comic.cbz> <folder> writes <folder>/transition-<effect>.png.
// Pages 1 and 2 of the comic are turned in the real main window (on Qt's offscreen display, a view
// of about 640 x 480, speed 3): row 1 forward to page 2 and row 2 back to page 1 moving horizontally,
// rows 3 and 4 the same moving vertically (the blends, which do not move, have the first two rows
// only); each row shows up to eight frames from the first to the last, left to right. The spread's
// turn goes from the pair at page 2 to the next pair and back, in double-page mode.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/qt/QtConvert.h"
#include "slideshow/WatchedEffects.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

namespace {

constexpr int kViewWidth = 640, kViewHeight = 480, kThumbWidth = 160, kGap = 4;
constexpr size_t kFramesShown = 8;
constexpr QRgb kGapColour = 0xFF808080;

using Row = std::vector<tk::Bitmap32>;

// Up to kFramesShown frames spread evenly from the first to the last.
Row Sampled(const Row& frames) {
  if (frames.size() <= kFramesShown) return frames;
  Row chosen;
  for (size_t i = 0; i < kFramesShown; ++i) chosen.push_back(frames[i * (frames.size() - 1) / (kFramesShown - 1)]);
  return chosen;
}

// The frames small, in rows.
bool WriteSheet(const std::vector<Row>& rows, const std::string& path) {
  const tk::Bitmap32& any = rows.front().front();
  const int thumbHeight = any.Height() * kThumbWidth / any.Width();
  QImage sheet(static_cast<int>(kFramesShown) * (kThumbWidth + kGap) + kGap,
               static_cast<int>(rows.size()) * (thumbHeight + kGap) + kGap, QImage::Format_RGB32);
  sheet.fill(kGapColour);
  QPainter painter(&sheet);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t f = 0; f < rows[r].size(); ++f) {
      const QRect place(kGap + static_cast<int>(f) * (kThumbWidth + kGap),
                        kGap + static_cast<int>(r) * (thumbHeight + kGap), kThumbWidth, thumbHeight);
      painter.drawImage(place, tk::qt::ToQImage(rows[r][f]));
    }
  painter.end();
  return sheet.save(QString::fromStdString(path), "PNG");
}

// One page turn with the effect in force, its frames drawn again one by one.
bool TurnTo(slideshowtest::WatchedEffects& effects, int16_t page, Row& frames) {
  effects.plays.clear();
  if (!viewer::ShowPage(page, {.a_bTransition = true}) || effects.plays.size() != 1) return false;
  slideshowtest::Replay(effects.plays.front(), [&](const tk::Bitmap32& frame) { frames.push_back(frame); });
  return !frames.empty();
}

// The sheet of one effect: a row per turn to each page, moving horizontally and, when asked,
// vertically.
bool WriteTurns(slideshowtest::WatchedEffects& effects, const char* name, std::array<int16_t, 2> pages, bool bothAxes,
                const std::string& folder) {
  bool turned = true;
  std::vector<Row> rows;
  for (const char* axis : {"0", "1"}) {
    if (axis[0] == '1' && !bothAxes) break;
    modMainStart::AppConfig.Slot(106) = axis;
    for (const int16_t page : pages) {
      Row frames;
      if (!TurnTo(effects, page, frames)) turned = false;
      std::printf("%s, %s to page %d: %zu frames\n", name, axis[0] == '1' ? "vertical" : "horizontal", page,
                  frames.size());
      if (!frames.empty()) rows.push_back(Sampled(frames));
    }
  }
  return !rows.empty() && WriteSheet(rows, folder + "/transition-" + name + ".png") && turned;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: transition_sheets <comic.cbz> <folder>\n");
    return 2;
  }
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], kViewWidth, kViewHeight);
  if (main == nullptr || modMainStart::FileList().ListCount() < 2 || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "transition_sheets: %s gave fewer than two pages\n", argv[1]);
    return 1;
  }
  slideshowtest::WatchedEffects effects;
  viewer::ScopedTransitionEffects installed(effects);
  // Nothing waits between frames: they are drawn again afterwards.
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  modMainStart::AppConfig.Slot(107) = "3";
  const struct {
    const char* code;
    const char* name;
    bool bothAxes;  // the blends do not move along an axis
  } sheets[] = {{"1", "turning-pages", true},   {"2", "total-rotation", true}, {"3", "shift", true},
                {"4", "total-shift", true},     {"5", "expansion", true},      {"6", "push", true},
                {"7", "replace", true},         {"8", "appear", true},         {"10", "replace-2", true},
                {"11", "replace-center", true}, {"12", "checkerboard", true},  {"13", "unroll", true},
                {"14", "fade", false},          {"15", "dip-to-black", false}, {"16", "dip-to-white", false},
                {"17", "pixelate", false},      {"18", "roulette", false}};
  bool written = true;
  for (const auto& sheet : sheets) {
    modMainStart::AppConfig.Slot(105) = sheet.code;
    written = WriteTurns(effects, sheet.name, {2, 1}, sheet.bothAxes, argv[2]) && written;
  }
  // The spread's turn: from the pair at page 2 to the next pair and back, in double-page mode.
  modMainStart::AppConfig.Slot(105) = "1";
  modMainStart::AppConfig.Slot(74) = "1";
  main->menuDoublePage.SetChecked(true);
  const bool paired = viewer::ShowPage(2, {.a_bNoLookBehind = true}) && modMainStart::CurrentPage[1] != -1;
  const int16_t next = static_cast<int16_t>(modMainStart::CurrentPage[1] + 1);
  if (!paired || !WriteTurns(effects, "turning-pages-double", {next, 2}, true, argv[2]) ||
      effects.plays.front().routine != viewer::TransitionRoutine::TurningPagesDouble) {
    std::fprintf(stderr, "transition_sheets: no turn between two spreads\n");
    written = false;
  }
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return written ? 0 : 1;
}
