// One disk budget for an archive's work folders, on every road that writes its pages: a bomb of
// pages each within the page cap holds no more than the archive's budget on disk, whichever
// process writes it, while every page of it, and of a comic of uncompressed pictures packed tighter
// than the budget, is read. The page cap is scaled down through the run settings; the multiple of
// the archive is the program's own.
#include <unistd.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "ZipTestSupport.h"
#include "containers/ArchiveBudget.h"
#include "containers/DocumentReaders.h"
#include "containers/modExtractionWorker.h"
#include "containers/modMultiThreadingExtract.h"
#include "containers/modUn7Zip.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "platform/programs/DiskBudget.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/ListBox.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr uint64_t kPage = 1 << 20;
constexpr int kBombPages = 40;

// What the folders hold on disk, a file of two names once.
uint64_t FolderBytes(const std::string& folder, const std::string& other = "") {
  return platform::FolderBytes(other.empty() ? std::vector<std::string>{folder}
                                             : std::vector<std::string>{folder, other});
}

std::string PageName(int number) {
  return "p" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".jpg";
}

// The bomb's pages: p00.jpg a real one, then p01.jpg ... p40.jpg just under the page cap each.
Texts BombPages() {
  Texts pages;
  for (int i = 0; i <= kBombPages; ++i) pages.push_back(PageName(i));
  return pages;
}

const std::string kRealPage = "a real page, the only one";

std::string ZipBomb(const std::string& path) {
  ziptest::FakeArchive archive;
  archive.entries.push_back({PageName(0), ziptest::ToBytes(kRealPage), 8});
  const ziptest::Bytes zeros(kPage - 4096, 0);
  const ziptest::Bytes packed = ziptest::ZlibDeflate(zeros, 9);
  for (int i = 1; i <= kBombPages; ++i) archive.entries.push_back({PageName(i), zeros, 8, packed});
  EXPECT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  return path;
}

std::string RarBomb(const std::string& path) {
  // 250 repeats unpack to just under the page (4097 bytes each).
  const uint64_t repeats = 250;
  std::vector<rartest::Rar5Entry> entries = {{PageName(0), kRealPage, kRealPage.size(), rartest::Crc(kRealPage)}};
  // A side file stored as it is, so the budget holds a few pages, as the ZIP bomb's does.
  const std::string notes(32 << 10, 'n');
  entries.push_back({"notes.txt", notes, notes.size(), rartest::Crc(notes)});
  for (int i = 1; i <= kBombPages; ++i) {
    entries.push_back(
        {PageName(i), rartest::Rar5BombStream(repeats), rartest::BombBytes(repeats), rartest::BombCrc(repeats), 3});
  }
  EXPECT_TRUE(pmtest::WriteFile(path, rartest::Rar5WithEntries(entries)));
  return path;
}

// A page drawn in ink and kept uncompressed: a 24-bit BMP of six panels, `strokes` strokes in each
// and lines of lettering in black on white. Deflate makes it a few dozen times smaller, as real line
// art; without strokes (nor lettering), empty panels, LZMA a thousand times.
std::string LineArtPage(int width, int height, uint32_t seed, int strokes = 25) {
  std::vector<uint8_t> ink(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const auto dab = [&](int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < width && py < height) ink[static_cast<size_t>(py) * width + px] = 1;
      }
  };
  const auto line = [&](int x0, int y0, int x1, int y1, int radius) {
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) dab(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, radius);
  };
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const int panelWidth = (width - 60) / 2, panelHeight = (height - 80) / 3;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      const int left = 20 + column * (panelWidth + 20), top = 20 + row * (panelHeight + 20);
      const int right = left + panelWidth, bottom = top + panelHeight;
      line(left, top, right, top, 2), line(right, top, right, bottom, 2);
      line(right, bottom, left, bottom, 2), line(left, bottom, left, top, 2);
      for (int stroke = 0; stroke < strokes; ++stroke) {
        int x = pick(left, right), y = pick(top, bottom);
        for (int step = 0; step < 12; ++step) {
          const int nx = std::clamp(x + pick(-30, 30), left, right), ny = std::clamp(y + pick(-30, 30), top, bottom);
          line(x, y, nx, ny, 1);
          x = nx, y = ny;
        }
      }
      for (int letters = strokes > 0 ? pick(5, 40) : 0, at = 0; at < letters; ++at) {
        const int x = left + 20 + (at % 20) * 12, y = top + 20 + (at / 20) * 16;
        if (pick(0, 4) > 0) line(x, y, x + pick(2, 8), y + 9, 1);
      }
    }
  }
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
  std::string bmp = "BM";
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>(value >> (8 * i));
  };
  put(54 + imageBytes, 4), put(0, 4), put(54, 4);
  put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4), put(1, 2), put(24, 2);
  put(0, 4), put(imageBytes, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
      if (!ink[static_cast<size_t>(y) * width + x]) row.replace(static_cast<size_t>(x) * 3, 3, 3, '\xFF');
    }
    bmp += row;
  }
  return bmp;
}

