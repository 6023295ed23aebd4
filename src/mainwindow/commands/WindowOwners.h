#pragma once

#include "dialogs/frmDoublePageConfig.h"
#include "slideshow/frmPreview.h"

class frmMain;

// What the main window hands the windows of other parts it opens, so that they read and run its
// items through their opener rather than finding the main window themselves.
namespace mainwindow {

// The thumbnails' page menu over the page-list panel's items and commands.
frmPreview::PageOwner PreviewPageOwner(frmMain& main);
// The double-page panel over the double-page menu.
frmDoublePageConfig::Items DoublePageItems(frmMain& main);

}  // namespace mainwindow
