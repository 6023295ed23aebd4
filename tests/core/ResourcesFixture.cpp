/*
 * Gives each test a newly reset core state, the language at index 0 and its own resource window.
 */
#include "ResourcesFixture.h"

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"

ResourcesTest::ResourcesTest() {
  modMainStart::ResetCoreState();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  resources_ = &tk::FormOf<frmResources>();
}

// Forms go before the state is reset, and the host is asked last, so message boxes raised during
// teardown still count.
ResourcesTest::~ResourcesTest() {
  tk::DestroyAllForms();
  modMainStart::ResetCoreState();
  host.ExpectAllUsed();
}

void ResourcesTest::Fill(tk::ListControl& list, const std::vector<std::string>& texts) {
  list.Clear();
  for (const std::string& text : texts) list.AddItem(text, -1);
}

std::vector<std::string> ResourcesTest::ListTexts(const tk::ListControl& list) {
  std::vector<std::string> texts;
  for (const tk::ListItem& item : list.Items()) texts.push_back(item.text);
  return texts;
}
