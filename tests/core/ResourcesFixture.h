#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Collation.h"
#include "platform/toolkit/ListControl.h"
#include "platform/toolkit/TestHost.h"
#include "ui/frmResources.h"

// Tests of the routines that work on the resource window's lists: a fresh core state and window
// for each test, English texts, a fixed collation locale, and a test host for message boxes.
class ResourcesTest : public testing::Test {
 protected:
  ResourcesTest();
  ~ResourcesTest() override;

  frmResources& Resources() { return *resources_; }
  static void Fill(tk::ListControl& list, const std::vector<std::string>& texts);
  static std::vector<std::string> ListTexts(const tk::ListControl& list);

  platform::ScopedCollationLocale collation{"en_US"};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};

 private:
  frmResources* resources_ = nullptr;
};
