#include "containers/modUn7Zip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "SevenZipHoles.h"
#include "containers/ArchiveBudget.h"
#include "containers/ZipMessages.h"
#include "containers/frmPasswordInput.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/EndRequest.h"
#include "platform/Folders.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/programs/DiskBudget.h"
#include "platform/toolkit/EventLoop.h"
#include "support/EachTurn.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using rartest::RunIn;
using Texts = std::vector<std::string>;

// Which tool packs a fixture folder.
struct Packer {
  const char* name;
  const char* extension;
  std::string command;  // run inside the folder, "ARC" the archive's path
};

const Packer kPackers[] = {
    {"tar", "cbt", "tar -cf ARC ."},
    {"7z", "cb7", "7zz a -bd ARC ."},
};

// The names of the entries beside a work folder (given with its "/") that begin with its name and
// ".stage", that part left out.
Texts Beside(const std::string& workFolder) {
  const fs::path work = fs::path(workFolder).parent_path();
  const std::string start = work.filename().string() + ".stage";
  Texts found;
  for (const auto& item : fs::directory_iterator(work.parent_path())) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(start)) found.push_back(name.substr(work.filename().string().size()));
  }
  return found;
}

// The pages in name order: the listing gives them in the archive's, and the viewer sorts them.
Texts Sorted(Texts texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A tar of one-byte files of these names, written here: quicker than making the files.
std::string TarOf(const Texts& names) {
  std::string tar;
  for (const std::string& name : names) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    header.replace(100, 7, "0000644");
    header.replace(108, 7, "0000000");
    header.replace(116, 7, "0000000");
    header.replace(124, 11, "00000000001");
    header.replace(136, 11, "00000000000");
    header[156] = '0';
    header.replace(257, 5, "ustar");
    header.replace(263, 2, "00");
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    header.replace(148, 7, std::string(checksum, 6) + '\0');
    tar += header + "x" + std::string(511, '\0');
  }
  return tar + std::string(1024, '\0');
}

// A run with room for anything these tests unpack.
constexpr platform::sevenzip::Run kRoomy{0, uint64_t{1} << 40, 0};

class SevenZipListerTest : public ArchiveTest {
 protected:
  SevenZipListerTest() { modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = "/usr/bin/7zz"; }

