#include "platform/archivers/RarTools.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "containers/frmPasswordInput.h"
#include "containers/modUnRAR.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/archivers/RarArchive.h"
#include "support/TestFolders.h"

namespace rartest {
namespace {

namespace fs = std::filesystem;
namespace rar = platform::rar;
using Texts = std::vector<std::string>;

// Changes the run settings for one test.
class ScopedRunSettings {
 public:
  // Copies the live settings by value, so whatever a test changes afterwards is undone when the
  // destructor assigns the copy back.
  ScopedRunSettings() : saved_(rar::CurrentRunSettings()) {}
  ~ScopedRunSettings() { rar::CurrentRunSettings() = saved_; }
  // Not copyable: a second object would write the saved settings back a second time, at a moment
  // of its own.
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
  // Points at the live settings, not at the saved copy, so a write through the arrow is seen at
  // once by the code under test.
  rar::RunSettings* operator->() { return &rar::CurrentRunSettings(); }

 private:
  rar::RunSettings saved_;
};

// Resolves the running test binary through /proc, so the result does not depend on the working
// directory; the program must have been built into the same folder.
std::string BesideTests(const std::string& program) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / program).string();
}

bool Alive(pid_t pid) {
  // Signal 0 delivers nothing and only checks that the process exists. Any error but ESRCH, such
  // as EPERM, still means that it is there. A zombie counts as alive too, so false proves that the
  // process was reaped and not merely killed.
  return kill(pid, 0) == 0 || errno != ESRCH;
}

