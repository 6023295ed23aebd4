#pragma once

#include <functional>
#include <map>
#include <string>

#include "imaging/ImagingHooks.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/PictureBox.h"

// Stand-in pages for the video's frames: each page name one colour at one size.
struct Page {
  int width, height;
  uint32_t colour;  // 0x00RRGGBB
};

// Pages of one colour each; a name it does not know cannot be found.
struct SolidPages : imaging::ImagingHooks {
  std::map<std::string, Page> pages;
  std::function<void(const std::string&)> onLoad;
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& name,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions&) override {
    if (onLoad) onLoad(name);
    const auto found = pages.find(name);
    if (found == pages.end()) return {};
    tk::Bitmap32 picture;
    picture.Allocate(found->second.width, found->second.height, found->second.colour);
    target.SetScaleMode(tk::vbPixels);
    target.SetPicture(tk::MakePicture(picture));
    return {.found = true};
  }
};
