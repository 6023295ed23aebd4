/*
 * Puts the main window into a known state, hands it keys directly and edits the stored shortcuts.
 * LoadWindow in the header calls Watch, and LoadWithArchive calls OpenArchive after it, so the
 * archive opens on a window that is already being recorded. A shortcut is two texts in the shared
 * AppConfig, one for the modifier and one for the key: Assign leaves its change there, while
 * ScopedShortcut puts the old pair back.
 */
#include "mainwindow/KeysFixture.h"

#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "platform/toolkit/Forms.h"
#include "viewer/modViewerState.h"

KeysTest::KeysTest() {
  modShortcutKeys::BuildShortcutTables();
}

void KeysTest::Watch(RecordingMain& form) {
  engine.Watch(form.calls);
  form.calls.clear();
  form.glideDivisors.clear();
}

void KeysTest::OpenArchive(frmMain& form) {
  for (tk::Control* control : form.Controls())
    if (auto* item = dynamic_cast<tk::Menu*>(control)) item->SetEnabled(true);
  form.mnuWinampNone.SetChecked(false);
  MakeImageList(0);
  archive_.Open(11);
}

void KeysTest::Press(frmMain& form, int keyCode, int shift) {
  // Form_KeyDown takes both arguments by reference and sets them to 0 when it consumes the key, so
  // it gets copies and the originals remain for the failure message.
  int key = keyCode;
  int mask = shift;
  form.Form_KeyDown(key, mask);
  EXPECT_EQ(key, 0) << "key " << keyCode << " shift " << shift;
  EXPECT_EQ(mask, 0) << "key " << keyCode << " shift " << shift;
}

void KeysTest::Release(frmMain& form, int keyCode, int shift) {
  int key = keyCode;
  form.Form_KeyUp(key, shift);
}

namespace {

void KeysTestAssign(int row, int modifier, int key) {
  modMainStart::AppConfig.Slot(modShortcutKeys::ModifierSlot(row)) = std::to_string(modifier);
  modMainStart::AppConfig.Slot(modShortcutKeys::KeySlot(row)) = std::to_string(key);
}

}  // namespace

void KeysTest::Assign(int row, int modifier, int key) {
  KeysTestAssign(row, modifier, key);
}

void KeysTest::SetVerticalBar(frmMain& form, int value, double twipsPerUnit) {
  form.VScroll1.SetMin(0);
  form.VScroll1.SetMax(1000);
  form.VScroll1.SetValue(value);
  viewer::ScrollScale[0] = twipsPerUnit;
}

ScopedShortcut::ScopedShortcut(int row, int modifier, int key)
    : row_(row),
      modifier_(modMainStart::AppConfig.Slot(modShortcutKeys::ModifierSlot(row))),
      key_(modMainStart::AppConfig.Slot(modShortcutKeys::KeySlot(row))) {
  // The initialisers above have already saved the old texts, so the slots can be overwritten now.
  KeysTestAssign(row, modifier, key);
}

ScopedShortcut::~ScopedShortcut() {
  modMainStart::AppConfig.Slot(modShortcutKeys::ModifierSlot(row_)) = modifier_;
  modMainStart::AppConfig.Slot(modShortcutKeys::KeySlot(row_)) = key_;
}