struct Kind {
  const char* name;
  int16_t kind;
  std::function<std::string(const std::string& path)> make;
};

const Kind kBombs[] = {
    {"ZIP", containers::kZipKind, ZipBomb},
    {"RAR", containers::kRarKind, RarBomb},
};

class ArchiveBudgetTest : public archivetest::ArchiveTest {
 protected:
  ArchiveBudgetTest() { settings->maxEntryBytes = kPage; }

  // The budget of `archive` with the test's page.
  uint64_t Budget(const std::string& archive) {
    return platform::ArchiveBudgetBytes(BytesOnDisk(archive), settings->maxEntryBytes);
  }
  // The archive's size, or the blocks it holds when fewer (a sparse file).
  static uint64_t BytesOnDisk(const std::string& archive) {
    struct stat status {};
    EXPECT_EQ(stat(archive.c_str(), &status), 0) << archive;
    return std::min<uint64_t>(status.st_size, uint64_t(status.st_blocks) * 512);
  }
  // Opens `archive` as the viewer does, without a worker.
  void Open(const std::string& archive, int16_t kind) {
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = kind;
    modMainStart::TempFolder = pmtest::FreshFolder("run") + "/";
    std::string info, presentation;
    ASSERT_TRUE(containers::ArchiveReaderOfKind(kind).list(archive, holder.ListInputAux, false, false, false, info,
                                                           presentation));
    FinishSevenZipRun();
  }
  // Finds a page as the viewer does: its file, extracted when need be, held while the result lives.
  static modVisualFunctions::PageFile ReadPageFile(const std::string& archive, const std::string& page) {
    return modVisualFunctions::FindPageFile(page, archive, modVisualFunctions::ForOpenDocument({}).document, true);
  }
  // The size the page had, or nothing when it is not found.
  static std::optional<size_t> ReadPage(const std::string& archive, const std::string& page) {
    const modVisualFunctions::PageFile file = ReadPageFile(archive, page);
    if (!file.found) return std::nullopt;
    return file.bytes.size();
  }

  rartest::ScopedRunSettings settings;
};

// Room is made by removing pages whose removal frees it: a page still served under a second name
// stays, since its bytes stay too.
TEST(ArchiveRoom, APageServedByALinkIsNotRemovedForRoomItDoesNotFree) {
  const std::string ledger = pmtest::FreshFolder("ledger"), served = pmtest::FreshFolder("served");
  const std::string linked = ledger + "/a.jpg", plain = ledger + "/b.jpg";
  for (const std::string& page : {linked, plain}) ASSERT_TRUE(pmtest::WriteFile(page, std::string(4000, 'x')));
  fs::last_write_time(linked, fs::last_write_time(plain) - std::chrono::hours(1));
  fs::create_hard_link(linked, served + "/a.jpg");
  const std::string archive = ledger + ".cbz";
  containers::UseWorkFolder(archive, ledger, {served}, 10000, true);
  containers::ArchiveWrite write(archive, ledger);
  EXPECT_TRUE(write.Claim(4000));
  EXPECT_TRUE(fs::exists(linked));
  EXPECT_FALSE(fs::exists(plain));
  containers::ForgetWorkFolder(ledger);
}

TEST_F(ArchiveBudgetTest, TheWorkerWritesABombNoFurtherThanTheBudget) {
  for (const Kind& bomb : kBombs) {
    SCOPED_TRACE(bomb.name);
    const std::string archive = bomb.make(folder + "/" + bomb.name + "-bomb.cbz");
    const std::string work = pmtest::FreshFolder("PMTEMPCACHE_1_") + "/";
    modExtractionWorker::RunExtractionWorker({archive, work, 1}, [](int64_t) { return true; });
    EXPECT_LE(FolderBytes(work), Budget(archive));
    EXPECT_EQ(pmtest::ReadFile(work + PageName(0)), kRealPage);
    EXPECT_TRUE(fs::exists(work + PageName(1)));
    EXPECT_FALSE(fs::exists(work + PageName(kBombPages)));
  }
}

