/*
 * Forwards the hook's default to the viewer's own composition function.
 */
#include "mainwindow/display/BackColourHooks.h"

#include "viewer/modViewMode.h"

namespace mainwindow {

void BackColourHooks::RecomposeVisibleImage() {
  viewer::RecomposeVisibleImage();
}

}  // namespace mainwindow
