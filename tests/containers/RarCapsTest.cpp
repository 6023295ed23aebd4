// A RAR page is bounded: an entry declaring more than the cap is refused before anything is
// unpacked, one holding more than it declared stops at the cap, and a helper stopped midway
// leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "RarFuzzTarget.h"
#include "containers/modUnRAR.h"
#include "core/modMainStart.h"
#include "platform/archivers/RarArchive.h"
#include "platform/toolkit/EventLoop.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace rartest {
namespace {

namespace fs = std::filesystem;
namespace rar = platform::rar;
using Texts = std::vector<std::string>;

Texts FilesIn(const std::string& folder) {
  Texts files;
  for (const auto& item : fs::directory_iterator(folder)) files.push_back(item.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Extracts the first entry of `path` to `target`: the code.
int ExtractFirst(const std::string& path, const std::string& target) {
  rar::RarArchive archive;
  if (const int code = archive.Open(path, rar::OpenMode::Extract); code != rar::kOk) return code;
  rar::Header header;
  if (const int code = archive.ReadHeader(header); code != rar::kOk) return code;
  return archive.Extract(target);
}

constexpr uint64_t kCap = 1 << 20;
// 1 + 4097 * 1024 bytes: four times the cap.
constexpr uint64_t kBombRepeats = 1023;

TEST(RarCaps, NoPageIsWrittenPastTheCapWhateverItDeclares) {
  ScopedRunSettings settings;
  settings->maxEntryBytes = kCap;
  const std::string stored(2 * kCap, 'B');
  struct Case {
    const char* name;
    std::string archive;
    int code;
    uint64_t written;  // 0: no page
  };
  const Case cases[] = {
      {"a packed page declaring all it unpacks, four times the cap",
       Rar5WithEntry("page01.jpg", Rar5BombStream(kBombRepeats), BombBytes(kBombRepeats), BombCrc(kBombRepeats), 3),
       rar::kBadData, 0},
      {"a packed page declaring 40 GB", Rar5WithEntry("page01.jpg", Rar5BombStream(kBombRepeats), 40ull << 30, 0, 3),
       rar::kBadData, 0},
      {"a stored page declaring half the cap and holding twice it",
       Rar5WithEntry("page01.jpg", stored, kCap / 2, Crc(stored)), rar::kBadData, 0},
      {"a packed page within the cap",
       Rar5WithEntry("page01.jpg", Rar5BombStream(100), BombBytes(100), BombCrc(100), 3), rar::kOk, BombBytes(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = pmtest::FreshFolder("caps");
    const std::string path = folder + "/bomb.cbr";
    std::ofstream(path, std::ios::binary) << c.archive;
    fs::create_directory(folder + "/out");
    EXPECT_EQ(ExtractFirst(path, folder + "/out/page01.jpg"), c.code);
    EXPECT_EQ(FilesIn(folder + "/out"), c.written ? Texts{"page01.jpg"} : Texts{});
    if (c.written) {
      EXPECT_EQ(fs::file_size(folder + "/out/page01.jpg"), c.written);
    }
  }
}

// The helper's own temporary file of the page goes when the helper is stopped at a limit (it is
// stuck), and the stop is told in words. Only the file it told it made goes: the user's names
// beside the page that begin like a temporary one stay, and so does one of that very shape that
// another copy's helper is writing.
TEST(RarCaps, AHelperStoppedMidPageLeavesNoTemporaryFileAndTakesNoOtherName) {
  const std::string folder = pmtest::FreshFolder("stopped");
  const std::string path = folder + "/a.cbr";
  WriteRar(path, RarFormat::Rar5, Pages(1));
  fs::create_directory(folder + "/out");
  const Texts others = {"p00001.jpg.part-Ab12Cd", "p00001.jpg.part-Ab12Cd.bak", "p00001.jpg.part-notes.txt"};
  for (const std::string& name : others) ASSERT_TRUE(pmtest::WriteFile(folder + "/out/" + name, name));
  const std::string pidFile = folder + "/pid";
  ScopedRunSettings settings;
  settings->helper = BesideTests("rar_helper_standin");
  settings->work.stillMs = 2000;
  ScopedVariable mode("PELMORAD_STANDIN", "part:" + pidFile);
  // The clock moves once the stand-in has begun its file and written its process id, however long
  // it took to start: from then on it stands still.
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  settings->pump = [&] {
    if (fs::exists(pidFile)) clock.Advance(1000);
  };
  EXPECT_EQ(ExtractFirst(path, folder + "/out/p00001.jpg"), rar::kFailure);
  std::ifstream pidText(pidFile);
  pid_t pid = 0;
  ASSERT_TRUE(pidText >> pid);
  EXPECT_FALSE(Alive(pid));
  EXPECT_EQ(FilesIn(folder + "/out"), others);
  for (const std::string& name : others) EXPECT_EQ(pmtest::ReadFile(folder + "/out/" + name), name);
}

// What a helper's line tells it made is taken only as the target's own temporary name: a line that
// reaches past it, or tells a name of another shape, names nothing to remove.
TEST(RarCaps, AToldTemporaryFileIsOnlyEverTheTargetsOwn) {
  const std::string target = "/comics/out/p00001.jpg";
  const platform::MadeEntry made{target + ".part-Xy12Zw", {1, 2}, {3, 4}};
  const std::optional<platform::MadeEntry> told = rar::ParseMadePart(rar::SerializeMadePart(made) + "C 0 H-\n", target);
  EXPECT_EQ(told, made);
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"fewer letters", "M 1 2 3 4 Xy12Z\n"},
      {"more letters", "M 1 2 3 4 Xy12Zw7\n"},
      {"a look-alike", "M 1 2 3 4 notes.txt\n"},
      {"another folder", "M 1 2 3 4 ../xyz\n"},
      {"a letter of no name", "M 1 2 3 4 Xy/2Zw\n"},
      {"a line cut short", "M 1 2 3 4 Xy12Zw"},
      {"no line", "C 0 H-\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rar::ParseMadePart(c.line, target), std::nullopt);
  }
}

// The fuzz target's cap holds on packed pages cut anywhere, whatever they declare.
TEST(RarCaps, TheExtractionFuzzTargetHoldsOnPackedPagesCutAnywhere) {
  const uint64_t within = 0, past = 10;
  const std::string archives[] = {
      Rar5WithEntry("page01.jpg", Rar5BombStream(within), BombBytes(within), BombCrc(within), 3),
      Rar5WithEntry("page01.jpg", Rar5BombStream(past), BombBytes(past), BombCrc(past), 3),
      Rar5WithEntry("page01.jpg", Rar5BombStream(past), 100, BombCrc(past), 3),
  };
  const std::string out = pmtest::FreshFolder("fuzzed");
  for (const std::string& archive : archives) {
    for (size_t size = 0; size <= archive.size(); ++size) {
      SCOPED_TRACE(size);
      EXPECT_TRUE(rarfuzz::FuzzRarExtraction(reinterpret_cast<const uint8_t*>(archive.data()), size, out));
    }
  }
}

// The viewer tells a refused page as damage and keeps nothing of it in its folder.
class RarCapsViewerTest : public archivetest::ArchiveTest {};

TEST_F(RarCapsViewerTest, ARefusedPageIsToldAsABrokenFileAndLeavesNothing) {
  ScopedRunSettings settings;
  settings->maxEntryBytes = kCap;
  const std::string path = folder + "/bomb.cbr";
  std::ofstream(path, std::ios::binary) << Rar5WithEntry("page01.jpg", Rar5BombStream(kBombRepeats), 40ull << 30, 0, 3);
  const std::string out = pmtest::FreshFolder("viewer-out");
  const size_t before = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_TRUE(modUnRAR::ExtractRarFile(path, "page01.jpg", out, "page01.pmtmp.jpg", true));
  EXPECT_EQ(BoxesSince(before), Texts{"bomb.cbr:File header broken"});
  EXPECT_EQ(FilesIn(out), Texts{});
}

// The end asked for (a termination signal) while the helper writes a page and the window's events
// run: the helper is stopped at once, its temporary file goes, and nothing is told.
TEST_F(RarCapsViewerTest, TheEndRequestedWhileAPageIsExtractedStopsTheHelperQuietly) {
  WriteRar(folder + "/a.cbr", RarFormat::Rar5, Pages(1));
  const std::string out = pmtest::FreshFolder("viewer-out");
  const std::string pidFile = pmtest::FreshFolder("stand-in") + "/pid";
  ScopedRunSettings settings;
  settings->helper = BesideTests("rar_helper_standin");
  ScopedVariable mode("PELMORAD_STANDIN", "part:" + pidFile);
  const pmtest::EndRequestCleared cleared;
  // Once the stand-in has begun its file.
  AskForTheEndOnceThere(pidFile);
  const size_t before = host.MsgBoxes().size();
  EXPECT_FALSE(modUnRAR::ExtractRarFile(folder + "/a.cbr", "p00001.jpg", out, "p00001.pmtmp.jpg", true));
  EXPECT_EQ(turnsAfterTheEnd, 0);
  tk::DoEvents();
  EXPECT_EQ(BoxesSince(before), Texts{});
  EXPECT_EQ(FilesIn(out), Texts{});
  std::ifstream pidText(pidFile);
  pid_t pid = 0;
  ASSERT_TRUE(pidText >> pid);
  EXPECT_FALSE(Alive(pid));
}

}  // namespace
}  // namespace rartest
