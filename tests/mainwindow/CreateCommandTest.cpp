// The create command with its dialogs played: where the save dialog starts, the name the chosen
// path becomes, the question before a file is replaced, the options dialog, the rar program of a
// cbr, and the job it hands to the progress window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "containers/jobs/frmFileInfo.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "mainwindow/CreateExtractFixture.h"
#include "platform/Process.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"

namespace {

constexpr int kCbz = 1, kCbr = 2;
using pmtest::kImages, pmtest::kPdf;
constexpr modMainStart::OpenModes kVideo = pmtest::kVideoFrames;

using Filters = std::vector<std::pair<std::string, std::string>>;

// An executable file (a shell script) at `path`.
std::string Program(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  pmtest::WriteFile(path, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST_F(CreateExtractTest, TheSaveDialogStartsFromTheOpenDocumentOrTheLastFolders) {
  const std::string created = pmtest::FreshFolder("created"), images = pmtest::FreshFolder("images");
  const std::string parent = pmtest::FreshFolder("parent"), opened = parent + "/opened";
  std::filesystem::create_directories(opened);
  const std::string gone = folder + "/gone";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string slot5, slot3, slot77, slot78;
    std::string startFolder;
    int filterIndex;
    std::string suggested;
  };
  const Case cases[] = {
      {"a cbr open: its folder, its filter and its name", [&] { OpenComic("comics/saga.cbr"); }, created, "", "1", "0",
       folder + "/comics/", kCbr, folder + "/comics/saga"},
      {"a cbz open: the cbz filter", [&] { OpenComic("comics/saga.cbz"); }, created, "", "2", "0", folder + "/comics/",
       kCbz, folder + "/comics/saga"},
      {"a zip open: the filter last used", [&] { OpenComic("comics/saga.zip"); }, created, "", "2", "0",
       folder + "/comics/", kCbr, folder + "/comics/saga"},
      {"a cbr open, earlier folders not offered: no folder at all", [&] { OpenComic("comics/saga.cbr"); }, created, "",
       "1", "1", "", kCbr, folder + "/comics/saga"},
      {"images: the folder of the last comic made", [] { modMainStart::OpenMode = kImages; }, created, images, "2", "0",
       created, kCbr, ""},
      {"images, that folder gone: the images' folder", [] { modMainStart::OpenMode = kImages; }, gone, images, "1", "0",
       images, kCbz, ""},
      {"a PDF: the images' folder is not offered, the folder opened last is; the PDF's name",
       [&] {
         modMainStart::OpenMode = kPdf;
         modMainStart::SourceDocumentPath = folder + "/docs/book.v2.pdf";
       },
       gone, images, "1", "0", parent + "/", kCbz, folder + "/docs/book.v2"},
      {"video frames: the video's name",
       [&] {
         modMainStart::OpenMode = kVideo;
         modMainStart::VideoSourcePath = folder + "/film.mkv";
       },
       gone, gone, "1", "1", "", kCbz, folder + "/film"},
  };
  SetSlot(2, opened);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    SetSlot(5, c.slot5);
    SetSlot(3, c.slot3);
    SetSlot(77, c.slot77);
    SetSlot(78, c.slot78);
    AnswerSave("", 1);
    main.menuCrearComprimido_Click();
    const tk::FileDialogRequest& asked = host.FileRequests().back();
    EXPECT_EQ(asked.initialFolder, c.startFolder);
    EXPECT_EQ(asked.filterIndex, c.filterIndex);
    EXPECT_EQ(asked.fileName, c.suggested);
    EXPECT_EQ(asked.title, "Create comic cb* file with image files loaded");
    EXPECT_EQ(asked.filters, (Filters{{"cbz file", " *.cbz"}, {"cbr file", "*.cbr"}}));
    EXPECT_TRUE(asked.pathMustExist);
    EXPECT_EQ(asked.owner, &main);
    // Cancelled: nothing stored, nothing shown.
    EXPECT_EQ(Slot(5), c.slot5);
    EXPECT_EQ(Slot(77), c.slot77);
    EXPECT_EQ(TakeLog(), "");
  }
}

// Each chosen name with the filter it was chosen with: the job writes the archive for that name
// (the writers make it beside the name and put it there when finished).
TEST_F(CreateExtractTest, TheChosenNameGetsTheFiltersExtension) {
  options.ok = true;
  struct Case {
    const char* name;
    std::string chosen;
    int filterIndex;
    std::string final;
    bool zip;
  };
  const std::string at = folder + "/out/";
  std::filesystem::create_directories(at + "my.comics");
  const Case cases[] = {
      {"no extension, cbz filter", at + "name", kCbz, at + "name.cbz", true},
      {"no extension, cbr filter", at + "name", kCbr, at + "name.cbr", false},
      {"trailing blanks go", at + "name  ", kCbz, at + "name.cbz", true},
      {"another extension stays", at + "name.v1", kCbz, at + "name.v1.cbz", true},
      {"a cbr name under the cbz filter stays a cbr", at + "x.cbr", kCbz, at + "x.cbr", false},
      {"the extension in any case", at + "X.CBZ", kCbr, at + "X.CBZ", true},
      {"a dot in a folder is no extension", at + "my.comics/Comic", kCbz, at + "my.comics/Comic.cbz", true},
  };
  modMainStart::OpenMode = kImages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(5, "");
    SetSlot(77, "1");
    ClearDirty();
    AnswerSave(c.chosen, c.filterIndex);
    ExpectOptionsDialog();
    ExpectCreationWindow();
    main.menuCrearComprimido_Click();
    EXPECT_EQ(TakeLog(), "frmFileInfo \"" + c.final.substr(c.final.rfind('/') + 1) + "\" over frmMain, create " +
                             c.final + (c.zip ? " zip" : " rar \"\""));
    EXPECT_EQ(Slot(5), c.final.substr(0, c.final.rfind('/') + 1));
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[77], c.filterIndex != kCbz);
    EXPECT_EQ(Slot(77), std::to_string(c.filterIndex));
  }
}