// Every page of a bomb is read, the budget holding on disk: the viewer's extraction of a page makes
// room by removing pages its worker wrote ahead, while the worker, a process of its own, stops where
// the budget ends. What the two hold at once is measured with each page still held.
TEST_F(ArchiveBudgetTest, TheViewerAndItsWorkerShareOneBudgetAndEveryPageIsRead) {
  namespace extract = modMultiThreadingExtract;
  extract::WorkerProgram = PELMORAD_BINARY;
  for (const Kind& bomb : kBombs) {
    SCOPED_TRACE(bomb.name);
    const std::string archive = bomb.make(folder + "/" + bomb.name + "-bomb.cbz");
    Open(archive, bomb.kind);
    extract::StartBackgroundExtraction(1, archive);
    tk::DoEvents();
    const std::string work = extract::PreExtractFolder;
    ASSERT_FALSE(work.empty());
    // The worker ends at the budget, well before the last page.
    ASSERT_TRUE(pmtest::WaitUntil([] {
      tk::DoEvents();
      const std::vector<int> ids = extract::KeptWorkerIds();
      return !ids.empty() && (ids.front() < 0 || kill(ids.front(), 0) != 0);
    }));
    EXPECT_FALSE(fs::exists(work + PageName(kBombPages)));
    EXPECT_LE(FolderBytes(work, modMainStart::TempFolder), Budget(archive));
    for (const std::string& page : BombPages()) {
      SCOPED_TRACE(page);
      const modVisualFunctions::PageFile file = ReadPageFile(archive, page);
      ASSERT_TRUE(file.found);
      EXPECT_LE(FolderBytes(work, modMainStart::TempFolder), Budget(archive));
    }
    // A page made room for is read again.
    EXPECT_EQ(ReadPageFile(archive, PageName(0)).bytes, kRealPage);
    extract::EndBackgroundExtraction();
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
  extract::WorkerProgram = "/proc/self/exe";
}

// Counts the claims in a work folder whenever a box is shown, then lets the host answer it.
class ClaimsAtBoxes : public tk::DialogService {
 public:
  ClaimsAtBoxes(tk::TestHost& host, std::string ledger) : host_(host), ledger_(std::move(ledger)) {
    tk::SetDialogService(this);
  }
  ~ClaimsAtBoxes() override { tk::SetDialogService(&host_); }
  ClaimsAtBoxes(const ClaimsAtBoxes&) = delete;
  ClaimsAtBoxes& operator=(const ClaimsAtBoxes&) = delete;

  // "prompt: N claims", one a box.
  Texts seen;

  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    seen.push_back(prompt + ": " + std::to_string(Claims(ledger_)) + " claims");
    return host_.MsgBox(prompt, buttons, title);
  }
  bool InputBox(const std::string& prompt, const std::string& title, std::string& text) override {
    return host_.InputBox(prompt, title, text);
  }
  tk::FileDialogResult OpenFile(const tk::FileDialogRequest& request) override { return host_.OpenFile(request); }
  tk::FileDialogResult SaveFile(const tk::FileDialogRequest& request) override { return host_.SaveFile(request); }
  tk::FolderDialogResult BrowseFolder(const tk::FolderDialogRequest& request) override {
    return host_.BrowseFolder(request);
  }
  tk::ColorDialogResult ChooseColor(const tk::ColorDialogRequest& request) override {
    return host_.ChooseColor(request);
  }
  tk::FontDialogResult ChooseFont(const tk::FontDialogRequest& request) override { return host_.ChooseFont(request); }

  static size_t Claims(const std::string& ledger) {
    size_t claims = 0;
    for (const auto& item : fs::directory_iterator(ledger)) claims += platform::IsClaimName(item.path().filename());
    return claims;
  }

 private:
  tk::TestHost& host_;
  std::string ledger_;
};

std::string OneZipPage(const std::string& path, const ziptest::FakeEntry& page) {
  ziptest::FakeArchive archive;
  archive.entries.push_back(page);
  EXPECT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  return path;
}

