/*
 * Checks the periodic writer that brings changed settings into the file, and the renewal of file
 * associations that it starts once after a program start. A tick gets the store, the interval and
 * a renewal callback; the first one only lengthens the interval, later ones write and renew. The
 * renewal tests use a recording store in place of the desktop, which hands back the ids registered
 * with it. Whether an extension is registered again depends on the version read from its current
 * id and on whether this is the first start.
 */
#include "core/modConfigWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/AssociationStore.h"
#include "core/ConfigStore.h"
#include "core/modPUC.h"
#include "platform/Files.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace {

using configtest::FileSlots;

// A store bound to a fresh file, as after the whole write at start.
struct WriterFixture {
  std::string path = pmtest::FreshFolder() + "/pelmorad.cfg";
  ConfigStore store;
  // Any start value other than 5000 makes the next tick count as the first one. Tests that are not
  // about that tick set 5000 themselves and get a write from their first call.
  int32_t interval = 400;
  std::vector<bool> renewals;  // the firstStart argument of each renewal
  // The callback keeps a pointer to this fixture, so a copy of the fixture would still record into
  // the original; use it where it was created.
  modConfigWriter::AssociationRenewal renew = [this](bool firstStart) { renewals.push_back(firstStart); };

  // The start count goes into slot 10 in its scrambled form; "1" is what makes the writer report a
  // first start. The pending flag is set by hand, since without it no renewal would be due.
  explicit WriterFixture(const std::string& starts) {
    pmtest::WriteFile(path, configtest::ConfigText({{10, modPUC::EncodeString(starts)}}));
    configtest::Bind(store, path);
    store.ReassociatePending = true;
  }
  void Tick() { modConfigWriter::WriterTick(store, interval, renew); }
};

// The first tick only moves the interval from 400 to 5000. The change keeps its mark meanwhile,
// which is why the second tick can still write it.
TEST(ConfigWriter, FirstTickWritesNothing) {
  WriterFixture w("1");
  const std::string before = pmtest::ReadFile(w.path);
  w.store.ChangeSetting(5, "five");

  w.Tick();
  EXPECT_EQ(w.interval, 5000);
  EXPECT_EQ(pmtest::ReadFile(w.path), before);
  EXPECT_TRUE(w.store.ConfigChanged);
  EXPECT_TRUE(w.renewals.empty());

  w.Tick();
  EXPECT_EQ(FileSlots(w.path)[5], "five");
  EXPECT_FALSE(w.store.ConfigChanged);
}

// The first tick only sets the interval, the second renews and clears the flag, and the third
// shows that the renewal is not repeated. The expected vector has one element: true for start
// count "1", false for "2".
TEST(ConfigWriter, AssociationsAreRenewedOnceAfterAStart) {
  for (const char* starts : {"1", "2"}) {
    SCOPED_TRACE(starts);
    WriterFixture w(starts);
    w.Tick();
    w.Tick();
    w.Tick();
    EXPECT_EQ(w.renewals, std::vector<bool>{std::string(starts) == "1"});
    EXPECT_FALSE(w.store.ReassociatePending);
  }
}

// The program's end asked for: its last writes still go to the file, but the desktop's
// associations, icons and their tools wait for a later start.
TEST(ConfigWriter, OnceTheEndIsAskedForTheSettingsAreWrittenButNoAssociationIsRenewed) {
  WriterFixture w("1");
  w.Tick();
  w.store.ChangeSetting(5, "five");
  // Created after the first tick, so it meets the very tick that would otherwise both write and
  // renew.
  const pmtest::ScopedEndRequest ending;
  w.Tick();
  EXPECT_EQ(FileSlots(w.path)[5], "five");
  EXPECT_EQ(w.renewals, std::vector<bool>{});
}