// The question before an existing file is replaced, No preselected; after a No the dialog comes
// again from its last answer and appends the filter's extension to any other.
TEST_F(CreateExtractTest, AnExistingFileIsReplacedOnlyAfterAYesAndNoAsksForAnotherName) {
  // A file of a temporary name's shape beside the name, written before this run, that no record of
  // an ended run names: another copy's creation under way, or the user's. It stays.
  const std::string old = File("old/x.cbz"), leftover = File("old/x.cbz.pmtmpAb12Cd");
  const std::string at = folder + "/old/";
  struct Save {
    std::string path;
    int filterIndex;
  };
  struct Case {
    const char* name;
    std::vector<Save> saves;
    std::vector<int> answers;
    std::string expected;
    bool slot5Stored;
  };
  const Case cases[] = {
      {"Yes",
       {{old, kCbz}},
       {tk::vbYes},
       "frmFileInfo \"x.cbz\" over frmMain, leftover there, create " + old + " zip",
       true},
      {"No, then a cbr name under the cbz filter",
       {{old, kCbz}, {at + "x.cbr", kCbz}},
       {tk::vbNo},
       "frmFileInfo \"x.cbr.cbz\" over frmMain, leftover there, create " + at + "x.cbr.cbz zip",
       true},
      {"No, then the existing name again, and Yes",
       {{old, kCbz}, {old, kCbz}},
       {tk::vbNo, tk::vbYes},
       "frmFileInfo \"x.cbz\" over frmMain, leftover there, create " + old + " zip",
       true},
      {"No, then Cancel: nothing", {{old, kCbz}, {"", kCbz}}, {tk::vbNo}, "", false},
  };
  options.during = [&] { log.push_back(std::filesystem::exists(leftover) ? "leftover there" : "leftover gone"); };
  modMainStart::OpenMode = kImages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::WriteFile(leftover, "half an archive");
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    SetSlot(5, "");
    const size_t asked = host.FileRequests().size(), questions = host.MsgBoxes().size();
    for (const Save& save : c.saves) AnswerSave(save.path, save.filterIndex);
    for (int answer : c.answers) host.AnswerMsgBox(answer);
    if (!c.expected.empty()) {
      ExpectOptionsDialog();
      ExpectCreationWindow();
    }
    main.menuCrearComprimido_Click();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(Slot(5), c.slot5Stored ? at : "");
    EXPECT_EQ(pmtest::ReadFile(old), "old/x.cbz");
    ASSERT_EQ(host.MsgBoxes().size(), questions + c.answers.size());
    const tk::TestHost::MsgBoxCall& question = host.MsgBoxes()[questions];
    EXPECT_EQ(question.prompt, "Overwrite this file?\n" + old);
    EXPECT_EQ(question.title, "Overwrite this file?");
    EXPECT_EQ(question.buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);
    if (c.saves.size() > 1) {
      const tk::FileDialogRequest& again = host.FileRequests()[asked + 1];
      EXPECT_EQ(again.fileName, old);
      EXPECT_EQ(again.filterIndex, kCbz);
    }
  }
}

