// The main window behind the seams of the lower parts.
#include "mainwindow/MainWindowHooks.h"

#include <gtest/gtest.h>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

TEST_F(MainWindowTest, SeamsAnswerFromTheLoadedWindow) {
  mainwindow::MainWindowCoreHooks core;
  mainwindow::MainWindowViewerHooks viewer;
  mainwindow::MainWindowArchiveHooks archive;
  mainwindow::MainWindowOpenerHooks opener;

  // No main window yet: the seams' own answers.
  EXPECT_EQ(core.MainWindow(), 0);
  EXPECT_FALSE(core.IsAlwaysOnTopChecked());
  EXPECT_EQ(archive.MainWindow(), nullptr);
  EXPECT_FALSE(opener.IsFullScreen());

  frmMain& form = LoadMain();
  EXPECT_EQ(core.MainWindow(), form.hWnd());
  EXPECT_EQ(archive.MainWindow(), &form);

  form.mnuSiempreEncima.SetChecked(true);
  form.mnuShowFileInfo.SetChecked(true);
  form.menuGirarTodasAntiHorario.SetChecked(true);
  EXPECT_TRUE(core.IsAlwaysOnTopChecked());
  EXPECT_TRUE(core.IsShowFileInfoChecked());
  EXPECT_TRUE(viewer.IsTurnAllAnticlockwiseChecked());
  EXPECT_FALSE(viewer.IsTurnAllClockwiseChecked());

  core.SetNormColorChecked(true);
  EXPECT_TRUE(form.mnuNormColor.Checked());
  EXPECT_TRUE(core.IsNormColorChecked());
  const uint32_t plain = form.cmdSig.BackColor();
  core.ShowFilterButtonActive(true);
  EXPECT_EQ(form.cmdFilter.BackColor(), frmResources::GetColorActivado(plain));
  core.ShowFilterButtonActive(false);
  EXPECT_EQ(form.cmdFilter.BackColor(), plain);

  SetSlot(86, "1");
  modMainStart::AppConfig.ConfigDirty[86] = false;
  modMainStart::AppConfig.ConfigChanged = false;
  core.SetNormColorSettingQuietly(false);
  EXPECT_EQ(Slot(86), "0");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[86]);
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);

  opener.SetMainPointer(tk::vbHourglass);
  EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbHourglass);
  EXPECT_EQ(opener.MainPointer(), tk::vbHourglass);
  opener.SetMainCaption("Comic.cbz");
  EXPECT_EQ(form.Caption(), "Comic.cbz");
  form.m_bFullScreen = true;
  EXPECT_TRUE(opener.IsFullScreen());
}

}  // namespace
