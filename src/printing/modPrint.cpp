#include "printing/modPrint.h"

#include <algorithm>
#include <array>

#include "core/modManageFiles.h"
#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/printing/Printer.h"
#include "platform/toolkit/EventLoop.h"
#include "printing/frmProgressPrint.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"
#include "viewer/modComposePages.h"
#include "viewer/modDoublePages.h"

namespace modPrint {
namespace {

using platform::printing::Printer;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr const char* kNothingPrinted = "Nothing was printed: ";
constexpr const char* kNoPrinter = "no printer is installed; printing needs CUPS (Debian package cups)";

// frmProgressPrint as the loop sees it.
class WindowProgress : public PrintProgress {
 public:
  explicit WindowProgress(frmProgressPrint& window) : window_(window) {}
  void IniciarProgreso(const std::string& name, int16_t count) override { window_.IniciarProgreso(name, count); }
  void AumentarProgreso(const std::string& name) override { window_.AumentarProgreso(name); }
  void FinalizarProgreso(bool error) override { window_.FinalizarProgreso(error); }
  bool Cancelled() override { return window_.m_bImpresionCancelada; }

 private:
  frmProgressPrint& window_;
};

// One job: at most two pages and their sheet are held at a time, in the resource window's slots.
class PrintRun {
 public:
  PrintRun(tk::ListBox& pages, const PrintJob& job, Printer& printer, PrintProgress& progress)
      : pages_(pages),
        job_(job),
        printer_(printer),
        progress_(progress),
        slots_(tk::FormOf<frmResources>().PictureImprimir),
        count_(static_cast<int16_t>(job.to - job.from + 1)) {}

  void Run() {
    printer_.SetCopies(std::max(job_.copies, 1));  // an unchecked "0" in the dialog is one copy
    printer_.SetOrientation(job_.portrait ? platform::printing::kPortrait : platform::printing::kLandscape);
    const bool doublePages = job_.useDouble && viewer::CurrentViewSettings().doublePage;
    // A typed list pairs its own entries; the view's list is paired as the view pairs it.
    const bool viewsList = &pages_ == &tk::FormOf<frmResources>().ListFilesToLoad;
    PrintSteps steps(job_.from, job_.to, job_.evenOnly, job_.oddOnly, doublePages, PrintPairingMode,
                     doublePages && viewsList ? CurrentViewPairs(PrintPairingMode) : ViewPairs());
    while (const std::optional<PrintStep> next = steps.Next()) {
      const PrintStep& step = *next;
      if (!step.printed) {
        Report(step.position, lastName_);
        continue;
      }
      tk::DoEvents();
      lastName_ = DisplayName(step.sheet.first);
      const std::string text = doublePages ? lastName_ + " " + DisplayName(step.sheet.second) : lastName_;
      Report(step.position, text);
      if (step.sheet.second != 0) progress_.AumentarProgreso(text);  // the count goes by pages
      if (progress_.Cancelled()) {
        if (begun_) printer_.AbortDocument();
        cancelled_ = true;
        break;
      }
      if (!(doublePages ? PrintPair(step.sheet) : PrintSingle(step.sheet.first))) break;
    }
    // A sheet read once the end was asked may hold a stand-in for its page: nothing is sent.
    if (begun_ && !cancelled_ && platform::EndRequested()) {
      printer_.AbortDocument();
      cancelled_ = true;
    }
    if (begun_ && !cancelled_ && !failed_ && !printer_.EndDocument()) TellNothingPrinted();
    progress_.FinalizarProgreso(failed_);
  }

 private:
  void Report(int32_t position, const std::string& text) {
    if (position == 1)
      progress_.IniciarProgreso(text, count_);
    else
      progress_.AumentarProgreso(text);
  }

  std::string DisplayName(int32_t position) const {
    return position >= 1 && position <= pages_.ListCount() ? modManageFiles::GetFileName(pages_.List(position - 1))
                                                           : "";
  }

  bool PrintSingle(int32_t position) {
    bool going = true;
    if (LoadSheetPage(slots_[0], pages_, position)) {
      tk::DoEvents();
      going = PutOnSheet(slots_[0]);
    }
    EmptySlot(slots_[0]);
    return going;
  }