// With a cbr open the suggested name is the comic's own: confirmed unchanged, it meets the comic
// and asks before replacing it.
TEST_F(CreateExtractTest, TheSuggestedNameConfirmedUnchangedAsksBeforeReplacingTheOpenComic) {
  const std::string comic = OpenComic("saga.cbr");
  AnswerSave(folder + "/saga", kCbr);
  host.AnswerMsgBox(tk::vbNo);
  AnswerSave("", kCbr);
  main.menuCrearComprimido_Click();
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Overwrite this file?\n" + comic);
  EXPECT_EQ(TakeLog(), "");
}

// The options dialog opens preset with the open comic's information; only its OK makes a job and
// gives the open comic the information entered.
TEST_F(CreateExtractTest, TheOptionsDialogIsPresetFromTheOpenComicAndOnlyItsOkMakesAJob) {
  using modMainStart::CbInfoComment;
  using modMainStart::CbInfoFields;
  const std::array<std::string, 4> entered = {"new comment", "new author", "2024", "manga"};
  struct Case {
    const char* name;
    bool comicOpen, ok;
    bool presetFromOpenFile;
    std::array<std::string, 4> preset;
    std::string comment;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"a comic open, OK",
       true,
       true,
       true,
       {"its comment", "its author", "", ""},
       "new comment",
       {"new author", "2024", "manga"}},
      {"a comic open, Cancel", true, false, true, {"its comment", "its author", "", ""}, "its comment", {"its author"}},
      {"images open, OK: nothing preset",
       false,
       true,
       false,
       {"earlier", "", "", ""},
       "new comment",
       {"new author", "2024", "manga"}},
  };
  options.fields = entered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.comicOpen) {
      OpenComic("comics/saga.cbz");
    } else {
      modMainStart::OpenMode = kImages;
    }
    modMainStart::CreateInfoFields = {"earlier", "", "", ""};
    CbInfoComment = "its comment";
    CbInfoFields = {"its author"};
    options.ok = c.ok;
    AnswerSave(folder + "/made/new.cbz", kCbz);
    ExpectOptionsDialog();
    if (c.ok) ExpectCreationWindow();
    main.menuCrearComprimido_Click();
    EXPECT_EQ(options.presetFromOpenFile, c.presetFromOpenFile);
    EXPECT_EQ(options.presetFields, c.preset);
    EXPECT_EQ(CbInfoComment, c.comment);
    EXPECT_EQ(CbInfoFields, c.fields);
    EXPECT_EQ(TakeLog().find("create ") != std::string::npos, c.ok);
  }
}

