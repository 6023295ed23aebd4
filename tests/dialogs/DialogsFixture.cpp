/*
 * Puts the screen service, core state, language and input into a known condition before each
 * dialog test, and afterwards destroys the forms while the test's screen is still installed.
 */
#include "dialogs/DialogsFixture.h"

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"

DialogsTest::DialogsTest() : main((tk::SetScreenService(&screen), tk::FormOf<pmtest::frmMainStandIn>())) {
  modMainStart::ResetCoreState();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  tk::input::Reset();
}

DialogsTest::~DialogsTest() {
  AppLanguage.SetLanguageSelected(0);
  tk::DestroyAllForms();
  modMainStart::ResetCoreState();
  tk::SetScreenService(nullptr);
}

void DialogsTest::ClickOn(tk::Control& control) {
  tk::input::MousePress(control, tk::vbLeftButton, 0, 1, 1);
  tk::input::MouseRelease(control, tk::vbLeftButton, 0, 1, 1);
}
