#include "slideshow/PresentationPreview.h"

#include "containers/PresentationPreviewHooks.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"

namespace slideshow {
namespace {

// The window sets PresentationAccepted itself: true only when it was left with OK.
class PreviewInPresentationMode : public containers::PresentationPreviewHooks {
 public:
  bool Available() override { return true; }
  void ShowPreview(tk::Form& owner) override { tk::FormOf<frmPreview>().Show(tk::vbModal, &owner); }
};

}  // namespace

void InstallPresentationPreview() {
  static PreviewInPresentationMode preview;
  core::HookSlot<containers::PresentationPreviewHooks>::Install(&preview);
}

}  // namespace slideshow
