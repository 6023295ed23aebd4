#include "ui/frmResources.h"

#include <gtest/gtest.h>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"

namespace {

TEST(frmResources, ServesItsPageListAsTheCoreFileListWhileItLives) {
  modMainStart::ResetCoreState();
  modMainStart::FileList().AddItem("/memory.jpg", -1);

  frmResources& resources = tk::FormOf<frmResources>();
  modMainStart::IFileList& pages = modMainStart::FileList();
  EXPECT_EQ(pages.ListCount(), 0);
  pages.AddItem("/c/2.jpg", -1);
  pages.AddItem("/c/1.jpg", 0);
  pages.SetTag("/c.cbz");
  EXPECT_EQ(resources.ListFilesToLoad.List(0), "/c/1.jpg");
  EXPECT_EQ(resources.ListFilesToLoad.List(1), "/c/2.jpg");
  EXPECT_EQ(resources.ListFilesToLoad.Tag(), "/c.cbz");
  resources.ListFilesToLoad.RemoveItem(0);
  EXPECT_EQ(pages.ListCount(), 1);
  EXPECT_EQ(pages.List(0), "/c/2.jpg");
  pages.Clear();
  EXPECT_EQ(resources.ListFilesToLoad.ListCount(), 0);

  tk::DestroyAllForms();
  EXPECT_EQ(modMainStart::FileList().List(0), "/memory.jpg");
  modMainStart::ResetCoreState();
}

}  // namespace
