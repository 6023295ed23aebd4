#include "core/modConfigWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/ConfigStore.h"
#include "core/modPUC.h"
#include "platform/Files.h"
#include "support/TestFolders.h"

namespace {

using configtest::FileSlots;

// A store bound to a fresh file, as after the whole write at start.
struct WriterFixture {
  std::string path = pmtest::FreshFolder() + "/pelmorad.cfg";
  ConfigStore store;
  int32_t interval = 400;
  std::vector<bool> renewals;  // the firstStart argument of each renewal
  modConfigWriter::AssociationRenewal renew = [this](bool firstStart) { renewals.push_back(firstStart); };

  explicit WriterFixture(const std::string& starts) {
    pmtest::WriteFile(path, configtest::ConfigText({{10, modPUC::EncodeString(starts)}}));
    configtest::Bind(store, path);
    store.ReassociatePending = true;
  }
  void Tick() { modConfigWriter::WriterTick(store, interval, renew); }
};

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
  const std::string other = configtest::ConfigText({{5, "another instance"}});
  pmtest::WriteFile(w.path, other);
  w.Tick();
  EXPECT_EQ(pmtest::ReadFile(w.path), other);
}

}  // namespace