// Runs a tool from our own files, as the tests make them.
bool RunIn(const std::string& folder, const std::string& command) {
  // The folder is quoted and must hold no single quote itself; the command is left to the shell,
  // so its wildcards and redirections work. True only when both the cd and the command exit with
  // 0.
  return std::system(("cd '" + folder + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Gives the entries directly under the parent whose names begin with "unar-"; rfind from position
// 0 is a prefix test. The tests expect an empty result after failed and successful extractions
// alike.
std::vector<std::string> StagingLeft(const std::string& parent) {
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(parent)) {
    if (item.path().filename().string().rfind("unar-", 0) == 0) left.push_back(item.path().string());
  }
  return left;
}

class RarToolsTest : public testing::Test {
 protected:
  // The members below are initialised before this body runs, so the settings are saved before they
  // are changed. The staging parent is a fresh folder, so whatever StagingLeft finds there belongs
  // to this test.
  RarToolsTest() {
    settings->stagingParent = pmtest::FreshFolder("staging");
    // The callback holds a pointer to the fixture; the settings member takes it out of the live
    // settings again on destruction.
    settings->pump = [this] { ++pumps; };
  }
  std::string folder = pmtest::FreshFolder("tools");
  ScopedRunSettings settings;
  int pumps = 0;
};

TEST_F(RarToolsTest, AHelperThatNeverAnswersIsStoppedAsStuckAndReaped) {
  const std::string path = folder + "/a.rar";
  WriteRar(path, RarFormat::Rar5, Pages(2));
  const std::string pidFile = folder + "/pid";
  ScopedVariable mode("PELMORAD_STANDIN", "sleep:" + pidFile);
  settings->helper = BesideTests("rar_helper_standin");
  // At 1000 ms of fake time a turn, this limit is reached after a few turns, and it is the "2 s"
  // of the expected text.
  settings->work.stillMs = 2000;
  // The clock moves once the stand-in has written its process id, however long it took to start:
  // from then on it stands still.
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  // This replaces the fixture's callback, so it has to count the turns itself for the check on
  // pumps below.
  settings->pump = [&] {
    ++pumps;
    if (fs::exists(pidFile)) clock.Advance(1000);
  };
  rar::RarArchive archive;
  // Opening succeeds although the helper will never answer; the failure comes out at the first
  // ReadHeader.
  ASSERT_EQ(archive.Open(path, rar::OpenMode::List), rar::kOk);
  rar::Header header;
  EXPECT_EQ(archive.ReadHeader(header), rar::kFailure);
  EXPECT_EQ(archive.FailureText(),
            "a.rar: the archive reader was stopped while it read the list of pages: it neither "
            "worked nor read nor wrote anything for 2 s.");
  EXPECT_GT(pumps, 0);
  std::ifstream pidText(pidFile);
  pid_t pid = 0;
  ASSERT_TRUE(pidText >> pid);
  EXPECT_FALSE(Alive(pid));
}

TEST_F(RarToolsTest, AMissingHelperIsAFailureOfItsOwnNotDamage) {
  const std::string path = folder + "/a.rar";
  WriteRar(path, RarFormat::Rar4, Pages(1));
  settings->helper = folder + "/no-helper";
  rar::RarArchive archive;
  // Opening reports kOk even with no helper at its path, so a caller learns of the missing program
  // only from ReadHeader and FailureText.
  ASSERT_EQ(archive.Open(path, rar::OpenMode::List), rar::kOk);
  rar::Header header;
  EXPECT_EQ(archive.ReadHeader(header), rar::kFailure);
  EXPECT_EQ(archive.FailureText(), "The archive reader " + folder + "/no-helper is missing.");
}

TEST_F(RarToolsTest, ThePasswordIsTypedOnTheTerminalNeverPassedOnTheCommandLine) {
  const std::string tool = folder + "/unar";
  const std::string pidFile = folder + "/pid", answerFile = folder + "/answer";
  // The script's own process id is written first, and the short sleep keeps the process there
  // while the pump reads its command line. It then prompts, stores the line it was given without a
  // newline, and exits with 1, which has to come back as kWrongPassword.
  std::ofstream(tool) << "#!/bin/sh\necho $$ > '" << pidFile << "'\nsleep 0.3\n"
                      << "printf 'Password (will not be shown): '\nread answer\n"
                      << "printf '%s' \"$answer\" > '" << answerFile << "'\nexit 1\n";
  fs::permissions(tool, fs::perms::owner_all);
  settings->unar = tool;
  std::string commandLine;
  settings->pump = [&] {
    std::ifstream pidText(pidFile);
    pid_t pid = 0;
    // Called on many turns: it does nothing more once a command line was caught, and tries again
    // later while the id file is absent or still empty.
    if (!commandLine.empty() || !(pidText >> pid)) return;
    // The kernel separates the arguments with zero bytes, so the file is read as binary and kept
    // whole in a string that may hold zeros.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    commandLine.assign(std::istreambuf_iterator<char>(cmdline), {});
  };
  std::string failure;
  const std::string target = folder + "/out/page.jpg";
  EXPECT_EQ(rar::ExtractWithUnar(folder + "/a.rar", "3", "hunter2", target, failure), rar::kWrongPassword);
  // This check gives the next one its worth: an empty sample would hold no password either, so the
  // archive's name must be found first.
  EXPECT_NE(commandLine.find("a.rar"), std::string::npos) << commandLine;
  EXPECT_EQ(commandLine.find("hunter2"), std::string::npos) << commandLine;
  EXPECT_EQ(pmtest::ReadFile(answerFile), "hunter2");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(StagingLeft(settings->stagingParent).empty());
}

// lsar and unar run under their limits: their address space and largest file from their start,
// their work, and what unar writes within one page; a stop names the limit and what was read. The
// archive is a hole of 1 TiB after a few bytes: a tool reading it through never spins, and its
// processor time is bounded by the one block the file holds, not by hours for its apparent size.
TEST_F(RarToolsTest, TheToolsRunUnderTheirLimits) {
  settings->work.baseCpuMs = 1000;
  // At 2^30 bytes for each second of processor time, the apparent 2^40 bytes would be worth 1024
  // s. The expected texts name 1 s, which is the base alone.
  settings->work.bytesPerCpuSecond = uint64_t{1} << 30;
  const std::string limits = folder + "/limits";
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  bool advance = false;
  // Cases that leave the flag off keep the fake clock still, so their stop must come from the
  // bytes written or the processor time used, not from standing still.
  settings->pump = [&] {
    if (advance && fs::exists(limits)) clock.Advance(1000);
  };
  struct Case {
    const char* name;
    const char* tool;
    std::string script;  // after the limits are written, in the folder of its last but one argument
    bool advanceClock;
    std::function<int()> run;
    const char* what;  // the stop's words: what the tool read
    const char* fileLimit;
  };
  std::vector<rar::ToolEntry> entries;
  std::string failure;
  const std::string target = folder + "/out/page.jpg";
  const std::string archive = folder + "/a.cbr";
  pmtest::WriteFile(archive, "stand-in");
  fs::resize_file(archive, uint64_t{1} << 40);
  // The three runners capture by reference and share failure and entries, which is why each case
  // clears the text before it runs.
  const auto unar = [&] { return rar::ExtractWithUnar(archive, "0", "", target, failure); };
  const auto lsar = [&] { return rar::ListWithTools(archive, "", entries, failure); };
  const auto lsarJson = [&] { return rar::IndexWithTools(archive, entries, failure); };
  // These lines are spelled and spaced as /proc prints them. Only unar is expected to have a file
  // limit: 268435456 bytes are 256 MiB, while the listing tools show unlimited.
  const char* unlimited = "Max file size             unlimited            unlimited            bytes";
  const char* onePage = "Max file size             268435456            268435456            bytes";
  // In the first case each file of 200 MiB stays below the 256 MiB a single file may have, but
  // both together make 400 MiB. So it is the sum of what was written that stops unar, not the
  // kernel's limit on one file.
  const Case cases[] = {
      {"unar writing past one page", "unar", "fallocate -l 200M \"$5/a\"; fallocate -l 200M \"$5/b\"; sleep 60", false,
       unar, "page page.jpg: it wrote more than the", onePage},
      {"unar never ending", "unar", "sleep 60", true, unar, "page page.jpg: it neither worked", onePage},
      {"lsar never ending", "lsar", "sleep 60", true, lsar, "the list of pages: it neither worked", unlimited},
      {"lsar -j never ending", "lsar", "sleep 60", true, lsarJson, "the list of pages: it neither worked", unlimited},
      {"unar reading through the hole", "unar", "cat \"$6\" > /dev/null", false, unar,
       "page page.jpg: it used up its 1 s of processor time", onePage},
      {"lsar reading through the hole", "lsar", "cat \"$1\" > /dev/null", false, lsar,
       "the list of pages: it used up its 1 s of processor time", unlimited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tool = pmtest::FreshFolder("tool") + "/" + c.tool;
    // $$ is the shell that was started as the tool, so the copied limits are those in force from
    // its start, before the case's own script runs.
    std::ofstream(tool) << "#!/bin/sh\ncat /proc/$$/limits > '" << limits << "'\n" << c.script << "\n";
    fs::permissions(tool, fs::perms::owner_all);
    (std::string(c.tool) == "unar" ? settings->unar : settings->lsar) = tool;
    // A file left by the case before would let the pump move the clock before this case's tool has
    // even started.
    fs::remove(limits);
    advance = c.advanceClock;
    failure.clear();
    // A stop is told in words, never as damage to the archive.
    EXPECT_EQ(c.run(), rar::kFailure);
    EXPECT_NE(failure.find(std::string("a.cbr: the archive reader was stopped while it read ") + c.what),
              std::string::npos)
        << failure;
    const std::string written = pmtest::ReadFile(limits);
    // 1073741824 bytes are 1 GiB, as both the soft and the hard limit, so the tool cannot raise it
    // again without privileges.
    EXPECT_NE(written.find("Max address space         1073741824           1073741824           bytes"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(c.fileLimit), std::string::npos) << written;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(StagingLeft(settings->stagingParent).empty());
  }
}

// Where unar's file cannot simply be renamed onto the target (another file system; here a folder
// under the target's name), it is copied beside the target under a new name of its own: a link to
// a file of the user's or a FIFO planted first under the name beside it gets nothing and blocks
// nothing, and the extraction fails cleanly.
TEST_F(RarToolsTest, UnarsCopyGoesThroughNoNamePlantedFirst) {
  const std::string tool = folder + "/unar";
  std::ofstream(tool) << "#!/bin/sh\nprintf page > \"$5/p.jpg\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  settings->unar = tool;
  const std::string mine = pmtest::FreshFolder("mine") + "/notes.txt";
  struct Case {
    const char* name;
    bool fifo;
  };
  for (const Case& c : {Case{"a link to a file of the user's", false}, Case{"a FIFO", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pmtest::WriteFile(mine, "mine"));
    const std::string out = pmtest::FreshFolder("out"), target = out + "/page.jpg", planted = target + ".part-unar";
    // A file cannot be renamed onto a folder, so this forces the way that copies, without needing
    // a second file system.
    ASSERT_TRUE(fs::create_directory(target));
    // A FIFO is read without waiting, so a copy written into it would not block the extraction.
    int reader = -1;
    if (c.fifo) {
      ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
      // Opening a FIFO for reading with O_NONBLOCK returns at once even when nobody writes to it;
      // without the flag the test would hang here.
      reader = open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
      ASSERT_EQ(symlink(mine.c_str(), planted.c_str()), 0);
    }
    std::string failure;
    EXPECT_EQ(rar::ExtractWithUnar(folder + "/a.rar", "0", "", target, failure), rar::kCreateError);
    EXPECT_EQ(pmtest::ReadFile(mine), "mine");
    if (reader >= 0) {
      char got = 0;
      // A read gives 0 when no writer has the FIFO open and -1 when one has but wrote nothing.
      // Only a byte that arrived gives 1.
      EXPECT_LE(read(reader, &got, 1), 0) << "the copy went into the FIFO";
      close(reader);
    }
    Texts left;
    for (const auto& item : fs::directory_iterator(out)) left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    // Just the two planted names may remain, so the copy made under a name of its own was taken
    // away again. They are sorted because a folder is walked in no particular order.
    EXPECT_EQ(left, (Texts{"page.jpg", "page.jpg.part-unar"}));
    EXPECT_TRUE(StagingLeft(settings->stagingParent).empty());
  }
}

TEST_F(RarToolsTest, TheRealToolsReadEncryptedZipAndSevenZipArchives) {
  const std::string sources = pmtest::FreshFolder("src");
  pmtest::WriteFile(sources + "/a1.jpg", "first page");
  // The brackets make this name a pattern that would match "b1.jpg"; extraction therefore goes by
  // the entry's index and not by its name.
  pmtest::WriteFile(sources + "/b[1].jpg", "second page");
  ASSERT_TRUE(RunIn(sources, "zip -q -P secret '" + folder + "/enc.zip' a1.jpg 'b[1].jpg'"));
  // With -mhe=on the names are encrypted too, so listing this archive needs the password. The zip
  // above encrypts contents only, and its index is read without one.
  ASSERT_TRUE(RunIn(sources, "7zz a -psecret -mhe=on '" + folder + "/he.7z' a1.jpg"));
  std::string failure;

  std::vector<rar::ToolEntry> entries;
  ASSERT_EQ(rar::IndexWithTools(folder + "/enc.zip", entries, failure), rar::kOk);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "b[1].jpg");
  struct Case {
    const char* name;
    std::string archive, index, password;
    int code;
    std::string content;
  };
  const Case cases[] = {
      {"zip, a name that is a pattern", folder + "/enc.zip", entries[1].index, "secret", rar::kOk, "second page"},
      {"zip, wrong password", folder + "/enc.zip", entries[1].index, "wrong", rar::kWrongPassword, ""},
      {"7z with encrypted headers", folder + "/he.7z", "0", "secret", rar::kOk, "first page"},
      {"7z, wrong password", folder + "/he.7z", "0", "wrong", rar::kWrongPassword, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = pmtest::FreshFolder("out") + "/page.jpg";
    EXPECT_EQ(rar::ExtractWithUnar(c.archive, c.index, c.password, target, failure), c.code);
    // A missing target counts as empty content, so the cases with a wrong password need no
    // expectation of their own.
    EXPECT_EQ(fs::exists(target) ? pmtest::ReadFile(target) : "", c.content);
    // After a failure the target's folder must be empty, which also rules out a partial file under
    // some other name.
    EXPECT_TRUE(fs::is_empty(fs::path(target).parent_path()) == c.content.empty());
    EXPECT_TRUE(StagingLeft(settings->stagingParent).empty());
  }

  ASSERT_EQ(rar::ListWithTools(folder + "/he.7z", "secret", entries, failure), rar::kOk);
  // The vector still held the two entries of the zip, so a size of 1 shows that listing replaces
  // what was there instead of adding to it.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "a1.jpg");
  // A wrong password while listing comes back as kBadData, whereas ExtractWithUnar gives
  // kWrongPassword for the same archive.
  EXPECT_EQ(rar::ListWithTools(folder + "/he.7z", "wrong", entries, failure), rar::kBadData);
}

TEST(RarToolsParseTest, LsarOutputs) {
  const std::string json =
      "{\"lsarContents\": [{\"XADIndex\": 0, \"XADFileName\": \"a\\\"b\\u00e9.jpg\"},"
      " {\"XADFileName\": \"x\\/\\ud83d\\ude00.png\", \"XADIndex\": 7}]}";
  // The two objects give their keys in different orders, and the names hold escaped quotes,
  // slashes and code units. The pair d83d de00 is one letter: 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600, which is the four bytes F0 9F 98 80 in UTF-8.
  const std::vector<rar::ToolEntry> entries = rar::ParseLsarJson(json);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a\"b\xC3\xA9.jpg");
  EXPECT_EQ(entries[0].index, "0");
  EXPECT_EQ(entries[1].name, "x/\xF0\x9F\x98\x80.png");
  EXPECT_EQ(entries[1].index, "7");
  // Before the names come a notice, the password prompt and a line with the format, all ended by
  // CRLF; only the names may come through.
  EXPECT_EQ(rar::ParseLsarLines("he.7z: This archive requires a password to list.\r\n"
                                "Password (will not be shown): \r\n7-Zip\r\na.jpg\r\nsub/b.jpg\r\n"),
            (Texts{"a.jpg", "sub/b.jpg"}));
  EXPECT_EQ(rar::ParseLsarLines("enc.zip: Zip\r\na.jpg\r\n"), Texts{"a.jpg"});
}

class RarMissingToolsTest : public archivetest::ArchiveTest {
 protected:
  ScopedRunSettings settings;
};

TEST_F(RarMissingToolsTest, TheMessageNamesThePackage) {
  settings->lsar = folder + "/no/lsar";
  settings->unar = folder + "/no/unar";
  const std::string encrypted = folder + "/enc.cbr";
  WriteRar(encrypted, RarFormat::Rar5, {{"p1.jpg", "x", true}});
  const std::string locked = folder + "/locked.cbr";
  WriteRar(locked, RarFormat::Rar4, {}, true);
  const std::string plain = folder + "/plain.cbr";
  WriteRar(plain, RarFormat::Rar4, {{"p1.jpg", "open"}});

  const std::string out = pmtest::FreshFolder("out") + "/";
  // Answers are queued before the call, because the message box comes up, and has to be answered,
  // inside it.
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(modUnRAR::ExtractRarFile(encrypted, "p1.jpg", out, "page.jpg", true));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  // The entry's index comes from lsar first.
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "The program lsar could not be started: install the Debian package unar.");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_EQ(hooks.stopAutoShowCalls, 1);

  // Listing the locked archive asks for a password first, so the dialog is filled in and accepted
  // here; only then does the missing lsar show.
  host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) {
    dialog.txtPassword.SetText("secret");
    dialog.cmdAceptar.SetValue(true);
  });
  host.AnswerMsgBox(tk::vbOK);
  std::string info, presentation;
  EXPECT_FALSE(modUnRAR::ListRarImages(locked, holder.ListInputAux, true, true, false, info, presentation));
  ASSERT_EQ(host.MsgBoxes().size(), 2u);
  EXPECT_EQ(host.MsgBoxes()[1].prompt, "The program lsar could not be started: install the Debian package unar.");

  // A bare name is left to be looked up as an installed program, so the index is found this time
  // and the failure moves on to unar, whose path still leads nowhere.
  settings->lsar = "lsar";
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(modUnRAR::ExtractRarFile(encrypted, "p1.jpg", out, "page.jpg", true));
  ASSERT_EQ(host.MsgBoxes().size(), 3u);
  EXPECT_EQ(host.MsgBoxes()[2].prompt, "The program unar could not be started: install the Debian package unar.");
  EXPECT_TRUE(fs::is_empty(out));

  // Plain archives never need them.
  EXPECT_TRUE(modUnRAR::ExtractRarFile(plain, "p1.jpg", out, "page.jpg", true));
  EXPECT_EQ(Read(out + "page.jpg"), "open");
  // Still three boxes: the plain page was extracted without a message while unar remained missing.
  EXPECT_EQ(host.MsgBoxes().size(), 3u);
}

}  // namespace
}  // namespace rartest
