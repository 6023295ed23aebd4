// Writes one contact sheet per sliding effect, for a person to look at:
// transition_sheets <comic.cbz> <folder> writes <folder>/transition-<effect>.png.
// Pages 1 and 2 of the comic are turned in the real main window (on Qt's offscreen display, a view
// of about 640 x 480, speed 3): row 1 forward to page 2 and row 2 back to page 1 moving horizontally,
// rows 3 and 4 the same moving vertically; each row shows up to eight frames from the first to the
// last, left to right.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/qt/QtConvert.h"
#include "platform/surface/Colors.h"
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
bool TurnTo(slideshowtest::WatchedEffects& effects, int16_t page, uint32_t backColour, Row& frames) {
  effects.plays.clear();
  if (!viewer::ShowPage(page, {.a_bTransition = true}) || effects.plays.size() != 1) return false;
  slideshowtest::Replay(effects.plays.front(), backColour, [&](const tk::Bitmap32& frame) { frames.push_back(frame); });
  return !frames.empty();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: transition_sheets <comic.cbz> <folder>\n");
    return 2;
  }
  const std::string work = modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMTEMP", true);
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
  const uint32_t backColour = tk::PixelOfColor(main->pctImageVisible.BackColor());
  modMainStart::AppConfig.Slot(107) = "3";
  const struct {
    const char* code;
    const char* name;
  } sheets[] = {
      {"2", "total-rotation"}, {"3", "shift"},  {"4", "total-shift"}, {"5", "expansion"},       {"6", "push"},
      {"7", "replace"},        {"8", "appear"}, {"10", "replace-2"},  {"11", "replace-center"}, {"12", "checkerboard"}};
  bool written = true;
  for (const auto& sheet : sheets) {
    modMainStart::AppConfig.Slot(105) = sheet.code;
    std::vector<Row> rows;
    for (const char* axis : {"0", "1"}) {
      modMainStart::AppConfig.Slot(106) = axis;
      for (const int16_t page : {2, 1}) {
        Row frames;
        if (!TurnTo(effects, page, backColour, frames)) written = false;
        std::printf("%s, %s to page %d: %zu frames\n", sheet.name, axis[0] == '1' ? "vertical" : "horizontal", page,
                    frames.size());
        if (!frames.empty()) rows.push_back(Sampled(frames));
      }
    }
    const std::string path = std::string(argv[2]) + "/transition-" + sheet.name + ".png";
    written = !rows.empty() && WriteSheet(rows, path) && written;
  }
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return written ? 0 : 1;
}