  // Writes the files (name, content) into a fresh folder and packs it.
  std::string Pack(const std::string& command, const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string source = pmtest::FreshFolder("src-" + name);
    for (const auto& [file, content] : files) {
      fs::create_directories(fs::path(source + "/" + file).parent_path());
      std::ofstream(source + "/" + file, std::ios::binary) << content;
    }
    const std::string path = folder + "/" + name;
    fs::remove(path);
    std::string run = command;
    run.replace(run.find("ARC"), 3, "'" + path + "'");
    EXPECT_TRUE(RunIn(source, run)) << run;
    return path;
  }
  // Lists the archive and waits for the end of the run the listing started.
  bool List(const std::string& path, bool askPassword = true, bool showErrors = true) {
    const bool listed = ListOnly(path, askPassword, showErrors);
    FinishSevenZipRun();
    return listed;
  }
  // Lists it while the run goes on.
  bool ListOnly(const std::string& path, bool askPassword = true, bool showErrors = true) {
    infoEntry.clear();
    presentationEntry.clear();
    return modUn7Zip::List7ZipImages(path, holder.ListInputAux, askPassword, showErrors, true, infoEntry,
                                     presentationEntry);
  }
  // Every regular file under the work folder, relative to it.
  Texts WorkFiles() const {
    Texts files;
    for (const auto& item : fs::recursive_directory_iterator(modUn7Zip::Temp7ZipFolder)) {
      if (item.is_regular_file()) files.push_back(item.path().string().substr(modUn7Zip::Temp7ZipFolder.size()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  std::string infoEntry, presentationEntry;
};

TEST_F(SevenZipListerTest, PagesAreTheUnpackedFullPathsAndRootSideFilesAreFound) {
  for (const Packer& packer : kPackers) {
    SCOPED_TRACE(packer.name);
    const std::string path = Pack(packer.command, std::string("a.") + packer.extension,
                                  {{"p0.jpg", "zero"},
                                   {"sub/p1.png", "one"},
                                   {"fileinfo.txt", "info"},
                                   {"configpresentation.txt", "c"},
                                   {"sub/notes.txt", "n"},
                                   {"inner.zip", "PK"}});
    ASSERT_TRUE(List(path));
    const std::string work = modUn7Zip::Temp7ZipFolder;
    EXPECT_EQ(Sorted(Items(holder.ListInputAux)), (Texts{work + "p0.jpg", work + "sub/p1.png"}));
    EXPECT_EQ(infoEntry, work + "fileinfo.txt");
    EXPECT_EQ(presentationEntry, work + "configpresentation.txt");
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// The viewer lists 10,000 pages at most: a tar of countless tiny files writes those and no more
// than 1,000 other files, its side files first among them.
TEST_F(SevenZipListerTest, ATarOfCountlessTinyFilesWritesOnlyWhatTheListingCanTake) {
  Texts names = {"fileinfo.txt"};
  for (int i = 0; i < 1500; ++i) names.push_back("junk/" + std::to_string(i) + ".dat");
  for (int i = 0; i < 12000; ++i) names.push_back("pages/" + std::to_string(100000 + i) + ".jpg");
  const std::string path = folder + "/many.cbt";
  ASSERT_TRUE(pmtest::WriteFile(path, TarOf(names)));
  ASSERT_TRUE(List(path));
  EXPECT_EQ(holder.ListInputAux.ListCount(), 10000);
  EXPECT_EQ(infoEntry, modUn7Zip::Temp7ZipFolder + "fileinfo.txt");
  const Texts written = WorkFiles();
  EXPECT_EQ(
      std::count_if(written.begin(), written.end(), [](const std::string& file) { return file.ends_with(".jpg"); }),
      10000);
  EXPECT_EQ(written.size(), 11000u);
}

// A GNU sparse tar keeps a page's runs of zeros as holes: one inside a page and one at its end, and a
// page that is all hole. Each page is placed byte for byte, its holes kept as holes of the placed
// file, which read as zeros and take no disk.
TEST_F(SevenZipListerTest, ASparseTarsPagesArePlacedWholeHolesIncluded) {
  const std::string source = pmtest::FreshFolder("sparse");
  struct Page {
    const char* name;
    std::vector<std::pair<uint64_t, std::string>> data;  // at an offset
    uint64_t size;
    uint64_t mostOnDisk;  // the blocks of its data
  };
  const Page pages[] = {
      {"p1.bmp", {{0, std::string(1000, 'B')}, {201000, std::string(1000, 'C')}}, 502000, 16384},
      {"p2.bmp", {}, 100000, 4096},
      {"p3.jpg", {{0, "plain"}}, 5, 4096},
  };
  for (const Page& page : pages) {
    const std::string path = source + "/" + page.name;
    std::ofstream(path).close();
    for (const auto& [offset, bytes] : page.data) {
      fs::resize_file(path, offset);
      std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
    fs::resize_file(path, page.size);
  }
  const std::string path = folder + "/sparse.cbt";
  ASSERT_TRUE(RunIn(source, "tar --format=gnu -S -cf '" + path + "' p1.bmp p2.bmp p3.jpg"));
  ASSERT_LT(fs::file_size(path), 100000u) << "the tar holds its holes as holes";
  ASSERT_TRUE(List(path));
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const std::string placed = Read(modUn7Zip::Temp7ZipFolder + page.name);
    EXPECT_EQ(placed.size(), page.size);
    EXPECT_TRUE(placed == Read(source + "/" + page.name));
    struct stat status {};
    ASSERT_EQ(stat((modUn7Zip::Temp7ZipFolder + page.name).c_str(), &status), 0);
    EXPECT_LE(static_cast<uint64_t>(status.st_blocks) * 512, page.mostOnDisk);
  }
}

TEST_F(SevenZipListerTest, ASecondArchiveEmptiesTheFolder) {
  const std::string first = Pack(kPackers[1].command, "first.cb7", {{"old.jpg", "o"}, {"deep/old2.jpg", "o"}});
  const std::string second = Pack(kPackers[0].command, "second.cbt", {{"new.jpg", "n"}});
  ASSERT_TRUE(List(first));
  ASSERT_TRUE(List(second));
  EXPECT_EQ(WorkFiles(), Texts{"new.jpg"});
  EXPECT_EQ(Items(holder.ListInputAux), Texts{modUn7Zip::Temp7ZipFolder + "new.jpg"});
}

TEST_F(SevenZipListerTest, ArchivesWithoutPages) {
  const std::string none = "It has not been found any image file in compressed file";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  };
  const Case cases[] = {
      {"only texts", {{"readme.txt", "r"}}, none},
      {"only archives",
       {{"one.cbz", "PK"}, {"two.rar", "R"}},
       none + "\r\nThere are other compressed files inside this file, maybe you need to decompress them before"},
  };
  for (const Packer& packer : kPackers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(packer.name) + " " + c.name);
      const std::string path = Pack(packer.command, std::string("none.") + packer.extension, c.files);
      holder.ListInputAux.Clear();
      holder.ListInputAux.AddItem("kept");
      const size_t before = host.MsgBoxes().size();
      host.AnswerMsgBox(tk::vbOK);
      EXPECT_FALSE(List(path));
      EXPECT_EQ(BoxesSince(before), Texts{c.message});
      EXPECT_EQ(Items(holder.ListInputAux), Texts{"kept"});
      EXPECT_TRUE(List(path, true, false));
      EXPECT_TRUE(Items(holder.ListInputAux).empty());
      EXPECT_EQ(host.MsgBoxes().size(), before + 1);
    }
  }
}

TEST_F(SevenZipListerTest, HostileEntriesStayInsideTheWorkFolder) {
  const std::string source = pmtest::FreshFolder("hostile");
  for (const char* name : {"page.jpg", "evil.jpg", "abs.jpg"}) std::ofstream(source + "/" + name) << name;
  fs::create_symlink("/etc/passwd", source + "/link.jpg");
  const std::string path = folder + "/evil.cbt";
  ASSERT_TRUE(RunIn(source, "tar -P --transform 's,^evil,../evil,;s,^abs,/abs,' -cf '" + path +
                                "' page.jpg evil.jpg abs.jpg link.jpg"));
  const fs::path outside = fs::path(modMainStart::TempFolder.empty() ? "/tmp" : modMainStart::TempFolder);
  ASSERT_TRUE(List(path));
  const std::string work = modUn7Zip::Temp7ZipFolder;
  EXPECT_EQ(Sorted(Items(holder.ListInputAux)), (Texts{work + "abs.jpg", work + "evil.jpg", work + "page.jpg"}));
  EXPECT_EQ(WorkFiles(), (Texts{"abs.jpg", "evil.jpg", "page.jpg"}));
  EXPECT_FALSE(fs::exists(fs::path(work).parent_path().parent_path() / "evil.jpg"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(work + "link.jpg")));
  // A page path that leaves the work folder is never served.
  const std::string out = pmtest::FreshFolder("out") + "/";
  EXPECT_FALSE(
      modUn7Zip::Extract7ZipFile(path, work + "../" + fs::path(path).filename().string(), out, "x.jpg", false));
  EXPECT_FALSE(fs::exists(out + "x.jpg"));
}

TEST_F(SevenZipListerTest, ExtractCopiesTheUnpackedFile) {
  const std::string path = Pack(kPackers[1].command, "a.cb7", {{"sub/p1.jpg", "one"}});
  ASSERT_TRUE(List(path));
  const std::string page = modUn7Zip::Temp7ZipFolder + "sub/p1.jpg";
  struct Case {
    const char* name;
    std::string entry;
    std::string fileName;
    bool written;
  };
  const Case cases[] = {
      {"same name", page, "p1.jpg", true},
      {"a new name", page, "page0001.jpg", true},
      {"a missing entry", modUn7Zip::Temp7ZipFolder + "sub/none.jpg", "none.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = pmtest::FreshFolder("out") + "/";
    std::ofstream(out + c.fileName) << "stale";
    const size_t before = host.MsgBoxes().size();
    if (!c.written) host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(modUn7Zip::Extract7ZipFile(path, c.entry, out, c.fileName, true), c.written);
    if (c.written) {
      EXPECT_EQ(Read(out + c.fileName), "one");
      EXPECT_EQ(BoxesSince(before), Texts{});
    } else {
      EXPECT_EQ(BoxesSince(before), Texts{path + " 7Zip Error"});
    }
    EXPECT_EQ(Read(page), "one");
  }
}

// A page served to a folder gets there as a second name made beside it, or not at all, else as a
// copy under a new name of its own: what was planted under the name beside it first (a link to a
// file of the user's, a FIFO, a folder that cannot be taken away) gets nothing and blocks nothing.
TEST_F(SevenZipListerTest, ANameBesideAServedPageTakenFirstBlocksNothing) {
  const std::string path = Pack(kPackers[1].command, "a.cb7", {{"p1.jpg", "one"}});
  ASSERT_TRUE(List(path));
  const std::string mine = pmtest::FreshFolder("mine") + "/notes.txt";
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a link to a file of the user's", [&](const std::string& at) { return symlink(mine.c_str(), at.c_str()) == 0; }},
      {"a FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
      {"a folder holding a file",
       [](const std::string& at) { return fs::create_directory(at) && pmtest::WriteFile(at + "/x", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pmtest::WriteFile(mine, "mine"));
    const std::string out = pmtest::FreshFolder("out") + "/";
    ASSERT_TRUE(c.plant(out + "p1.jpg.part"));
    const size_t before = host.MsgBoxes().size();
    EXPECT_TRUE(modUn7Zip::Extract7ZipFile(path, modUn7Zip::Temp7ZipFolder + "p1.jpg", out, "p1.jpg", true));
    EXPECT_EQ(Read(out + "p1.jpg"), "one");
    EXPECT_EQ(Read(mine), "mine");
    EXPECT_EQ(BoxesSince(before), Texts{});
  }
}

TEST_F(SevenZipListerTest, AnEncryptedArchiveAsksOnceAndOpensWithTheRightPassword) {
  struct Case {
    const char* name;
    const char* switches;
  };
  const Case cases[] = {{"contents", "-psecret"}, {"contents and names", "-psecret -mhe=on"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        Pack(std::string("7zz a -bd ") + c.switches + " ARC .", "enc.cb7", {{"p1.jpg", "one"}, {"sub/p2.jpg", "two"}});
    int asked = 0;
    AnswerPassword("secret", asked);
    ASSERT_TRUE(List(path));
    EXPECT_EQ(asked, 1);
    const std::string work = modUn7Zip::Temp7ZipFolder;
    EXPECT_EQ(Sorted(Items(holder.ListInputAux)), (Texts{work + "p1.jpg", work + "sub/p2.jpg"}));
    EXPECT_EQ(Read(work + "sub/p2.jpg"), "two");

    // A wrong password empties the folder and says so.
    holder.ListInputAux.Clear();
    AnswerPassword("wrong", asked);
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(List(path));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(BoxesSince(before), Texts{path + ": " + ZipMessages::GetString("WRONG_PASSWORD")});
    EXPECT_EQ(WorkFiles(), Texts{});

    // Cancel gives up; the preview asks nothing and finds no pages.
    AnswerPassword("", asked);
    EXPECT_FALSE(List(path));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(List(path, false, false));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(Items(holder.ListInputAux).empty());
  }
}

TEST_F(SevenZipListerTest, AMissingUnpackerIsAskedForOnlyWhenTheLibraryCannotRead) {
  const std::string path = Pack("7zz a -bd -psecret ARC .", "enc.cb7", {{"p1.jpg", "one"}});
  const std::string chosen = folder + "/7zz-copy";
  fs::copy_file("/usr/bin/7zz", chosen);
  struct Case {
    const char* name;
    int answer;
    bool chooses;
    std::string stored;
  };
  const Case cases[] = {
      {"No", tk::vbNo, false, folder + "/no-7zz"},
      {"Yes, then Cancel", tk::vbYes, false, folder + "/no-7zz"},
      {"Yes and a path", tk::vbYes, true, chosen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = folder + "/no-7zz";
    modMainStart::AppConfig.ConfigDirty.assign(modMainStart::AppConfig.ConfigDirty.size(), false);
    int asked = 0;
    AnswerPassword("secret", asked);
    host.AnswerMsgBox(c.answer);
    tk::FileDialogResult result;
    result.accepted = c.chooses;
    if (c.chooses) result.files = {chosen};
    if (c.answer == tk::vbYes) host.AnswerOpenFile(result);
    const size_t boxes = host.MsgBoxes().size(), dialogs = host.FileRequests().size();
    EXPECT_EQ(List(path), c.chooses);
    // The question is titled with the catalogue's text, and the dialog starts in the program's folder.
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    if (c.answer == tk::vbYes) {
      ASSERT_EQ(host.FileRequests().size(), dialogs + 1);
      EXPECT_EQ(host.FileRequests().back().initialFolder, platform::ProgramFolder());
    }
    EXPECT_EQ(modMainStart::AppConfig.Slot(cfg::kSevenZipSlot), c.stored);
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[cfg::kSevenZipSlot], c.chooses);
    if (c.chooses) {
      EXPECT_EQ(Items(holder.ListInputAux), Texts{modUn7Zip::Temp7ZipFolder + "p1.jpg"});
    }
  }
  // A plain archive never asks: the library reads it.
  modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = folder + "/no-7zz";
  const size_t before = host.MsgBoxes().size();
  ASSERT_TRUE(List(Pack("tar -cf ARC .", "plain.cbt", {{"p.jpg", "p"}})));
  EXPECT_EQ(host.MsgBoxes().size(), before);
}

// The hourglass shows over the main window while an archive is unpacked; the pointer it had comes
// back however the listing ends.
TEST_F(SevenZipListerTest, TheHourglassShowsWhileUnpacking) {
  const std::string encrypted = Pack("7zz a -bd -psecret ARC .", "enc.cb7", {{"p1.jpg", "one"}});
  struct Case {
    const char* name;
    std::string path;
    bool listed;
    bool told;  // an error box
  };
  const Case cases[] = {
      {"listed", Pack("tar -cf ARC .", "plain.cbt", {{"p.jpg", "p"}}), true, false},
      {"a missing archive", folder + "/missing.cb7", false, true},
      {"the password not given", encrypted, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.SetMousePointer(tk::vbCrosshair);
    int during = -1;
    if (c.path == encrypted) {
      host.OnModal<frmPasswordInput>([&](frmPasswordInput& dialog) {
        during = holder.MousePointer();
        dialog.cmdCancelar.SetValue(true);
      });
    }
    if (c.told) host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(List(c.path), c.listed);
    if (c.path == encrypted) {
      EXPECT_EQ(during, tk::vbHourglass);
    }
    EXPECT_EQ(holder.MousePointer(), tk::vbCrosshair);
  }
}

TEST_F(SevenZipListerTest, AStuckHelperIsToldInWordsAndLeavesNothing) {
  const std::string path = Pack("tar -cf ARC .", "a.cbt", {{"p.jpg", "p"}});
  const std::string pidFile = folder + "/pid";
  rartest::ScopedRunSettings settings;
  settings->helper = rartest::BesideTests("rar_helper_standin");
  settings->work.stillMs = 2000;
  rartest::ScopedVariable mode("PELMORAD_STANDIN", "sleep:" + pidFile);
  // The clock moves once the stand-in has written its process id, however long it took to start:
  // from then on it stands still.
  const pmtest::EachTurn turns([&] {
    if (fs::exists(pidFile)) clock.Advance(1000);
  });
  const size_t before = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(List(path));
  EXPECT_EQ(BoxesSince(before), Texts{"a.cbt: the archive reader was stopped while it read the list of pages: it "
                                      "neither worked nor read nor wrote anything for 2 s."});
  EXPECT_EQ(WorkFiles(), Texts{});
  EXPECT_EQ(Beside(modUn7Zip::Temp7ZipFolder), Texts{});
  std::ifstream pidText(pidFile);
  pid_t pid = 0;
  ASSERT_TRUE(pidText >> pid);
  EXPECT_FALSE(rartest::Alive(pid));
}

// The end asked for (a termination signal) while 7zz reads an archive only it reads and the window's
// events run: the 7zz of the settings, which lets the signals pass, is ended at once, and nothing
// is told.
TEST_F(SevenZipListerTest, TheEndRequestedWhile7zzReadsEndsItQuietly) {
  const std::string path = Pack("7zz a -bd -m0=Deflate64 ARC .", "deflate64.cb7", {{"p1.jpg", "one"}});
  const std::string pidFile = folder + "/pid", program = folder + "/7zz-deaf";
  std::ofstream(program) << "#!/bin/sh\ntrap '' TERM INT HUP\necho $$ > '" << pidFile << ".part'\nmv '" << pidFile
                         << ".part' '" << pidFile << "'\nexec sleep 60\n";
  fs::permissions(program, fs::perms::owner_all);
  modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = program;
  const pmtest::EndRequestCleared cleared;
  AskForTheEndOnceThere(pidFile);
  const size_t before = host.MsgBoxes().size();
  EXPECT_FALSE(List(path));
  EXPECT_EQ(turnsAfterTheEnd, 0);
  tk::DoEvents();
  EXPECT_EQ(BoxesSince(before), Texts{});
  std::ifstream pidText(pidFile);
  pid_t pid = 0;
  ASSERT_TRUE(pidText >> pid);
  EXPECT_FALSE(rartest::Alive(pid));
}

// The roads of a run: the helper, on a tar, and 7zz, on a 7z whose Deflate64 the library takes for
// damage.
struct Road {
  const char* name;
  const char* extension;
  const char* pack;  // as Packer::command
  bool program;      // 7zz's road
};
const Road kRoads[] = {{"the helper", "cbt", "tar -cf ARC *.jpg", false},
                       {"7zz", "cb7", "7zz a -bd -m0=Deflate64 ARC .", true}};

// How a stand-in reader unpacks (the real one lists):
enum class Unpacking {
  Whole,     // as the real reader
  Spinning,  // it works without reading or writing anything, for ever
  Slowly,    // the real reader's files come one at a time, each a line in STEPS, the next once the
             // test has written in COUNTED that it counted the one before
  Gated,     // the first file comes, then the rest once RELEASE is there; ENDED once it is done
};

// Its files in `folder`: RELEASE, STEPS, COUNTED, ENDED, PIDS, its process id for each run that
// unpacks, and CALLS, a line for each run. Its listing waits for LISTING once HOLD is there, and
// says so in ASKED.
struct StandIn {
  std::string folder;
  std::string File(const char* name) const { return folder + "/" + name; }
};

// The shell of a stand-in for `road`'s reader that unpacks as `unpacking` says. The helper's files
// come as its answer's lines come; 7zz's as they are moved from where the real 7zz wrote them into
// the stage, one at a time. What it waits for, it waits for only while the test is there.
std::string StandInScript(const Road& road, Unpacking unpacking, const StandIn& standIn) {
  const std::string helper = rartest::BesideTests("pelmorad-rar-helper");
  const std::string real = road.program ? "/usr/bin/7zz" : "'" + helper + "'";
  const std::string untilThere = "|| ! kill -0 $PPID 2>/dev/null; do sleep 0.01; done; }\n";
  std::string script = "#!/bin/sh\necho >> '" + standIn.File("CALLS") + "'\n" + "released() { until [ -e '" +
                       standIn.File("RELEASE") + "' ] " + untilThere + "counted() { until [ \"$(cat '" +
                       standIn.File("COUNTED") + "' 2>/dev/null)\" -ge $1 ] 2>/dev/null " + untilThere +
                       "listing() { [ -e '" + standIn.File("HOLD") + "' ] || return 0; : > '" + standIn.File("ASKED") +
                       "'; until [ -e '" + standIn.File("LISTING") + "' ] " + untilThere;
  if (road.program)
    script += "[ \"$1\" = x ] || { listing; exec " + real + " \"$@\"; }\n";
  else
    script += "case \" $* \" in *\" unpack \"*) ;; *) listing; exec " + real + " \"$@\";; esac\n";
  script += "echo $$ >> '" + standIn.File("PIDS") + "'\n";
  // 7zz writes beside the stage, from where its files are moved in.
  const std::string staged = road.program
                                 ? "for a; do shift; case $a in -o*) stage=${a#-o}; set -- \"$@\" \"$a.all\";; -i@*) "
                                   "list=${a#-i@}; set -- \"$@\" \"$a\";; *) set -- \"$@\" \"$a\";; esac; done\n"
                                 : "";
  const std::string step = "echo >> '" + standIn.File("STEPS") + "'; n=$((n + 1))";
  const std::string ended = "; : > '" + standIn.File("ENDED") + "'\n";
  switch (unpacking) {
    case Unpacking::Whole:
      return script + "exec " + real + " \"$@\"\n";
    case Unpacking::Spinning:
      return script + "while :; do :; done\n";
    case Unpacking::Slowly:
      if (road.program)
        return script + staged + "/usr/bin/7zz \"$@\" > /dev/null && n=0 && while IFS= read -r name; do " +
               "[ $n = 0 ] || counted $n; mv \"$stage.all/$name\" \"$stage/$name\"; " + step + "; done < \"$list\"\n";
      return script + real + " \"$@\" | { n=0; while IFS= read -r line; do [ $n = 0 ] || counted $n; " +
             "printf '%s\\n' \"$line\"; " + step + "; done; }\n";
    case Unpacking::Gated:
      if (road.program)
        return script + staged + "/usr/bin/7zz \"$@\" > /dev/null && m=0 && while IFS= read -r name; do mv " +
               "\"$stage.all/$name\" \"$stage/$name\"; m=$((m + 1)); [ $m = 1 ] && released; done < \"$list\"" + ended;
      return script + real + " \"$@\" | { IFS= read -r line; printf '%s\\n' \"$line\"; released; cat; }" + ended;
  }
  return script;
}

// Work limits for the runs after the reader's listing, never for the listing: it is held at its
// start (HOLD) until a turn of events after it began, which puts `work` in force, its own limits
// taken already. An instrumented reader's own start and end take a good part of a tight limit, the
// more so on a loaded machine. The limits before come back at the end.
class LimitsAfterTheListing {
 public:
  LimitsAfterTheListing(const StandIn& standIn, const platform::WorkTime& work)
      : before_(platform::rar::CurrentRunSettings().work),
        turns_([asked = standIn.File("ASKED"), go = standIn.File("LISTING"), work] {
          if (!fs::exists(asked) || fs::exists(go)) return;
          platform::rar::CurrentRunSettings().work = work;
          pmtest::WriteFile(go, "");
        }) {
    pmtest::WriteFile(standIn.File("HOLD"), "");
  }
  ~LimitsAfterTheListing() { platform::rar::CurrentRunSettings().work = before_; }
  LimitsAfterTheListing(const LimitsAfterTheListing&) = delete;
  LimitsAfterTheListing& operator=(const LimitsAfterTheListing&) = delete;

 private:
  platform::WorkTime before_;
  pmtest::EachTurn turns_;
};

// A second of processor time for a reader of an archive that holds next to nothing on disk.
platform::WorkTime ASecondOfWork() {
  platform::WorkTime work;
  work.baseCpuMs = 1000;
  work.bytesPerCpuSecond = uint64_t{1} << 30;
  return work;
}

class SevenZipRunTest : public SevenZipListerTest {
 protected:
  // The pages p1.jpg ... pN.jpg ("page 1" ...), packed for `road` as NAME.EXTENSION.
  std::string PackPages(const Road& road, const std::string& name, int count) {
    std::vector<std::pair<std::string, std::string>> pages;
    for (int i = 1; i <= count; ++i) pages.emplace_back("p" + std::to_string(i) + ".jpg", "page " + std::to_string(i));
    return Pack(road.pack, name + "." + road.extension, pages);
  }
  // The stand-in reads for `road` from now on, the real reader for the other.
  StandIn Use(const Road& road, Unpacking unpacking) {
    const StandIn standIn{pmtest::FreshFolder("stand-in")};
    const std::string script = standIn.File("reader");
    std::ofstream(script) << StandInScript(road, unpacking, standIn);
    fs::permissions(script, fs::perms::owner_all);
    modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = road.program ? script : "/usr/bin/7zz";
    settings->helper = road.program ? "" : script;
    return standIn;
  }
  // Serves page NAME (with a box when it fails) and reads it.
  std::string Serve(const std::string& archive, const std::string& name) {
    const std::string out = pmtest::FreshFolder("out") + "/";
    if (!modUn7Zip::Extract7ZipFile(archive, modUn7Zip::Temp7ZipFolder + name, out, name, true)) return "";
    return Read(out + name);
  }
  Texts Pages() const {
    Texts pages;
    for (const std::string& file : WorkFiles())
      if (file.ends_with(".jpg")) pages.push_back(file);
    return pages;
  }
  static size_t Lines(const std::string& path) {
    const std::string text = pmtest::ReadFile(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  rartest::ScopedRunSettings settings;
};

// A reader that takes long but goes on writing is never stopped, whatever the clock says: each of
// its files takes 20 s on the installed clock here, the run minutes. The clock moves for a file
// before the next one comes, however late the run looks at what the reader did.
TEST_F(SevenZipRunTest, AReaderWritingSlowlyButSteadilyIsNeverStoppedByTheClock) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const std::string path = PackPages(road, "slow", 8);
    const StandIn standIn = Use(road, Unpacking::Slowly);
    size_t steps = 0;
    const pmtest::EachTurn turns([&] {
      const size_t now = Lines(standIn.File("STEPS"));
      if (now <= steps) return;
      clock.Advance(20000 * static_cast<int64_t>(now - steps));
      steps = now;
      pmtest::WriteFile(standIn.File("COUNTED"), std::to_string(steps));
    });
    const int64_t start = clock.Milliseconds();
    ASSERT_TRUE(ListOnly(path));
    EXPECT_EQ(Serve(path, "p8.jpg"), "page 8");
    // The events go on while the run ends: the reader's last lines wait for the ones before.
    EXPECT_TRUE(pmtest::WaitUntil([] {
      tk::DoEvents();
      return !modUn7Zip::PollRun();
    }));
    EXPECT_EQ(Pages(), (Texts{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg", "p8.jpg"}));
    EXPECT_GT(clock.Milliseconds() - start, 90000);
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// The listing's run goes on while its first page is read; the later pages are read as they land.
TEST_F(SevenZipRunTest, TheFirstPageIsReadWhileItsRunGoesOnAndTheRestAsTheyLand) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const std::string path = PackPages(road, "gated", 6);
    const StandIn standIn = Use(road, Unpacking::Gated);
    ASSERT_TRUE(ListOnly(path));
    EXPECT_EQ(Serve(path, "p1.jpg"), "page 1");
    EXPECT_FALSE(fs::exists(standIn.File("ENDED")));
    EXPECT_EQ(Pages(), Texts{"p1.jpg"});
    ASSERT_TRUE(pmtest::WriteFile(standIn.File("RELEASE"), ""));
    EXPECT_EQ(Serve(path, "p6.jpg"), "page 6");
    FinishSevenZipRun();
    EXPECT_TRUE(fs::exists(standIn.File("ENDED")));
    EXPECT_EQ(Pages(), (Texts{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"}));
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// A reader that spins is stopped once it spent its span of processor time without reading or
// writing, however long the clock says it ran, and the box names the limit and the page.
TEST_F(SevenZipRunTest, ASpinningReaderIsStoppedAndTheBoxNamesTheLimitAndThePage) {
  // The clock moves a second each turn: no run stands still long enough to be stopped for it.
  settings->work.stillMs = 3600 * 1000;
  platform::WorkTime spinning = settings->work;
  spinning.stallCpuMs = 200;
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const std::string path = PackPages(road, "spinning", 3);
    const StandIn standIn = Use(road, Unpacking::Spinning);
    const LimitsAfterTheListing limits(standIn, spinning);
    const pmtest::EachTurn turns([&] { clock.Advance(1000); });
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(ListOnly(path));
    EXPECT_EQ(BoxesSince(before), Texts{std::string("spinning.") + road.extension +
                                        ": the archive reader was stopped while it read page p1.jpg: it spent 0.2 s "
                                        "of processor time without reading or writing anything."});
    EXPECT_EQ(WorkFiles(), Texts{});
    std::ifstream pids(standIn.File("PIDS"));
    for (pid_t pid = 0; pids >> pid;) EXPECT_FALSE(rartest::Alive(pid)) << pid;
  }
}

// A sparse archive whose middle entry is a hole of 1 TiB: a reader going through it reads all the
// while, so it never spins, and its processor time is bounded by what the file holds (a few
// blocks), not by its apparent size, which would allow hours here.
TEST_F(SevenZipRunTest, AReaderGoingThroughAHoleIsStoppedByTheWorkOfWhatTheArchiveHolds) {
  const std::string path = folder + "/hole.cb7";
  ASSERT_TRUE(sevenziptest::WriteSolidWithHoles(
      path, {{"p1.jpg", "page 1"}, {"hole.bin", "", uint64_t{1} << 40}, {"p2.jpg", "page 2"}}));
  ASSERT_LT(platform::ArchiveBytesHeld(path), uint64_t{1} << 20);
  const StandIn standIn = Use(kRoads[0], Unpacking::Whole);
  const LimitsAfterTheListing limits(standIn, ASecondOfWork());
  const size_t before = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  ASSERT_TRUE(ListOnly(path));
  EXPECT_EQ(Serve(path, "p1.jpg"), "page 1");
  EXPECT_EQ(Serve(path, "p2.jpg"), "");
  FinishSevenZipRun();
  EXPECT_EQ(BoxesSince(before), Texts{"hole.cb7: the archive reader was stopped while it read page p2.jpg: it used "
                                      "up its 1 s of processor time."});
  EXPECT_EQ(Pages(), Texts{"p1.jpg"});
}

// A comic only 7zz reads (two names the library makes alike) whose first page is followed by a hole
// of terabytes: the page is placed, and read, as soon as 7zz wrote it, while 7zz goes on through the
// hole, far from the end its work allows.
TEST_F(SevenZipRunTest, APageBeforeAHoleIsReadWhile7zzGoesOnThroughIt) {
  settings->work.baseCpuMs = 30000;
  settings->work.bytesPerCpuSecond = uint64_t{1} << 30;
  const std::string composed = "\xC3\xA9.jpg", decomposed = "e\xCC\x81.jpg";
  const std::string path = folder + "/hole.cb7";
  ASSERT_TRUE(sevenziptest::WriteSolidWithHoles(
      path, {{composed, "page 1"}, {"hole.bin", "", uint64_t{4} << 40}, {decomposed, "page 2"}}));
  // 7zz, marking that it unpacks.
  const std::string program = folder + "/7zz-marking", unpacks = folder + "/7zz-unpacks";
  std::ofstream(program) << "#!/bin/sh\n[ \"$1\" = x ] && : > '" << unpacks << "'\nexec /usr/bin/7zz \"$@\"\n";
  fs::permissions(program, fs::perms::owner_all);
  modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = program;
  ASSERT_TRUE(ListOnly(path));
  EXPECT_TRUE(fs::exists(unpacks));
  EXPECT_TRUE(modUn7Zip::PollRun());
  EXPECT_EQ(Serve(path, composed), "page 1");
  modUn7Zip::EndRun();
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// A page read ahead whose reader a limit stopped is no missing page: it is left to its show, which
// tells the limit at once, without reading the archive through again for it.
TEST_F(SevenZipRunTest, APageReadAheadWhoseReaderALimitStoppedIsLeftToItsShowWhichTellsItAtOnce) {
  const std::string path = folder + "/hole.cb7";
  ASSERT_TRUE(sevenziptest::WriteSolidWithHoles(
      path, {{"p1.jpg", "page 1"}, {"hole.bin", "", uint64_t{1} << 40}, {"p2.jpg", "page 2"}}));
  // The helper, counting its runs.
  const StandIn standIn = Use(kRoads[0], Unpacking::Whole);
  const LimitsAfterTheListing limits(standIn, ASecondOfWork());
  const std::string runs = standIn.File("CALLS");
  ASSERT_TRUE(ListOnly(path));
  EXPECT_EQ(Serve(path, "p1.jpg"), "page 1");
  const uint64_t leftBefore = containers::PagesLeftToShow();
  const size_t before = host.MsgBoxes().size();
  {
    const containers::PageRequestScope ahead({.asked = false, .way = containers::ReadingWay::Forward, .ahead = true});
    EXPECT_FALSE(modUn7Zip::Extract7ZipFile(path, modUn7Zip::Temp7ZipFolder + "p2.jpg",
                                            pmtest::FreshFolder("out") + "/", "p2.jpg", false));
  }
  FinishSevenZipRun();
  EXPECT_EQ(containers::PagesLeftToShow(), leftBefore + 1);
  EXPECT_EQ(BoxesSince(before), Texts{});
  const size_t runsBefore = Lines(runs);
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_EQ(Serve(path, "p2.jpg"), "");
  EXPECT_EQ(BoxesSince(before), Texts{"hole.cb7: the archive reader was stopped while it read page p2.jpg: it used "
                                      "up its 1 s of processor time."});
  EXPECT_EQ(Lines(runs), runsBefore);
}

// A page read ahead that the run under way does not take leaves the run on and waits for its show;
// a page asked for outside the run ends it and starts the run of that page.
TEST_F(SevenZipRunTest, APageReadAheadLeavesTheRunOnAndAPageAskedOutsideItEndsIt) {
  const Road& road = kRoads[0];
  // Pages of zeros: the archive's budget holds two of them.
  constexpr uint64_t kPage = 200000;
  settings->maxEntryBytes = kPage;
  std::vector<std::pair<std::string, std::string>> pages;
  for (int i = 1; i <= 8; ++i) pages.emplace_back("p" + std::to_string(i) + ".jpg", std::string(kPage, '\0'));
  const std::string path = Pack("tar -czf ARC *.jpg", "zeros.cbt", pages);
  ASSERT_LT(containers::ArchiveBudget(path), 3 * kPage);
  const StandIn standIn = Use(road, Unpacking::Gated);
  ASSERT_TRUE(ListOnly(path));
  const auto running = [&](size_t run) {
    std::ifstream pids(standIn.File("PIDS"));
    pid_t pid = 0;
    for (size_t i = 0; i <= run; ++i)
      if (!(pids >> pid)) return false;
    return rartest::Alive(pid);
  };
  ASSERT_TRUE(running(0));
  const uint64_t leftBefore = containers::PagesLeftToShow();
  {
    const containers::PageRequestScope ahead({.asked = false, .way = containers::ReadingWay::Forward, .ahead = true});
    EXPECT_EQ(Serve(path, "p6.jpg"), "");
  }
  EXPECT_EQ(containers::PagesLeftToShow(), leftBefore + 1);
  EXPECT_TRUE(running(0));
  {
    const containers::PageRequestScope asked({.asked = true, .way = containers::ReadingWay::Jump});
    EXPECT_EQ(Serve(path, "p6.jpg"), std::string(kPage, '\0'));
  }
  EXPECT_FALSE(running(0));
  EXPECT_TRUE(running(1));
  EXPECT_TRUE(host.MsgBoxes().empty());
  ASSERT_TRUE(pmtest::WriteFile(standIn.File("RELEASE"), ""));
}

// A page waited for while the run under way writes it is given up at once once the reader asks for
// something else (a jump, another document): the wait returns quietly, the run goes on, and the page
// is there the next time it is asked for.
TEST_F(SevenZipRunTest, AWaitGivenUpReturnsAtOnceQuietlyAndTheRunGoesOn) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const std::string path = PackPages(road, "givenup", 6);
    const StandIn standIn = Use(road, Unpacking::Gated);
    ASSERT_TRUE(ListOnly(path));
    ASSERT_EQ(Serve(path, "p1.jpg"), "page 1");
    {
      const platform::GiveUpScope show;
      int turns = 0;
      // The reader asks at once; a wait that does not give up is let go much later.
      const pmtest::EachTurn asks([&] {
        if (++turns == 1) platform::RequestGiveUp();
        if (turns == 200) pmtest::WriteFile(standIn.File("RELEASE"), "");
      });
      EXPECT_EQ(Serve(path, "p6.jpg"), "");
      EXPECT_LT(turns, 200);
    }
    EXPECT_FALSE(fs::exists(standIn.File("ENDED")));
    ASSERT_TRUE(pmtest::WriteFile(standIn.File("RELEASE"), ""));
    FinishSevenZipRun();
    EXPECT_EQ(Serve(path, "p6.jpg"), "page 6");
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// The run goes on while its archive is open, even before it became the open document, and ends
// once another document is.
TEST_F(SevenZipRunTest, TheRunEndsOnceAnotherDocumentIsOpen) {
  const Road& road = kRoads[0];
  const std::string path = PackPages(road, "open", 4);
  const StandIn standIn = Use(road, Unpacking::Gated);
  modMainStart::FileList().SetTag(folder + "/before.cbz");
  ASSERT_TRUE(ListOnly(path));
  const auto running = [&] {
    std::ifstream pids(standIn.File("PIDS"));
    pid_t pid = 0;
    return pids >> pid && rartest::Alive(pid);
  };
  EXPECT_TRUE(modUn7Zip::PollRun());
  modMainStart::FileList().SetTag(path);
  EXPECT_TRUE(modUn7Zip::PollRun());
  EXPECT_TRUE(running());
  modMainStart::FileList().SetTag(folder + "/after.cbz");
  EXPECT_FALSE(modUn7Zip::PollRun());
  EXPECT_FALSE(running());
  EXPECT_EQ(Pages(), Texts{"p1.jpg"});
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// The staging folder beside the work folder has a name nobody can make first: another user who
// saw the work folder and made "<work folder>.stage" blocks nothing.
TEST_F(SevenZipListerTest, AStagingNameTakenFirstBlocksNothing) {
  const std::string path = Pack("tar -cf ARC .", "a.cbt", {{"p.jpg", "page"}});
  const std::string work = pmtest::FreshFolder("work");
  const std::string taken = work + ".stage";
  fs::create_directory(taken);
  if (geteuid() != 0 || chown(taken.c_str(), 65534, 65534) != 0) chmod(taken.c_str(), 0555);
  std::string failure;
  EXPECT_EQ(platform::sevenzip::UnpackWithLibrary(
                path, work, [](size_t, const std::string& name) { return name; }, kRoomy, failure),
            platform::sevenzip::Outcome::Done)
      << failure;
  EXPECT_EQ(pmtest::ReadFile(work + "/p.jpg"), "page");
  EXPECT_EQ(Beside(work + "/"), Texts{".stage"});
}

// Once the program's end is asked for, neither reader starts (each would leave a mark): the run
// ends as one the end stopped, with nothing to tell, never as a reader that could not be started.
TEST_F(SevenZipListerTest, OnceTheEndIsAskedForNoReaderStartsAndNoFailureIsTold) {
  const std::string path = Pack("tar -cf ARC .", "a.cbt", {{"p.jpg", "page"}});
  const std::string reader = pmtest::FreshFolder("reader") + "/reader", mark = reader + ".started";
  std::ofstream(reader) << "#!/bin/sh\n: > '" << mark << "'\nexec sleep 30\n";
  fs::permissions(reader, fs::perms::owner_all);
  rartest::ScopedRunSettings settings;
  settings->helper = reader;
  const platform::sevenzip::PlaceFn same = [](size_t, const std::string& name) { return name; };
  struct Case {
    const char* name;
    std::function<platform::sevenzip::Outcome(const std::string& work, std::string& failure)> run;
  };
  const Case cases[] = {
      {"the helper",
       [&](const std::string& work, std::string& failure) {
         return platform::sevenzip::UnpackWithLibrary(path, work, same, kRoomy, failure);
       }},
      {"7zz",
       [&](const std::string& work, std::string& failure) {
         return platform::sevenzip::UnpackWithProgram(reader, path, work, "", same, {{"p.jpg", 4}}, kRoomy, failure);
       }},
  };
  const pmtest::ScopedEndRequest ending;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string work = pmtest::FreshFolder("work");
    std::string failure;
    EXPECT_EQ(c.run(work, failure), platform::sevenzip::Outcome::Stopped);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(work + "/p.jpg"));
  }
  EXPECT_FALSE(fs::exists(mark));
}

// The real helper limits its own address space before it reads: a tar whose xz decoder asks for
// 385 MiB (a dictionary of 384 MiB for one small page) unpacks under 1 GiB, not under 256 MiB.
TEST(SevenZipHelper, KeepsToItsAddressSpaceLimit) {
#ifdef PELMORAD_SANITIZE
  GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room for an address-space limit";
#endif
  pmtest::IsolatedEnvironment environment;
  const std::string source = pmtest::FreshFolder("hungry");
  ASSERT_TRUE(pmtest::WriteFile(source + "/p.jpg", "page"));
  ASSERT_TRUE(RunIn(source, "tar -cf hungry.tar p.jpg && xz --lzma2=dict=384MiB hungry.tar"));
  const std::string path = source + "/hungry.tar.xz";
  rartest::ScopedRunSettings settings;
  struct Case {
    const char* name;
    uint64_t limit;
    platform::sevenzip::Outcome outcome;
    bool unpacked;
  };
  const Case cases[] = {
      {"256 MiB: the decoder finds no memory", 256u << 20, platform::sevenzip::Outcome::Damaged, false},
      {"1 GiB", 1u << 30, platform::sevenzip::Outcome::Done, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings->addressSpaceBytes = c.limit;
    const std::string work = pmtest::FreshFolder("work");
    std::string failure;
    EXPECT_EQ(platform::sevenzip::UnpackWithLibrary(
                  path, work, [](size_t, const std::string& name) { return name; }, kRoomy, failure),
              c.outcome);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(fs::exists(work + "/p.jpg"), c.unpacked);
  }
}

// The library's unpacking writes no entry past the cap, leaving a larger one out unread, and ends
// its run before the first file past its budget: no damage, the files before it written.
TEST(SevenZipHelper, WritesNoEntryPastTheCapNorMoreThanTheBudget) {
  pmtest::IsolatedEnvironment environment;
  constexpr uint64_t kCap = 1 << 20;
  rartest::ScopedRunSettings settings;
  settings->maxEntryBytes = kCap;
  struct Case {
    const char* name;
    std::string make;  // run in a folder holding a.jpg (1 KiB), big.jpg (2 MiB) and z1.jpg ... z6.jpg
                       // (1 MiB of zeros each), writing the archive "x"
    platform::sevenzip::Outcome outcome;
    Texts unpacked;
  };
  const Case cases[] = {
      {"a page larger than the cap", "tar -cf x a.jpg big.jpg", platform::sevenzip::Outcome::Done, {"a.jpg"}},
      {"six pages within the cap, from a few kilobytes",
       "tar -czf x a.jpg z1.jpg z2.jpg z3.jpg z4.jpg z5.jpg z6.jpg",
       platform::sevenzip::Outcome::Done,
       {"a.jpg", "z1.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = pmtest::FreshFolder("capped");
    ASSERT_TRUE(pmtest::WriteFile(source + "/a.jpg", std::string(1024, 'a')));
    ASSERT_TRUE(pmtest::WriteFile(source + "/big.jpg", std::string(2 * kCap, 'b')));
    for (int i = 1; i <= 6; ++i)
      ASSERT_TRUE(pmtest::WriteFile(source + "/z" + std::to_string(i) + ".jpg", std::string(kCap, '\0')));
    ASSERT_TRUE(RunIn(source, c.make));
    const std::string work = pmtest::FreshFolder("work");
    std::string failure;
    const platform::sevenzip::Run run{0, platform::ArchiveBudgetBytes(fs::file_size(source + "/x"), kCap), 0};
    EXPECT_EQ(platform::sevenzip::UnpackWithLibrary(
                  source + "/x", work, [](size_t, const std::string& name) { return name; }, run, failure),
              c.outcome);
    Texts unpacked;
    for (const auto& item : fs::directory_iterator(work)) unpacked.push_back(item.path().filename().string());
    std::sort(unpacked.begin(), unpacked.end());
    EXPECT_EQ(unpacked, c.unpacked);
  }
}

// The library's unpacking keeps to a budget of disk: what its files take, tiny ones a block each,
// pages all hole nothing but their blocks, however many bytes they name.
TEST(SevenZipHelper, ItsBudgetCountsTheBlocksItsFilesTake) {
  pmtest::IsolatedEnvironment environment;
  constexpr uint64_t kHole = 1 << 20;
  constexpr uint64_t kBlock = platform::kDiskBlockBytes;
  struct Case {
    const char* name;
    std::string make;  // run in a folder holding t101.jpg ... t120.jpg (a byte each) and h1.jpg, h2.jpg
                       // (1 MiB all hole each), writing the archive "x"
    uint64_t budget;
    size_t unpacked;
  };
  const Case cases[] = {
      {"twenty one-byte pages, a budget of five blocks", "tar -cf x t*.jpg", 5 * kBlock, 5},
      {"two pages all hole, a budget of one and a few blocks", "tar --format=gnu -S -cf x h1.jpg h2.jpg",
       kHole + 4 * kBlock, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = pmtest::FreshFolder("pages");
    for (int i = 1; i <= 20; ++i) ASSERT_TRUE(pmtest::WriteFile(source + "/t" + std::to_string(100 + i) + ".jpg", "t"));
    for (const char* hole : {"/h1.jpg", "/h2.jpg"}) {
      std::ofstream(source + hole).close();
      fs::resize_file(source + hole, kHole);
    }
    ASSERT_TRUE(RunIn(source, c.make));
    const std::string work = pmtest::FreshFolder("work");
    std::string failure;
    EXPECT_EQ(platform::sevenzip::UnpackWithLibrary(
                  source + "/x", work, [](size_t, const std::string& name) { return name; }, {0, c.budget, 0}, failure),
              platform::sevenzip::Outcome::Done);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(work), fs::directory_iterator())), c.unpacked);
  }
}

// One file of 1,000 bytes, named as the stand-ins below take it.
const std::vector<platform::sevenzip::Entry> kOneFile = {{"p.jpg", 1000}};

// 7zz runs under its limits: its address space and largest file from its start, its work, and what
// it writes within its run's budget; a limit met stops it.
TEST(SevenZipProgram, RunsUnderItsLimits) {
  pmtest::IsolatedEnvironment environment;
  const std::string bin = pmtest::FreshFolder("bin");
  const std::string program = bin + "/7zz", limits = bin + "/limits";
  // The stand-in writes its limits, then does what the case asks (in the folder it was given).
  std::ofstream(program) << "#!/bin/sh\ncat /proc/$$/limits > '" << limits << "'\ncd \"${7#-o}\"\n"
                         << "eval \"$STANDIN_7ZZ\"\n";
  fs::permissions(program, fs::perms::owner_all);
  struct Case {
    const char* name;
    const char* script;
    bool advanceClock;
  };
  const Case cases[] = {
      // Files that take the disk they hold: past the budget at the second.
      {"writing past its budget", "for i in 1 2 3; do head -c 1M /dev/zero > f$i; done; sleep 60", false},
      {"standing still", "sleep 60", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string work = pmtest::FreshFolder("work");
    pmtest::WriteFile(work + "/a.7z", "7z");
    rartest::ScopedVariable script("STANDIN_7ZZ", c.script);
    platform::FakeClock clock;
    platform::ScopedClock scope(clock);
    rartest::ScopedRunSettings settings;
    settings->pump = [&] {
      if (c.advanceClock && fs::exists(limits)) clock.Advance(1000);
    };
    fs::remove(limits);
    std::string failure;
    const platform::sevenzip::Run run{0, (1u << 20) + 1000, 0};
    EXPECT_EQ(platform::sevenzip::UnpackWithProgram(
                  program, work + "/a.7z", work, "", [](size_t, const std::string& name) { return name; }, kOneFile,
                  run, failure),
              platform::sevenzip::Outcome::Stopped);
    const std::string written = pmtest::ReadFile(limits);
    EXPECT_NE(written.find("Max address space         2147483648           2147483648           bytes"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("Max file size             268435456            268435456            bytes"),
              std::string::npos)
        << written;
  }
}

// 7zz writes only the files its listing lets through, in runs within the budget: an archive of
// countless entries in a method the library cannot read leaves no more files than the listing takes,
// however many it holds. The 7zz of the settings counts what each of its runs created.
TEST_F(SevenZipListerTest, TheUnpackerWritesOnlyTheFilesTheListingTakes) {
  Texts files;
  std::vector<std::pair<std::string, std::string>> contents = {{"fileinfo.txt", "info"}};
  for (int i = 0; i < 1200; ++i) contents.emplace_back("junk/" + std::to_string(i) + ".dat", "j");
  for (int i = 0; i < 10300; ++i) contents.emplace_back("pages/" + std::to_string(100000 + i) + ".jpg", "p");
  const std::string path = Pack("7zz a -bd -m0=Deflate64 ARC .", "many.cb7", contents);
  const std::string counts = folder + "/created", wrapper = folder + "/7zz-counting";
  std::ofstream(wrapper) << "#!/bin/sh\n/usr/bin/7zz \"$@\"; code=$?\n"
                         << "for a; do case $a in -o*) find \"${a#-o}\" -type f | wc -l >> '" << counts
                         << "';; esac; done\nexit $code\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = wrapper;
  // The library takes Deflate64 for damage and hands over to 7zz.
  ASSERT_TRUE(List(path));
  EXPECT_EQ(holder.ListInputAux.ListCount(), 10000);
  EXPECT_EQ(infoEntry, modUn7Zip::Temp7ZipFolder + "fileinfo.txt");
  EXPECT_EQ(WorkFiles().size(), 11000u);
  std::ifstream created(counts);
  size_t runs = 0;
  for (size_t count = 0; created >> count; ++runs) EXPECT_LE(count, 11000u);
  EXPECT_EQ(runs, 1u);
}

// 7zz cannot be stopped before an entry, as the library is: it runs only with the room, and is
// stopped once it took it. The stand-in takes 1.5 GiB in pages of the largest size, within the
// budget of its archive (1 GiB, sparse), then would end well after a while.
TEST(SevenZipProgram, RunsOnlyWithRoomAndIsStoppedOnceItIsGone) {
  pmtest::IsolatedEnvironment environment;
  const std::string bin = pmtest::FreshFolder("bin");
  const std::string work = pmtest::FreshFolder("work");
  const uint64_t available = fs::space(work).available;
  if (available < (uint64_t{6} << 30)) GTEST_SKIP() << "less than 6 GiB free for the stand-in to take";
  const std::string program = bin + "/7zz", ran = bin + "/ran";
  std::ofstream(program) << "#!/bin/sh\n: > '" << ran << "'\n"
                         << "for i in 1 2 3 4 5 6; do fallocate -l 256M \"${7#-o}/big$i\" || exit 1; done; sleep 30\n";
  std::ofstream(work + "/a.7z").close();
  fs::resize_file(work + "/a.7z", uint64_t{1} << 30);
  fs::permissions(program, fs::perms::owner_all);
  struct Case {
    const char* name;
    uint64_t reserve;
    bool started;
  };
  const Case cases[] = {
      {"too little free before it starts", available + (uint64_t{1} << 40), false},
      {"the room taken while it runs", available - (uint64_t{1} << 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(ran);
    std::string failure;
    const platform::sevenzip::Run run{0, uint64_t{8} << 30, c.reserve};
    EXPECT_EQ(platform::sevenzip::UnpackWithProgram(
                  program, work + "/a.7z", work, "", [](size_t, const std::string& name) { return name; }, kOneFile,
                  run, failure),
              platform::sevenzip::Outcome::NoRoom);
    EXPECT_EQ(fs::exists(ran), c.started);
    for (int i = 1; i <= 6; ++i) fs::remove(work + "/big" + std::to_string(i));
  }
}

// Another user's racer in a shared folder: as soon as a folder whose name begins with `start`
// appears in `parent`, it plants an entry (`plant`) under that folder's name and ".list".
class ListPlanter {
 public:
  ListPlanter(const std::string& parent, const std::string& start, std::function<void(const std::string&)> plant)
      : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(watch_, parent.c_str(), IN_CREATE), 0);
    thread_ = std::jthread([this, parent, start, plant](std::stop_token stop) {
      while (!stop.stop_requested()) {
        pollfd ready{watch_, POLLIN, 0};
        if (poll(&ready, 1, 10) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = read(watch_, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          const std::string name = event->len > 0 ? event->name : "";
          if ((event->mask & IN_ISDIR) != 0 && name.starts_with(start)) plant(parent + "/" + name + ".list");
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
    });
  }
  ~ListPlanter() {
    thread_.request_stop();
    thread_.join();
    close(watch_);
  }
  ListPlanter(const ListPlanter&) = delete;
  ListPlanter& operator=(const ListPlanter&) = delete;

 private:
  int watch_;
  std::jthread thread_;
};

// 7zz cannot write a file and a folder of one name in one run (the folder goes, and with it its
// files): a run ends before the second of such two, which the next run takes.
TEST(SevenZipProgram, ARunNeverHoldsAFileAndAFolderOfOneName) {
  using platform::sevenzip::Entry;
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    size_t from;
    std::vector<size_t> files;
  };
  const Case cases[] = {
      {"the folder's file first", {{"x.png/y.png", 1}, {"x.png", 1}, {"z.jpg", 1}}, 0, {0}},
      {"the file first", {{"x.png", 1}, {"x.png/y.png", 1}, {"z.jpg", 1}}, 0, {0}},
      {"the next run", {{"x.png/y.png", 1}, {"x.png", 1}, {"z.jpg", 1}}, 1, {1, 2}},
      {"deeper, with dot levels", {{"./a/x.png", 1}, {"a/x.png/b/c.jpg", 1}}, 0, {0}},
      {"a name that only begins alike", {{"x.png", 1}, {"x.png2/y.png", 1}, {"x.pn/g.png", 1}}, 0, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::sevenzip::RunFiles(c.entries, {c.from, 1 << 20, 0}), c.files);
  }
}

// 7zz's list of names lies inside the run's stage, a folder of ours closed to others: a link to a
// file of the user's or a FIFO planted beside the stage the moment it appears, in a shared folder,
// gets nothing, blocks nothing, and the run unpacks its page.
TEST(SevenZipProgram, ItsListOfNamesLiesInsideThePrivateStage) {
  pmtest::IsolatedEnvironment environment;
  const std::string source = pmtest::FreshFolder("pages");
  ASSERT_TRUE(pmtest::WriteFile(source + "/p.jpg", "page"));
  // Deflate64: only 7zz reads it.
  ASSERT_TRUE(RunIn(source, "7zz a -bd -m0=Deflate64 a.cb7 p.jpg > /dev/null"));
  const std::string mine = pmtest::FreshFolder("mine") + "/notes.txt";
  // 7zz, once it has told the mode and owner of the folder its list lies in.
  const std::string program = pmtest::FreshFolder("bin") + "/7zz", listFolder = program + ".list-folder";
  std::ofstream(program) << "#!/bin/sh\nfor a; do case $a in -i@*) stat -c '%a %u' \"$(dirname \"${a#-i@}\")\" > '"
                         << listFolder << "';; esac; done\nexec /usr/bin/7zz \"$@\"\n";
  fs::permissions(program, fs::perms::owner_all);
  std::vector<int> readers;
  struct Case {
    const char* name;
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a link to a file of the user's", [&](const std::string& path) { symlink(mine.c_str(), path.c_str()); }},
      // Read without waiting, so a list written into it would not block the run.
      {"a FIFO",
       [&](const std::string& path) {
         if (mkfifo(path.c_str(), 0600) == 0) readers.push_back(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pmtest::WriteFile(mine, "mine"));
    const std::string shared = pmtest::FreshFolder("shared");
    chmod(shared.c_str(), 01777);
    const std::string work = shared + "/work";
    ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    std::string failure;
    {
      ListPlanter planter(shared, "work.stage-", c.plant);
      EXPECT_EQ(platform::sevenzip::UnpackWithProgram(
                    program, source + "/a.cb7", work, "", [](size_t, const std::string& name) { return name; },
                    {{"p.jpg", 4}}, kRoomy, failure),
                platform::sevenzip::Outcome::Done)
          << failure;
    }
    EXPECT_EQ(pmtest::ReadFile(work + "/p.jpg"), "page");
    EXPECT_EQ(pmtest::ReadFile(mine), "mine");
    for (const int reader : readers) {
      char got = 0;
      EXPECT_LE(read(reader, &got, 1), 0) << "the list went into the FIFO";
      close(reader);
    }
    readers.clear();
    EXPECT_EQ(pmtest::ReadFile(listFolder), "700 " + std::to_string(geteuid()) + "\n");
  }
}

}  // namespace
}  // namespace archivetest
