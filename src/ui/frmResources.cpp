#include "ui/frmResources.h"

#include <string>

namespace {

// The page list as the core's state reaches it.
class ListBoxFileList final : public modMainStart::IFileList {
 public:
  explicit ListBoxFileList(tk::ListBox& list) : list_(list) {}
  int32_t ListCount() const override { return list_.ListCount(); }
  std::string List(int32_t index) const override { return list_.List(index); }
  void AddItem(const std::string& item, int32_t index) override { list_.AddItem(item, index); }
  void RemoveItem(int32_t index) override { list_.RemoveItem(index); }
  void Clear() override { list_.Clear(); }
  std::string Tag() const override { return list_.Tag(); }
  void SetTag(const std::string& tag) override { list_.SetTag(tag); }

 private:
  tk::ListBox& list_;
};

}  // namespace

frmResources::frmResources()
    : Form("frmResources", tk::FormLifetime::Kept), fileList_(std::make_unique<ListBoxFileList>(ListFilesToLoad)) {
  FileSourceFolderCommand.SetPattern("*.png;*.tif;*.jpg;*.gif;*.bmp;*.jpeg;*.jpe;*.webp;*.jfif;*.heif;*.heic");
  FileSourceFolderCommand.SetHidden(true);
  FileSourceFolderCommand.SetSystem(true);
  timerVerImagEncoladas.SetInterval(200);
  timerVerImagEncoladas.SetEnabled(false);
  modMainStart::SetFileList(fileList_.get());
}

frmResources::~frmResources() {
  // Only while the core still reaches our list (a reset of the core's state may have dropped it).
  if (&modMainStart::FileList() == fileList_.get()) modMainStart::SetFileList(nullptr);
}