// The real options dialog, shown with the chosen name as its caption, decides: Esc makes nothing,
// OK makes the comic.
TEST_F(CreateExtractTest, TheOptionsDialogsAnswerDecidesWhetherTheComicIsMade) {
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case& c : {Case{"Esc", false}, Case{"OK", true}}) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = kImages;
    AnswerSave(folder + "/new.cbz", kCbz);
    host.OnModal<frmFileInfo>([&c](frmFileInfo& dialog) {
      EXPECT_EQ(dialog.Caption(), "new.cbz");
      if (c.ok) {
        dialog.cmdAceptar.SetValue(true);
      } else {
        tk::input::KeyPress(dialog.cmdCancelar, tk::vk::kEscape);
      }
      EXPECT_FALSE(dialog.IsLoaded());
    });
    if (c.ok) ExpectCreationWindow();
    main.menuCrearComprimido_Click();
    EXPECT_EQ(TakeLog().find("create ") != std::string::npos, c.ok);
    EXPECT_EQ(modMainStart::CreateRequestCancelled, !c.ok);
  }
}

// Which program makes a cbr: the stored rar, the PATH's, or the program's own writer; a password
// needs rar, which the user is asked to point at.
TEST_F(CreateExtractTest, ACbrIsMadeByTheRarFoundOrByTheOwnWriterUnlessItNeedsAPassword) {
  const std::string tools = folder + "/tools/";
  const std::string rar = Program(tools + "rar"), rarExe = Program(tools + "win/RAR.EXE"),
                    unrar = Program(tools + "unrar"), rarx = Program(tools + "rarx");
  const std::string onPath = binFolder + "/rar";
  const std::string made = folder + "/made/new.cbr";
  const std::string needed =
      "It has not found rar.exe and it is necessary to create the cbr file, select its path if it is installed";
  struct Case {
    const char* name;
    std::string slot23;
    bool rarOnPath;
    std::string password;
    std::optional<std::string> chosen;  // the rar dialog's answer; nullopt: not shown
    std::string program;                // the job's, when there is one
    bool job;
    std::string slot23After;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"the stored rar", rar, true, "", std::nullopt, rar, true, rar, {}},
      {"a stored rar.exe", rarExe, false, "", std::nullopt, rarExe, true, rarExe, {}},
      {"the stored one gone: the PATH's, stored", tools + "gone/rar", true, "", std::nullopt, onPath, true, onPath, {}},
      {"the stored one is another program: the PATH's", unrar, true, "pw", std::nullopt, onPath, true, onPath, {}},
      {"none, no password: the own writer", "", false, "", std::nullopt, "", true, "", {}},
      {"none, a password, the dialog cancelled", "", false, "pw", "", "", false, "", {needed, "rar.exe not found"}},
      {"none, a password, rar chosen", "", false, "pw", rar, rar, true, rar, {needed}},
      {"none, a password, another program chosen",
       "",
       false,
       "pw",
       rarx,
       "",
       false,
       rarx,
       {needed, "rar.exe not found"}},
  };
  modMainStart::OpenMode = kImages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(onPath);
    if (c.rarOnPath) Program(onPath);
    SetSlot(23, c.slot23);
    options.password = c.password;
    const size_t boxes = host.MsgBoxes().size(), asked = host.FileRequests().size();
    AnswerSave(made, kCbr);
    if (c.chosen) host.AnswerOpenFile({!c.chosen->empty(), {*c.chosen}, 1});
    for (size_t i = 0; i < c.messages.size(); ++i) host.AnswerMsgBox(tk::vbOK);
    ExpectOptionsDialog();
    if (c.job) ExpectCreationWindow();
    main.menuCrearComprimido_Click();
    EXPECT_EQ(TakeLog(), "frmFileInfo \"new.cbr\" over frmMain" +
                             (c.job ? ", create " + made + " rar \"" + c.program + "\"" : ""));
    EXPECT_EQ(Slot(23), c.slot23After);
    std::vector<std::string> messages;
    for (size_t i = boxes; i < host.MsgBoxes().size(); ++i) {
      messages.push_back(host.MsgBoxes()[i].prompt);
      EXPECT_EQ(host.MsgBoxes()[i].title, "Error");
      EXPECT_EQ(host.MsgBoxes()[i].buttons, tk::vbExclamation);
    }
    EXPECT_EQ(messages, c.messages);
    ASSERT_EQ(host.FileRequests().size(), asked + (c.chosen ? 2 : 1));
    if (c.chosen) {
      const tk::FileDialogRequest& request = host.FileRequests().back();
      EXPECT_EQ(request.title, "rar.exe not found");
      EXPECT_EQ(request.filters, (Filters{{"rar", "rar"}}));
      EXPECT_TRUE(request.fileMustExist);
    }
  }
}

