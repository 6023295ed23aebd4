#pragma once

#include <string>
#include <vector>

#include "platform/printing/Printer.h"

namespace platform::printing {

// A printer for tests: it prints nothing, records every call in order and keeps what was painted.
// Its sheet is A4 unless a test sets another; landscape swaps the sides.
class RecordingPrinter : public Printer {
 public:
  struct Paint {
    tk::Bitmap32 picture;  // shares the painted picture's pixels
    double x, y, width, height;
  };

  std::vector<std::string> names{"Office laser", "Hall inkjet"};
  std::string defaultName = "Office laser";
  std::string current = "Office laser";
  int32_t portraitWidth = 11906, portraitHeight = 16838;
  bool refuseDocument = false;   // BeginDocument fails
  bool declineDocument = false;  // the user gives up the document's file
  bool refuseHandOver = false;   // EndDocument fails
  bool refuseSettings = false;   // copies and orientation refused
  bool acceptSettingsDialog = true;

  // "copies 2", "orientation 1", "begin", "new page", "paint", "end", "abort", "settings dialog".
  std::vector<std::string> calls;
  std::vector<Paint> paints;
  int orientation = kPortrait;

  std::vector<std::string> PrinterNames() override { return names; }
  std::string DefaultPrinterName() override { return defaultName; }
  bool SelectPrinter(const std::string& name) override {
    for (const std::string& known : names) {
      if (known == name) {
        current = name;
        return true;
      }
    }
    return false;
  }
  std::string DeviceName() override { return current; }
  bool SetCopies(int copies) override {
    calls.push_back("copies " + std::to_string(copies));
    return !refuseSettings;
  }
  bool SetOrientation(int value) override {
    calls.push_back("orientation " + std::to_string(value));
    if (refuseSettings) return false;
    orientation = value;
    return true;
  }
  int Orientation() override { return orientation; }
  int32_t Width() override { return orientation == kLandscape ? portraitHeight : portraitWidth; }
  int32_t Height() override { return orientation == kLandscape ? portraitWidth : portraitHeight; }
  DocumentStart BeginDocument() override {
    calls.push_back("begin");
    if (declineDocument) return DocumentStart::Declined;
    return refuseDocument ? DocumentStart::Refused : DocumentStart::Begun;
  }
  bool NewPage() override {
    calls.push_back("new page");
    return true;
  }
  bool EndDocument() override {
    calls.push_back("end");
    return !refuseHandOver;
  }
  void AbortDocument() override { calls.push_back("abort"); }
  bool PaintPicture(const tk::Bitmap32& picture, double x, double y, double width, double height) override {
    calls.push_back("paint");
    paints.push_back({picture, x, y, width, height});
    return true;
  }
  bool ShowPrinterSettings(tk::Form* /*owner*/) override {
    calls.push_back("settings dialog");
    return acceptSettingsDialog;
  }
};

}  // namespace platform::printing
