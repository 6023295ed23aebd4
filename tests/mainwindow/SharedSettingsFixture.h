#pragma once

#include <string>
#include <vector>

#include "core/ConfigStore.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/TestHost.h"
#include "support/ScopedPathOpener.h"
#include "support/TestFolders.h"

// The main window over a settings file of its own in a fresh folder, as the start leaves it (every
// line written, nothing marked changed; the comic manager's stores lie beside it), with a test
// host for message boxes. Another running copy
// is a second store bound to the same file.
class SharedSettingsTest : public MainWindowTest {
 protected:
  SharedSettingsTest() : folder(pmtest::FreshFolder("settings")), path(folder + "/pelmorad.cfg") {
    modMainStart::AppConfig.ConfigFile.b_SetPath(path, false, true);
    modMainStart::AppConfig.WriteAll();
    ClearDirty();
    modSearchCache::ResetSearchCacheState();
  }
  ~SharedSettingsTest() override {
    host.ExpectAllUsed();
    modSearchCache::ResetSearchCacheState();
  }

  // Line i of the file as it stands now.
  std::string FileSlot(int slot) const {
    std::vector<std::string> lines(kConfigSlots);
    CReadWriteFile file;
    file.b_SetPath(path, true, false);
    EXPECT_TRUE(file.b_ReadLinesRequested(lines));
    return lines[static_cast<size_t>(slot)];
  }
  // Another copy of the program that read the file now.
  ConfigStore OtherCopy() const {
    ConfigStore other;
    other.ConfigFile.b_SetPath(path, true, false);
    EXPECT_TRUE(other.ReadAll());
    return other;
  }

  // Calls that record each path opened (in `opened`) instead of opening it.
  pmtest::ScopedPathOpener::OpenPathCall RecordOpenings() {
    return [this](const std::string& p, bool recursive, bool fromOutside, int32_t source, int16_t page, bool append) {
      opened.push_back(p + (recursive ? ", recursive" : ", not recursive") +
                       (fromOutside ? ", from outside" : ", not from outside") + ", source " + std::to_string(source) +
                       ", page " + std::to_string(page) + (append ? ", appended" : ", not appended"));
    };
  }

  std::string folder, path;
  std::vector<std::string> opened;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};