  // A page of the pair that cannot be had leaves the other alone on its sheet; neither, no sheet.
  bool PrintPair(const Sheet& sheet) {
    EmptySlot(slots_[0]);
    const bool first = LoadSheetPage(slots_[0], pages_, sheet.first);
    EmptySlot(slots_[1]);
    const bool second = sheet.second != 0 && LoadSheetPage(slots_[1], pages_, sheet.second);
    bool going = true;
    if (first || second) {
      ComposeSheet(first ? slots_[0] : slots_[1], first && second ? &slots_[1] : nullptr, slots_[2]);
      going = PutOnSheet(slots_[2]);
    }
    for (int slot = 0; slot < 3; ++slot) EmptySlot(slots_[slot]);
    return going;
  }

  // The document begins with the first picture; false when it did not begin. A file the user gave
  // up ends the job as its Cancel does, with nothing to tell.
  bool PutOnSheet(tk::PictureBox& picture) {
    using platform::printing::DocumentStart;
    if (begun_) {
      printer_.NewPage();
    } else {
      const DocumentStart start = printer_.BeginDocument();
      if (start == DocumentStart::Declined) cancelled_ = true;
      if (start == DocumentStart::Refused) TellNothingPrinted();
      if (start != DocumentStart::Begun) return false;
      begun_ = true;
    }
    PaintPictureFit(printer_, picture, job_.centre, job_.zoom);
    return true;
  }

  void TellNothingPrinted() {
    failed_ = true;
    const std::string name = printer_.DeviceName();
    modVisualFunctions::ShowWarning(kNothingPrinted + (name.empty() ? std::string(kNoPrinter) : name));
  }

  tk::ListBox& pages_;
  const PrintJob& job_;
  Printer& printer_;
  PrintProgress& progress_;
  tk::ControlArray<tk::PictureBox>& slots_;
  const int16_t count_;
  std::string lastName_;  // of the last printed position ("" before the first)
  bool begun_ = false, cancelled_ = false, failed_ = false;
};

}  // namespace

ViewPairs CurrentViewPairs(const std::string& pairing) {
  viewer::ForwardPairs pairs = viewer::ForwardPairsOfView(pairing, viewer::CurrentViewSettings());
  if (!pairs) return {};
  return [pairs = std::move(pairs)](int32_t askedPage) {
    const viewer::PagePair pair = pairs(static_cast<int16_t>(askedPage));
    return Sheet{pair.first, std::max<int32_t>(pair.second, 0)};
  };
}

bool LoadSheetPage(tk::PictureBox& slot, tk::ListBox& pages, int32_t position) {
  return position >= 1 && position <= pages.ListCount() &&
         viewer::LoadPageAsViewed(slot, pages.List(position - 1), pages.Tag()).found;
}

void EmptySlot(tk::PictureBox& slot) {
  slot.SetPicture(nullptr);
  slot.SetWidth(1);
  slot.SetHeight(1);
}

void ComposeSheet(tk::PictureBox& first, tk::PictureBox* second, tk::PictureBox& target) {
  target.SetBackColor(kWhite);
  viewer::ComposePageImage(second != nullptr, {&first, second}, target, viewer::CurrentViewSettings());
}

void PaintPictureFit(Printer& printer, tk::PictureBox& picture, bool centre, int32_t zoom) {
  const tk::PictureRef& pixels = picture.Picture();
  if (!pixels) return;
  const Placement at = PlacePicture(picture.Width(), picture.Height(), printer.Width(), printer.Height(), centre, zoom);
  if (at.width > 0 && at.height > 0) printer.PaintPicture(*pixels, at.x, at.y, at.width, at.height);
}

void PrintList(tk::ListBox& pages, const PrintJob& job, Printer& printer, PrintProgress& progress) {
  if (job.to - job.from + 1 < 1) {
    progress.FinalizarProgreso(false);  // a range of no page: nothing to count or print
    return;
  }
  PrintRun(pages, job, printer, progress).Run();
}

void PrintPages(tk::ListBox& pages, int16_t from, int16_t to, int16_t copies, int16_t portrait, int16_t centre,
                int16_t zoom, int16_t evenOnly, int16_t oddOnly, int16_t useDouble) {
  const PrintJob job{from, to, copies, portrait != 0, centre != 0, zoom, evenOnly != 0, oddOnly != 0, useDouble != 0};
  WindowProgress progress(tk::FormOf<frmProgressPrint>());
  PrintList(pages, job, platform::printing::CurrentPrinter(), progress);
}

}  // namespace modPrint