std::string OneRarPageOverTheCap(const std::string& path) {
  // 1 + 4097 * 1024 bytes, four times the test's page, declaring 40 GB.
  const uint64_t repeats = 1023;
  EXPECT_TRUE(pmtest::WriteFile(path, rartest::Rar5WithEntry(PageName(1), rartest::Rar5BombStream(repeats), 40ull << 30,
                                                             rartest::BombCrc(repeats), 3)));
  return path;
}

// The room a page's write claims goes with the write, however it failed: the failure told in a
// box that waits for the user holds none of the archive's budget meanwhile, nor after.
TEST_F(ArchiveBudgetTest, APageThatFailedHoldsNoClaimWhileItIsTold) {
  const std::string killed = folder + "/killed-helper";
  ASSERT_TRUE(pmtest::WriteFile(killed, "#!/bin/sh\nkill -KILL $$\n"));
  fs::permissions(killed, fs::perms::owner_all);
  ziptest::FakeEntry overCap{PageName(1), ziptest::ToBytes(kRealPage), 8};
  overCap.uncompressedSize = 300u << 20;
  ziptest::FakeEntry damaged{PageName(1), ziptest::ToBytes(kRealPage), 8};
  damaged.crc = 1234;
  struct Case {
    const char* name;
    int16_t kind;
    std::function<std::string(const std::string& path)> make;
    std::string helper;  // RAR's; "": the real one
    std::string box;
  };
  const Case cases[] = {
      {"a ZIP page past the cap", containers::kZipKind,
       [&](const std::string& path) { return OneZipPage(path, overCap); }, "", "p01.jpg: Error in decompressed size"},
      {"a damaged ZIP page", containers::kZipKind, [&](const std::string& path) { return OneZipPage(path, damaged); },
       "", "p01.jpg: CRC error"},
      {"a RAR page past the cap", containers::kRarKind, OneRarPageOverTheCap, "", "bomb.cbz:File header broken"},
      {"a RAR page whose helper was killed", containers::kRarKind, OneRarPageOverTheCap, killed,
       "bomb.cbz:File header broken"},
      {"a RAR page without its helper", containers::kRarKind, OneRarPageOverTheCap, "/nonexistent/rar-helper",
       "The archive reader /nonexistent/rar-helper is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = c.make(pmtest::FreshFolder("failed") + "/bomb.cbz");
    settings->helper.clear();
    Open(archive, c.kind);
    const std::string work = pmtest::FreshFolder("PMTEMPCACHE_1_");
    containers::UseWorkFolder(archive, work, {modMainStart::TempFolder}, 8 * kPage, true);
    settings->helper = c.helper;
    host.AnswerMsgBox(tk::vbOK);
    {
      ClaimsAtBoxes boxes(host, work);
      ReadPageFile(archive, PageName(1));
      EXPECT_EQ(boxes.seen, Texts{c.box + ": 0 claims"});
    }
    EXPECT_EQ(ClaimsAtBoxes::Claims(work), 0u);
    containers::ForgetWorkFolder(work);
  }
}

// A comic of uncompressed line art packed tighter than its budget as a solid 7z: the listing
// unpacks what the budget holds, and every later page is unpacked on demand with the pages after it,
// the pages read longest ago making room, the budget holding on disk; running out of it is no
// damage, so 7zz never runs and nothing is told.
TEST_F(ArchiveBudgetTest, A7zPackedTighterThanItsBudgetShowsEveryPageWithinIt) {
  settings->maxEntryBytes = 4 << 20;
  const std::string source = pmtest::FreshFolder("pages");
  uint64_t pageBytes = 0;
  for (int i = 1; i <= 10; ++i) {
    const std::string page = LineArtPage(600, 900, i, 0);
    pageBytes += page.size();
    ASSERT_TRUE(pmtest::WriteFile(source + "/c" + std::to_string(10 + i) + ".bmp", page));
  }
  const std::string archive = folder + "/tight.cb7";
  ASSERT_TRUE(rartest::RunIn(source, "7zz a -bd '" + archive + "' *.bmp"));
  ASSERT_GT(pageBytes, 2 * Budget(archive));
  const std::string ran = folder + "/7zz-ran", standIn = folder + "/7zz";
  std::ofstream(standIn) << "#!/bin/sh\n: > '" << ran << "'\nexit 2\n";
  fs::permissions(standIn, fs::perms::owner_all);
  modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = standIn;
  Open(archive, containers::k7ZipKind);
  const Texts pages = Items(holder.ListInputAux);
  ASSERT_EQ(pages.size(), 10u);
  // Forward, then back from the end: each page whole.
  Texts order = pages;
  order.insert(order.end(), pages.rbegin(), pages.rend());
  for (const std::string& page : order) {
    SCOPED_TRACE(page);
    const modVisualFunctions::PageFile file = ReadPageFile(archive, page);
    ASSERT_TRUE(file.found);
    EXPECT_EQ(file.bytes.substr(0, 2), "BM");
    EXPECT_EQ(file.bytes.size(), pageBytes / 10);
    EXPECT_LE(FolderBytes(modUn7Zip::Temp7ZipFolder, modMainStart::TempFolder), Budget(archive));
  }
  // Another writer holds the whole budget: a page not unpacked is not read now, and nothing is
  // said of the archive.
  const std::string held = modUn7Zip::Temp7ZipFolder + "pmclaim-" + std::to_string(getpid()) + "-999999";
  std::ofstream(held).close();
  fs::resize_file(held, Budget(archive));
  fs::remove(pages.back());
  EXPECT_FALSE(ReadPageFile(archive, pages.back()).found);
  fs::remove(held);
  EXPECT_FALSE(fs::exists(ran));
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// A comic the viewer pages through: `count` pages of uncompressed line art (`side` pixels square,
// empty panels) packed by 7zz, tighter than its budget, at `archive`; the pages' size.
uint64_t TightSevenZip(const std::string& archive, int count, int side) {
  const std::string source = pmtest::FreshFolder("pages");
  uint64_t pageBytes = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string page = LineArtPage(side, side, i, 0);
    pageBytes = page.size();
    EXPECT_TRUE(pmtest::WriteFile(source + "/c" + std::to_string(10 + i) + ".bmp", page));
  }
  EXPECT_TRUE(rartest::RunIn(source, "7zz a -bd '" + archive + "' *.bmp"));
  return pageBytes;
}

// The page the reader asks for (`asked`), or one read ahead, the way the reader goes.
modVisualFunctions::PageFile Asked(const std::string& archive, const std::string& page, bool asked,
                                   containers::ReadingWay way = containers::ReadingWay::Forward) {
  const containers::PageRequestScope request({.asked = asked, .way = way});
  return modVisualFunctions::FindPageFile(page, archive, modVisualFunctions::ForOpenDocument({}).document, asked);
}

// A bomb whose budget holds one page, not two: a page read ahead finds no room and is told so
// (it is still a page), while the page the reader asks for takes the room of the page shown
// before it, forwards and back, the budget holding on disk.
TEST_F(ArchiveBudgetTest, APageAskedForTakesTheRoomOfThePagesShownBefore) {
  struct Road {
    const char* name;
    const char* extension;
    const char* pack;
  };
  const Road roads[] = {{"7z", "cb7", "7zz a -bd '%s' *.jpg"}, {"tar.gz", "cbt", "tar -czf '%s' *.jpg"}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string source = pmtest::FreshFolder("pages");
    for (int i = 1; i <= 4; ++i) {
      std::ofstream(source + "/" + PageName(i)).close();
      fs::resize_file(source + "/" + PageName(i), kPage * 8 / 10);
    }
    const std::string archive = pmtest::FreshFolder("bomb") + "/bomb." + road.extension;
    std::string command(road.pack);
    command.replace(command.find("%s"), 2, archive);
    ASSERT_TRUE(rartest::RunIn(source, command));
    ASSERT_LT(Budget(archive), 2 * kPage * 8 / 10);
    Open(archive, containers::k7ZipKind);
    const Texts pages = Items(holder.ListInputAux);
    ASSERT_EQ(pages.size(), 4u);
    const auto within = [&] {
      return FolderBytes(modUn7Zip::Temp7ZipFolder, modMainStart::TempFolder) <= Budget(archive);
    };
    ASSERT_TRUE(Asked(archive, pages[0], true).found);
    const modVisualFunctions::PageFile ahead = Asked(archive, pages[1], false);
    EXPECT_FALSE(ahead.found);
    EXPECT_TRUE(ahead.noRoom);
    EXPECT_TRUE(fs::exists(pages[0]));
    for (const auto& [page, way] :
         {std::pair{1, containers::ReadingWay::Forward}, std::pair{3, containers::ReadingWay::Jump},
          std::pair{0, containers::ReadingWay::Backward}}) {
      SCOPED_TRACE(page);
      const modVisualFunctions::PageFile file = Asked(archive, pages[page], true, way);
      EXPECT_TRUE(file.found);
      EXPECT_EQ(file.bytes.size(), kPage * 8 / 10);
      EXPECT_TRUE(within());
    }
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// A tar of zeros kept sparse on disk, as a bomb may come: its apparent size is its pages', its blocks
// hold little more than their headers. The budget is the blocks', so the listing unpacks a part of
// it, and every page the reader asks for, one page-list click after another, keeps within it.
TEST_F(ArchiveBudgetTest, ASparseTarUnpacksNoMoreThanTheBlocksItHolds) {
  const std::string source = pmtest::FreshFolder("pages");
  for (int i = 1; i <= kBombPages; ++i) {
    std::ofstream(source + "/" + PageName(i)).close();
    fs::resize_file(source + "/" + PageName(i), kPage * 8 / 10);
  }
  const std::string archive = folder + "/sparse.cbt";
  ASSERT_TRUE(rartest::RunIn(source, "tar -cf pages.tar *.jpg && cp --sparse=always pages.tar '" + archive + "'"));
  ASSERT_LT(4 * BytesOnDisk(archive), fs::file_size(archive)) << "the file system keeps no file sparse";
  ASSERT_LT(Budget(archive), kBombPages * kPage * 8 / 10);
  Open(archive, containers::k7ZipKind);
  const Texts pages = Items(holder.ListInputAux);
  ASSERT_EQ(pages.size(), size_t{kBombPages});
  const auto within = [&] {
    return FolderBytes(modUn7Zip::Temp7ZipFolder, modMainStart::TempFolder) <= Budget(archive);
  };
  EXPECT_TRUE(within());
  for (size_t page : {size_t{0}, pages.size() - 1, pages.size() / 2, size_t{1}, pages.size() - 2}) {
    SCOPED_TRACE(page);
    const modVisualFunctions::PageFile file = Asked(archive, pages[page], true, containers::ReadingWay::Jump);
    EXPECT_TRUE(file.found);
    EXPECT_EQ(file.bytes.size(), kPage * 8 / 10);
    EXPECT_TRUE(within());
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// A GNU sparse tar of pages that are holes all through, as a bomb may come: one within the page cap
// is unpacked as the hole it is, taking no disk, and reads as its zeros; one past the cap (though
// within the budget) is still a page, refused when it is read with the words of every page too
// large, nothing of it written; the page after it is read.
TEST_F(ArchiveBudgetTest, APageAllHoleTakesNoDiskAndOnePastTheCapIsRefusedInWords) {
  const std::string source = pmtest::FreshFolder("pages");
  const std::pair<std::string, uint64_t> holes[] = {{PageName(1), kPage}, {PageName(2), 2 * kPage}};
  for (const auto& [name, size] : holes) {
    std::ofstream(source + "/" + name).close();
    fs::resize_file(source + "/" + name, size);
  }
  ASSERT_TRUE(pmtest::WriteFile(source + "/" + PageName(3), kRealPage));
  const std::string archive = folder + "/holes.cbt";
  ASSERT_TRUE(rartest::RunIn(source, "tar --format=gnu -S -cf '" + archive + "' p01.jpg p02.jpg p03.jpg"));
  ASSERT_GT(Budget(archive), 2 * kPage);
  Open(archive, containers::k7ZipKind);
  const Texts pages = Items(holder.ListInputAux);
  ASSERT_EQ(pages.size(), 3u);
  const auto heldOnDisk = [](const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_blocks) * 512 : 0;
  };
  const modVisualFunctions::PageFile within = Asked(archive, pages[0], true);
  ASSERT_TRUE(within.found);
  EXPECT_TRUE(within.bytes == std::string(kPage, '\0'));
  EXPECT_LT(heldOnDisk(pages[0]), kPage / 16);

  const modVisualFunctions::PageFile past = Asked(archive, pages[1], true);
  EXPECT_FALSE(past.found);
  EXPECT_TRUE(past.noRoom);
  const std::optional<containers::RoomRefusal> why = containers::LastRoomRefusal();
  ASSERT_TRUE(why);
  EXPECT_EQ(containers::RoomRefusalText(*why, PageName(2)),
            "p02.jpg is too large to unpack: it needs 2 MB, and holes.cbt may unpack no more than 1 MB at once.");
  EXPECT_FALSE(fs::exists(pages[1]));

  EXPECT_EQ(Asked(archive, pages[2], true).bytes, kRealPage);
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// A page brings the pages next to it the way the reader goes in the one pass through the solid
// archive: read backwards, those before it; after a jump, those on both sides. The next turns find
// them unpacked.
TEST_F(ArchiveBudgetTest, ARunUnpacksThePagesTheReaderComesToNext) {
  using Way = containers::ReadingWay;
  settings->maxEntryBytes = 2 << 20;
  const std::string archive = folder + "/tight.cb7";
  const uint64_t pageBytes = TightSevenZip(archive, 16, 250);
  ASSERT_GT(16 * pageBytes, Budget(archive));
  ASSERT_GT(Budget(archive) / 4, 2 * pageBytes);
  struct Case {
    const char* name;
    std::vector<std::pair<size_t, Way>> asked;  // the last brings the pages
    std::vector<size_t> brought;
  };
  const Case cases[] = {
      {"back from the last page", {{15, Way::Forward}, {14, Way::Backward}}, {13, 12}},
      {"a jump", {{12, Way::Jump}}, {11, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(archive, containers::k7ZipKind);
    const Texts pages = Items(holder.ListInputAux);
    ASSERT_EQ(pages.size(), 16u);
    for (size_t i = 0; i + 1 < c.asked.size(); ++i)
      ASSERT_TRUE(Asked(archive, pages[c.asked[i].first], true, c.asked[i].second).found);
    for (size_t page : c.brought) ASSERT_FALSE(fs::exists(pages[page])) << page;
    ASSERT_TRUE(Asked(archive, pages[c.asked.back().first], true, c.asked.back().second).found);
    FinishSevenZipRun();
    for (size_t page : c.brought) EXPECT_TRUE(fs::exists(pages[page])) << page;
    EXPECT_LE(FolderBytes(modUn7Zip::Temp7ZipFolder, modMainStart::TempFolder), Budget(archive));
  }
}

// A disk with less free than the floor writers keep: nothing is read ahead, but every page asked for
// is written while the small reserve stays free, on every road; without even that, the page is
// refused for the disk, and the words name the folder and what is free.
TEST_F(ArchiveBudgetTest, ANearlyFullDiskStillGivesEveryPageAskedFor) {
  const containers::KeptFree before = containers::CurrentKeptFree();
  const uint64_t free = fs::space(folder).available;
  containers::CurrentKeptFree().floorBytes = free + (uint64_t{1} << 40);
  const std::vector<std::pair<std::string, std::string>> pages = {{"a.jpg", "the first page"},
                                                                  {"b.jpg", "the second page"}};
  const auto zip = [&](const std::string& path) {
    ziptest::FakeArchive archive;
    for (const auto& [name, bytes] : pages) archive.entries.push_back({name, ziptest::ToBytes(bytes), 8});
    ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  };
  const auto packed = [&](const char* command) {
    return [&, command](const std::string& path) {
      const std::string source = pmtest::FreshFolder("pages");
      for (const auto& [name, bytes] : pages) ASSERT_TRUE(pmtest::WriteFile(source + "/" + name, bytes));
      ASSERT_TRUE(rartest::RunIn(source, std::string(command) + " '" + path + "' *.jpg"));
    };
  };
  struct Road {
    const char* name;
    const char* extension;
    int16_t kind;
    std::function<void(const std::string& path)> make;
  };
  const Road roads[] = {{"ZIP", "cbz", containers::kZipKind, zip},
                        {"7z", "cb7", containers::k7ZipKind, packed("7zz a -bd")},
                        {"tar", "cbt", containers::k7ZipKind, packed("tar -cf")}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string archive = pmtest::FreshFolder("comic") + "/comic." + road.extension;
    road.make(archive);
    Open(archive, road.kind);
    const Texts listed = Items(holder.ListInputAux);
    ASSERT_EQ(listed.size(), 2u);
    for (const std::string& page : listed) {
      const modVisualFunctions::PageFile ahead = Asked(archive, page, false);
      EXPECT_FALSE(ahead.found) << page;
      EXPECT_TRUE(ahead.noRoom) << page;
    }
    containers::CurrentKeptFree().askedReserveBytes = free + (uint64_t{1} << 40);
    const modVisualFunctions::PageFile refused = Asked(archive, listed[0], true);
    EXPECT_FALSE(refused.found);
    EXPECT_TRUE(refused.noRoom);
    const std::optional<containers::RoomRefusal> why = containers::LastRoomRefusal();
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->diskFull);
    const std::string text = containers::RoomRefusalText(*why, "a.jpg");
    EXPECT_NE(text.find("There is not enough free space in /"), std::string::npos) << text;
    EXPECT_NE(text.find(" to unpack a.jpg: "), std::string::npos) << text;
    containers::CurrentKeptFree().askedReserveBytes = before.askedReserveBytes;
    for (size_t page = 0; page < 2; ++page) EXPECT_EQ(Asked(archive, listed[page], true).bytes, pages[page].second);
  }
  containers::CurrentKeptFree() = before;
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// Ten pages of 1200 x 1800 (6.5 MB each) under a page cap of 16 MiB: the multiple of the
// archive, not the page, must hold them.
TEST_F(ArchiveBudgetTest, AComicOfUncompressedPagesOpensWholeOnEveryRoad) {
  settings->maxEntryBytes = 16 << 20;
  std::vector<std::pair<std::string, std::string>> pages;
  for (int i = 1; i <= 10; ++i) pages.emplace_back("c" + std::to_string(10 + i) + ".bmp", LineArtPage(1200, 1800, i));
  uint64_t pageBytes = 0;
  for (const auto& [name, bytes] : pages) pageBytes += bytes.size();
  const auto zip = [&](const std::string& path) {
    ziptest::FakeArchive archive;
    for (const auto& [name, bytes] : pages) archive.entries.push_back({name, ziptest::ToBytes(bytes), 8});
    EXPECT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  };
  const auto tarGz = [&](const std::string& path) {
    const std::string source = pmtest::FreshFolder("pages");
    for (const auto& [name, bytes] : pages) ASSERT_TRUE(pmtest::WriteFile(source + "/" + name, bytes));
    ASSERT_TRUE(rartest::RunIn(source, "tar -czf '" + path + "' *.bmp"));
  };
  // Each road gives the pages it could read, with their sizes.
  const auto viewer = [&](const std::string& archive, int16_t kind) {
    Open(archive, kind);
    std::vector<std::pair<std::string, size_t>> read;
    for (const std::string& page : Items(holder.ListInputAux)) {
      if (const std::optional<size_t> size = ReadPage(archive, page))
        read.emplace_back(fs::path(page).filename(), *size);
    }
    return read;
  };
  const auto worker = [&](const std::string& archive, int16_t) {
    const std::string work = pmtest::FreshFolder("PMTEMPCACHE_1_") + "/";
    modExtractionWorker::RunExtractionWorker({archive, work, 1}, [](int64_t) { return true; });
    std::vector<std::pair<std::string, size_t>> read;
    for (const auto& [name, bytes] : pages) {
      if (fs::exists(work + name)) read.emplace_back(name, fs::file_size(work + name));
    }
    return read;
  };
  struct Case {
    const char* name;
    const char* extension;
    std::function<void(const std::string& path)> make;
    int16_t kind;
    std::function<std::vector<std::pair<std::string, size_t>>(const std::string& archive, int16_t kind)> read;
  };
  const Case cases[] = {
      {"ZIP, read by the viewer", "cbz", zip, containers::kZipKind, viewer},
      {"ZIP, read by the worker", "cbz", zip, containers::kZipKind, worker},
      {"tar.gz, unpacked for the viewer", "cbt", tarGz, containers::k7ZipKind, viewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = pmtest::FreshFolder("comic") + "/comic." + c.extension;
    c.make(archive);
    // Small enough that a multiple of 16 would cut it short.
    EXPECT_GT(pageBytes, 16 * fs::file_size(archive));
    std::vector<std::pair<std::string, size_t>> expected;
    for (const auto& [name, bytes] : pages) expected.emplace_back(name, bytes.size());
    EXPECT_EQ(c.read(archive, c.kind), expected);
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

}  // namespace
