#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/MainWindowStandIn.h"
#include "viewer/PageWindow.h"

namespace pmtest {

// The main window as the page engine sees it, without the main window: its controls under their
// names, the room they leave the page, and the window's routines the engine
// runs and the notices it sends written to `calls` ("Chosen(3, -1)") instead of run. A test checks what the
// engine asked of or told the window; what the window makes of it is the main window's own tests'
// business.
class PageWindowStandIn : public frmMainStandIn, public viewer::PageWindow {
 public:
  PageWindowStandIn();

  tk::PictureBox ImageTrans{&pctImageVisible, "ImageTrans"};
  tk::PictureBox pctLupa{this, "pctLupa"};
  tk::PictureBox ImageLupa{&pctLupa, "ImageLupa"};

  // The room the engine reads: what the stand-in's own controls leave the page, as the main window
  // measures it, unless the test sets one.
  std::optional<viewer::WindowRoom> room;
  // What the engine reads as the view menu's state.
  viewer::ViewSettings settings;
  std::vector<std::string> calls;
  // The calls of one routine, in order.
  std::vector<std::string> CallsOf(const std::string& routine) const;

  // Asked for by both ui::MainWindowControls and viewer::PageWindow: one override serves both.
  tk::Form& MainForm() override { return *this; }
  tk::CommandButton& ToolbarButtonOf(ui::ToolbarButton button) override;

  // viewer::PageWindow
  tk::ScrollBar& VerticalScrollBar() override { return VScroll1; }
  tk::ScrollBar& HorizontalScrollBar() override { return HScroll1; }
  tk::PictureBox& Viewport() override { return pctImageVisible; }
  tk::PictureBox& PagePicture() override { return ImageVisible; }
  tk::PictureBox& TransitionSurface() override { return ImageTrans; }
  viewer::WindowRoom Room() override;
  viewer::ViewSettings Settings() override { return settings; }
  // Recorded by stage with its pages. As the main window does, Loading names the page files as
  // the list holds them then (joined by "-" for a pair), and Settled gives that name again:
  // "Loading(p4.jpg-p6.jpg, 4, 5)", "Settled(p4.jpg-p6.jpg, 4, 5)". The name becomes the caption,
  // and Abandoned puts back the caption Chosen kept. A layout's stages come by name, a bar with its
  // side: "LaidOut()", "BarSet(vertical)", "BarsPlaced()", "Composed()", "ListChanged()".
  void Notice(const viewer::PagesNotice& notice) override;
  tk::PictureBox& Magnifier() override { return pctLupa; }
  tk::PictureBox& MagnifiedPicture() override { return ImageLupa; }
  // Recorded by step, with whether it is the first list: "StartList(Prepare, first)".
  void StartList(const viewer::ListStart& step) override;

 private:
  void Record(const std::string& routine, const std::vector<std::string>& arguments = {});

  std::string pagesName_, keptCaption_;
};

}  // namespace pmtest
