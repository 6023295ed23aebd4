#pragma once

#include <string>
#include <vector>

#include "StoresFixture.h"
#include "manager/frmSearchCb.h"
#include "platform/Collation.h"

namespace storestest {

// The comic manager window over the stores' fixture: comic files, the search cache of an earlier
// run that lists them (the window's load reads it), and the main window's side of the hooks.
class ManagerTest : public StoresTest {
 protected:
  // The main window as the manager sees it: where the chosen comic goes.
  struct WindowHooks : RecordingManagerHooks {
    std::string chosen = "(untouched)";
    void SetOpenFileSearched(const std::string& path) override { chosen = path; }
  };

  ManagerTest();

  // A file of these bytes in the test folder (folders made as needed).
  std::string Put(const std::string& name, const std::string& bytes) const;
  // The search cache of a folder search of the test folder that found these.
  void WriteCache(const std::vector<std::string>& paths) const;
  // Loads the manager without showing it; the caller unloads it.
  static frmSearchCb& Loaded();
  static std::vector<std::string> Shown(const frmSearchCb& window);

  platform::ScopedCollationLocale locale{"en_US"};
  WindowHooks windowHooks;
  manager::ScopedManagerHooks useWindowHooks{windowHooks};
  pmtest::ScopedPathOpener windowOpener{windowHooks.Opener()};
};

}  // namespace storestest