// The whole road with the program's own writers: the new archive takes the chosen name only
// when it is whole, and nothing is left under the temporary name. No other name beside it goes,
// however like a temporary name it begins: the user's files, and one of that very shape that
// another running copy is writing, all written long before this run.
TEST_F(CreateExtractTest, TheMadeArchiveTakesTheChosenNameLeavingNoTemporaryFileAndTakingNoOtherName) {
  modProcessProgress::JobRunners programsOwn;
  modProcessProgress::ScopedJobRunners jobsDone{programsOwn};
  const std::string pages = pmtest::FreshFolder("pages"), out = pmtest::FreshFolder("out");
  modMainStart::OpenMode = kImages;
  modMainStart::IFileList& list = modMainStart::FileList();
  list.SetTag(pages);
  for (const char* page : {"p1.jpg", "p2.jpg", "p3.jpg"}) {
    pmtest::WriteFile(pages + "/" + page, std::string("bytes of ") + page);
    list.AddItem(pages + "/" + page, -1);
  }
  options.fields = {};
  struct Case {
    const char* name;
    std::string chosen;
    int filterIndex;
    bool replacing;
    std::string made;
  };
  const Case cases[] = {
      {"a cbz over an older file", out + "/x.cbz", kCbz, true, out + "/x.cbz"},
      {"a new cbr by the program's own writer", out + "/y", kCbr, false, out + "/y.cbr"},
  };
  const std::vector<std::string> others = {"x.cbz.pmtmp-notes.txt", "x.cbz.pmtmp.bak", "x.cbz.pmtmpQ7w8E9",
                                           "y.cbr.pmtmp.bak"};
  for (const std::string& name : others) {
    pmtest::WriteFile(out + "/" + name, "kept " + name);
    std::filesystem::last_write_time(out + "/" + name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.replacing) pmtest::WriteFile(c.made, "the older comic");
    AnswerSave(c.chosen, c.filterIndex);
    if (c.replacing) host.AnswerMsgBox(tk::vbYes);
    ExpectOptionsDialog();
    host.OnModal<frmProgressCreateCb>([](frmProgressCreateCb& window) { window.cmdAceptar.SetValue(true); });
    main.menuCrearComprimido_Click();
    platform::ProcessRequest listing{"/usr/bin/bsdtar", {"-tf", c.made}};
    listing.output = platform::OutputMode::Capture;
    // The pages, and the information file the options dialog's OK asks for unless told not to.
    EXPECT_EQ(platform::RunProcess(listing, {}).output, "FileInfo.txt\np1.jpg\np2.jpg\np3.jpg\n");
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(out)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"x.cbz", "x.cbz.pmtmp-notes.txt", "x.cbz.pmtmp.bak", "x.cbz.pmtmpQ7w8E9",
                                            "y.cbr", "y.cbr.pmtmp.bak"}));
  for (const std::string& name : others) EXPECT_EQ(pmtest::ReadFile(out + "/" + name), "kept " + name);
}

}  // namespace