// The store stays marked as changed after the failure, and nothing but that mark makes the next
// tick try again.
TEST(ConfigWriter, FailedWriteIsRetriedAtTheNextTick) {
  WriterFixture w("3");
  w.interval = 5000;
  w.store.ChangeSetting(7, "seven");
  platform::SetAtomicRenameFailsForTests(true);
  w.Tick();
  platform::SetAtomicRenameFailsForTests(false);
  EXPECT_EQ(FileSlots(w.path)[7], "");
  EXPECT_TRUE(w.store.ConfigChanged);

  w.Tick();
  EXPECT_EQ(FileSlots(w.path)[7], "seven");
  EXPECT_FALSE(w.store.ConfigChanged);
}

TEST(ConfigWriter, UnchangedStoreLeavesTheFileAlone) {
  WriterFixture w("3");
  w.interval = 5000;
  // The file is replaced behind the store's back. As no slot is marked, the tick must not touch
  // it; a needless whole write would bring back the store's older content and lose the other
  // instance's text.
  const std::string other = configtest::ConfigText({{5, "another instance"}});
  pmtest::WriteFile(w.path, other);
  w.Tick();
  EXPECT_EQ(pmtest::ReadFile(w.path), other);
}

// Associations by extension, as the desktop would hold them; registrations are recorded in
// order and take effect, except for the extension that is made to fail.
class RecordingAssociations : public core::AssociationStore {
 public:
  struct Registration {
    std::string extension, folder, name, progId, description;
    bool withIcon = false;  // a drawer came
    bool operator==(const Registration&) const = default;
  };

  // A missing entry is passed on as an empty id, which counts as somebody else's: version 0 when
  // foreign ids may be claimed, 99999 when not.
  int32_t GetAssociationVersion(const std::string& extension, bool claimForeign) override {
    auto found = progIds.find(extension);
    return core::AssociationVersionOf(found == progIds.end() ? "" : found->second, claimForeign);
  }
  void RegisterFileExtension(const std::string& extension, const std::string& folder, const std::string& name,
                             const std::string& progId, const std::string& description,
                             const core::IconDrawer& icon) override {
    // Thrown before anything is recorded, so the refused extension keeps its previous id and does
    // not appear among the registrations.
    if (extension == failing) throw std::runtime_error("the desktop refused " + extension);
    registered.push_back({extension, folder, name, progId, description, static_cast<bool>(icon)});
    // Takes effect at once, so a later version query for this extension sees the new id.
    progIds[extension] = progId;
  }
  std::vector<std::string> RegisteredExtensions() const {
    std::vector<std::string> names;
    for (const Registration& r : registered) names.push_back(r.extension);
    return names;
  }
  bool Registered(const std::string& extension) const {
    const std::vector<std::string> names = RegisteredExtensions();
    return std::find(names.begin(), names.end(), extension) != names.end();
  }

  std::map<std::string, std::string> progIds;  // no entry: nothing registered
  std::string failing;
  std::vector<Registration> registered;
};

// A drawer that draws nothing: the store only notes that one came.
const core::IconDrawer kBlankIcon = [](int) { return tk::PictureRef(); };

// The order is part of what is checked: registrations are compared with this list element by
// element.
const std::vector<std::string> kAllExtensions = {"cbr", "cbz", "cba",  "cb7",  "cbt",  "jpg", "jpeg", "jpe",
                                                 "bmp", "png", "webp", "heic", "heif", "tif", "jfif"};

// "cbz" stands for the comics and "jpg" for the images. The results fit one rule: register below
// version 2820, and at exactly 2820 only on a first start. A foreign id gives 0 for comics, so
// they are taken over, but 99999 for images, so those are left with the other program. The id in
// capitals still reads as 2830 and is not replaced.
TEST(AssociationRenewal, TakesComicsFromOthersAndImagesOnlyFromOlderBuilds) {
  struct Case {
    const char* name;
    std::optional<std::string> progId;  // of both "cbz" and "jpg"
    bool cbzFirst, cbzLater, jpgFirst, jpgLater;
  };
  const Case cases[] = {
      {"another program's", "Acme.ComicViewer.1", true, true, false, false},
      {"none", std::nullopt, true, true, false, false},
      {"an older build", "Pelmorad_2_790", true, true, true, true},
      {"this build: only the first start writes it again", "Pelmorad_2_820", true, false, true, false},
      {"a newer build, in capitals", "PELMORAD_2_830", false, false, false, false},
      {"the program without a build", "Pelmorad", true, true, true, true},
  };
  for (const Case& c : cases) {
    for (bool firstStart : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (firstStart ? ", first start" : ", later start"));
      // A new store for each run, since a registration changes the ids that the next run would
      // read.
      RecordingAssociations store;
      if (c.progId) store.progIds = {{"cbz", *c.progId}, {"jpg", *c.progId}};
      modConfigWriter::RenewAssociations(store, firstStart, "/opt/pelmorad", "pelmorad", kBlankIcon);
      EXPECT_EQ(store.Registered("cbz"), firstStart ? c.cbzFirst : c.cbzLater);
      EXPECT_EQ(store.Registered("jpg"), firstStart ? c.jpgFirst : c.jpgLater);
    }
  }
}

