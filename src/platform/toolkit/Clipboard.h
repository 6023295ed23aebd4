#pragma once

#include <string>

#include "platform/surface/Surface.h"

namespace tk {

// The clipboard: plain text with an RTF copy of it, or a bitmap.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual void Clear() = 0;
  virtual void SetText(const std::string& text, const std::string& rtf) = 0;
  virtual std::string GetText() = 0;
  virtual void SetImage(const Bitmap32& image) = 0;
};

// Keeps what is put on it, in the process (no display, and tests).
class MemoryClipboard : public ClipboardService {
 public:
  void Clear() override { *this = MemoryClipboard{}; }
  void SetText(const std::string& text, const std::string& rtf) override {
    Clear();
    text_ = text;
    rtf_ = rtf;
  }
  std::string GetText() override { return text_; }
  void SetImage(const Bitmap32& image) override {
    Clear();
    image_ = image;
  }
  const std::string& Rtf() const { return rtf_; }
  const Bitmap32& Image() const { return image_; }

 private:
  std::string text_, rtf_;
  Bitmap32 image_;
};

// The service in force: an installed one, else the display's, else a process-wide memory clipboard.
ClipboardService& Clipboard();
void SetClipboardService(ClipboardService* service);

}  // namespace tk