TEST(AssociationRenewal, RegistersTheFifteenExtensionsInOrderWithTheRunningProgram) {
  // The folder is handed on as given, with or without a slash at its end; the expected
  // registration repeats `folder` unchanged.
  for (const char* folder : {"/opt/pelmorad", "/opt/pelmorad/"}) {
    SCOPED_TRACE(folder);
    RecordingAssociations store;
    // An id of version 2700 makes all fifteen due even on a later start, the images included,
    // because it belongs to this program and is older than 2820.
    for (const std::string& extension : kAllExtensions) store.progIds[extension] = "Pelmorad_2_700";
    modConfigWriter::RenewAssociations(store, false, folder, "pelmorad", kBlankIcon);
    ASSERT_EQ(store.RegisteredExtensions(), kAllExtensions);
    for (const RecordingAssociations::Registration& r : store.registered) {
      EXPECT_EQ(r, (RecordingAssociations::Registration{r.extension, folder, "pelmorad", "Pelmorad_2_820", "Pelmorad",
                                                        true}));
    }
  }
}

// The callback here runs the real renewal inside a tick, so an error from one registration must
// stop neither the remaining extensions nor the writer.
TEST(AssociationRenewal, AFailingRegistrationLeavesTheRestGoingAndIsNotRetried) {
  WriterFixture w("4");
  RecordingAssociations store;
  for (const std::string& extension : kAllExtensions) store.progIds[extension] = "Pelmorad_2_700";
  store.failing = "cba";
  w.renew = [&](bool firstStart) { modConfigWriter::RenewAssociations(store, firstStart, "/opt/p", "p", kBlankIcon); };
  w.interval = 5000;
  w.Tick();
  std::vector<std::string> others = kAllExtensions;
  // Index 2 is "cba", the extension made to fail; the other fourteen must still come in their
  // order.
  others.erase(others.begin() + 2);
  EXPECT_EQ(store.RegisteredExtensions(), others);
  EXPECT_EQ(store.progIds["cba"], "Pelmorad_2_700");

  w.store.ChangeSetting(5, "five");
  w.Tick();
  // The second tick writes the new setting but adds no registration, so the refused extension is
  // not tried again during this run.
  EXPECT_EQ(store.registered.size(), others.size());
  EXPECT_EQ(FileSlots(w.path)[5], "five");
}

// The digits of an id are joined into one number, so "_2_820_b3" gives 28203. The program's name
// without digits gives 0, older than any build. Foreign ids give 0 if they may be claimed and
// otherwise 99999, which is above 2820 and so keeps them from being replaced.
TEST(AssociationRenewal, VersionOfAProgId) {
  struct Case {
    const char* progId;
    int32_t claimed, unclaimed;
  };
  const Case cases[] = {
      {"Pelmorad_2_820", 2820, 2820},
      {"pelmorad_2_820_b3", 28203, 28203},
      {"Pelmorad", 0, 0},
      {"Acme.Viewer", 0, 99999},
      {"", 0, 99999},
      {"Pelmorad_99999999999", 0, 99999},  // beyond 32 bits: read as a failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    EXPECT_EQ(core::AssociationVersionOf(c.progId, true), c.claimed);
    EXPECT_EQ(core::AssociationVersionOf(c.progId, false), c.unclaimed);
  }
}

}  // namespace
