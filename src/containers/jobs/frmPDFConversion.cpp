// The PDF window's run: the loop of runs, one conversion (tools, method, work folder, the tool's
// processes, renumbering, the pages handed to the viewer or the failure explained), the browse for
// a tool and the progress tick.
#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "containers/jobs/PdfConversionRules.h"
#include "containers/jobs/PdfToolRun.h"
#include "containers/jobs/frmPDF.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/EndRequest.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "ui/modMainStartFolders.h"
#include "ui/modMainStartPages.h"
#include "ui/modViewerWaits.h"

namespace {

namespace rules = PdfConversionRules;
namespace fs = std::filesystem;

// BrowseForPdfTool and BrowseStartFolder compare with it before anything else uses the index,
// since it lies one past the three methods and must not index their arrays.
constexpr int kEitherTool = 3;  // the browse index that stands for any tool
// Compared with the number of characters, not bytes, in txtOutput: from this length on
// DiagnoseNoImages leaves out its closing hint.
constexpr size_t kLongOutput = 1000000;
constexpr const char* kTextLineEnd = "\r\n";
constexpr const char* kPackageLine = "Debian package: poppler-utils";
constexpr const char* kUsageText = "Usage: pdftohtml [options]";

// Every file directly in a work folder goes, dot-files included: the tool may write them, and the
// page list shows them.
void EmptyWorkFolder(const std::string& folder) {
  // The error_code forms keep a missing or unreadable folder from throwing: the loop then simply
  // ends.
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    // is_directory follows links, so a link to a folder also counts as a directory; the is_symlink
    // test lets the link itself be removed, and fs::remove does not touch its target. Real
    // subfolders stay. A failed removal ends up in `kind`, not in `error`, so the loop goes on to
    // the next file.
    if (!it->is_directory(kind) || it->is_symlink(kind)) fs::remove(it->path(), kind);
  }
}

// An empty name means that no work folder was made, and then nothing is deleted.
void RemoveWorkFolder(const std::string& folder) {
  if (folder.empty()) return;
  EmptyWorkFolder(folder);
  modManageFiles::DeleteFolderTree(folder, false);
}

// Complex PDFtoHTML is pointed to PDFToCairo alone; the other two methods get the text that names
// both alternatives.
std::string MethodHint(int method) {
  const bool spanish = AppLanguage.GetLanguageSelected() == language::kSpanish;
  if (method == rules::kComplexPdfToHtml)
    return spanish ? "\u00BFHas probado seleccionando PDFToCairo? " : "Have you tried selecting  PDFToCairo? ";
  return spanish ? "\u00BFHas probado seleccionando PDFToCairo o Complex PDFtoHTML? "
                 : "Have you tried selecting PDFToCairo or Complex PDFtoHTML? ";
}

// The names the list shows after reading its folder again.
const std::vector<tk::ListItem>& ReadFolder(tk::FileListBox& list, const std::string& folder) {
  // The path is often the one the list already has, while its files have changed, hence the
  // explicit Refresh. The result refers to the list's own items, so a caller that lets events run
  // or changes the folder meanwhile copies the names first, as RenumberOutputFiles does.
  list.SetPath(modManageFiles::RemoveTrailingSeparator(folder));
  list.Refresh();
  return list.Items();
}

}  // namespace

// Each pass is one complete conversion. Requests made during a pass only set flags; they are acted
// on here, after ConvertPdfToImages has returned, so two conversions never overlap in this loop.
void frmPDF::RunConversionLoop() {
  loop_active = true;
  do {
    txtOutput.SetText("");
    running = true;
    // Requests belong to one pass: a restart left standing from the pass before would stop the new
    // run at its first StopRequested test.
    cancel_requested = restart_requested = browse_after_stop = false;
    ConvertPdfToImages();
    running = false;
    // Handles input still waiting from the run, so that a late Cancel or option click is seen by
    // the tests below.
    tk::DoEvents();
    // Cancel wins over a restart. An enabled Timer2 is a start already asked for but not yet
    // fired; it is taken over here as another pass of this loop.
    if (!cancel_requested && (restart_requested || Timer2.Enabled())) {
      // The dialog waited for the stopped run to return. Its result is not looked at: the new run
      // follows even when no tool was chosen.
      if (browse_after_stop) BrowseForPdfTool(browse_index);
      ui::WaitSeconds(1.0f);
      // A start asked for meanwhile (an option chosen, a tool browsed for) is this restart.
      Timer2.SetEnabled(false);
      // The loop's condition reads only this flag, and a start that came through Timer2 may not
      // have set it.
      restart_requested = true;
    }
    // Also a Cancel pressed during the second before a new run.
    if (cancel_requested) {
      // Cleared before Unload, because the window does not unload while its loop is active.
      // Nothing of the window is used after the call.
      loop_active = false;
      tk::Unload(*this);
      return;
    }
    RestoreNormalPointers();
  } while (restart_requested);
  loop_active = false;
  // conversion_done is not reset between passes, so pages handed over by an earlier pass count
  // here too.
  if ((chkPlayFinish.Value() == tk::vbChecked && conversion_done) || modMainStart::PdfToOpen != 1) tk::Unload(*this);
}

// Settles the tool and the method, runs the tool into an empty work folder, then renames and
// counts what it wrote. The count alone decides between the viewer and the explanation of a
// failure; the tool's output is only used for the latter.
void frmPDF::ConvertPdfToImages() {
  for (tk::Control* control :
       std::initializer_list<tk::Control*>{&Command1[rules::kPdfToHtml], &Command1[rules::kComplexPdfToHtml],
                                           &Option1[0], &Option1[1], &Option1[2], &cmdCancelar})
    control->SetEnabled(true);
  SearchTools();
  SettleSelectedMethod();
  const int method = SelectedMethod();
  // Read only now: SearchTools may have filled the slot, and SettleSelectedMethod may have moved
  // the selection to another method.
  const std::string tool = modMainStart::AppConfig.Slot(rules::kToolSlots[method]);
  if (!modManageFiles::PathExists(tool)) {
    txtOutput.SetText(AppLanguage.GetString("FRMPDF_PDFTOHTMLNECCESARY2") + kTextLineEnd + kPackageLine);
    // Nothing needs undoing here: the work folder is prepared and the progress tick started only
    // further down.
    return;
  }
  PrepareWorkFolder();
  ShowRunStart(method);
  const containers::PdfToolOutcome run = RunTool(method, tool);
  const std::string& output = run.output;
  // The tick reads its count through FileSourceAux, the list the renumbering and ListImages use
  // next, so it stops before they do.
  Timer1.SetEnabled(false);
  if (StopRequested()) {
    EndStoppedRun();
    return;
  }
  // What a tool stopped past its limits wrote is no document's pages.
  if (run.pastLimits) EmptyWorkFolder(work_folder);
  // Comes before ListImages because it also deletes the files listed by FileSourceAuxhtml, which
  // are not to be counted as pages.
  RenumberOutputFiles(work_folder);
  // Tests the end of the session alone, unlike the StopRequested test above: from here on a Cancel
  // or a restart no longer discards the pages.
  if (platform::EndRequested()) {
    EndStoppedRun();
    return;
  }
  lblProgreso.SetVisible(false);
  lblProgreso.Refresh();
  tk::DoEvents();
  RestoreNormalPointers();
  const int32_t found = ListImages();
  AppendOutput(kTextLineEnd + AppLanguage.GetString("FRMPDF_LABELPROGRESO") + std::to_string(found));
  // A stop asked for meanwhile does not keep the pages from the viewer; the loop acts on it.
  if (found < 1)
    DiagnoseNoImages(method, output);
  else
    HandPagesToViewer();
}

// Tools missing from the settings are looked for; what the search finds is saved, what stands in
// for another method is kept for this run only.
void frmPDF::SearchTools() {
  ConfigStore& config = modMainStart::AppConfig;
  std::array<std::string, rules::kMethodCount> configured;
  // All three slots are collected first, because the search may let one method's tool serve
  // another.
  for (int m = 0; m < rules::kMethodCount; ++m) configured[m] = config.Slot(rules::kToolSlots[m]);
  const rules::ToolSearch search =
      rules::FindPdfTools(configured, platform::ProgramFolder(), platform::FindProgramInPath);
  for (int m = 0; m < rules::kMethodCount; ++m) {
    if (search.save[m])
      config.ChangeSetting(rules::kToolSlots[m], search.paths[m]);
    else
      config.Slot(rules::kToolSlots[m]) = search.paths[m];
  }
  if (!search.anyFound) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMPDF_PDFTOHTMLNECCESARY") + kTextLineEnd + kPackageLine,
                                 tk::vbExclamation, AppLanguage.GetString("ERROR"));
    // A tool chosen here selects its option and so asks for a restart. After a dismissed dialog
    // the run goes on to the PathExists test in ConvertPdfToImages, which ends it if there is
    // still no tool.
    BrowseForPdfTool(kEitherTool);
  }
  // SettleSelectedMethod judges by the path boxes and not by the settings, so the boxes must be up
  // to date before it runs.
  ShowToolPaths();
}

void frmPDF::SettleSelectedMethod() {
  // Setting an option from code counts as a click on it, and a click during a run asks for a
  // restart; without this flag the run could stop itself here.
  suppress_option_click = true;
  // The texts stand in the order of the method indexes: PDFtoHTML, Complex PDFtoHTML, PDFToCairo.
  const int settled = rules::SettleMethod(SelectedMethod(), {txtPDFTOHTMLPATH.Text(), Text1.Text(), Text2.Text()});
  Option1[settled].SetValue(true);
  modMainStart::AppConfig.ChangeSetting(cfg::kPdfMethodSlot, rules::MethodSetting(SelectedMethod()));
  suppress_option_click = false;
}

// The pages on screen never lie in the folder a new run empties.
void frmPDF::PrepareWorkFolder() {
  work_folder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Pdf, true);
  // Example: with the viewer showing pages from the first folder, this run takes the alternate
  // one; once those pages are shown, PdfTempFolder names the alternate, and the next run is back
  // in the first.
  if (modMainStart::OpenMode == modMainStart::OpenModes::Pdf && modMainStart::PdfTempFolder == work_folder)
    work_folder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::PdfAlternate, true);
  // With no PDF on screen the remembered name is out of date. If it stayed and matched the folder
  // chosen above, the page engine would delete the new pages when StartViewingList opens them.
  if (modMainStart::OpenMode != modMainStart::OpenModes::Pdf) modMainStart::PdfTempFolder.clear();
  // Without a folder the run still goes on: RunTool returns an empty outcome, ListImages gives 0,
  // and the run ends in DiagnoseNoImages.
  if (!work_folder.empty()) EmptyWorkFolder(work_folder);
}

void frmPDF::ShowRunStart(int method) {
  // Hidden first so that the direct call below takes the first-tick branch of Timer1_Timer, which
  // starts the dots at 0. The call shows the label at once instead of after the timer's first
  // interval.
  lblProgreso.SetVisible(false);
  Timer1_Timer();
  Timer1.SetEnabled(true);
  // Must precede the hourglass, which it would otherwise undo.
  RestoreNormalPointers();
  SetMousePointer(tk::vbHourglass);
  Command1[rules::kPdfToHtml].SetEnabled(true);
  Command1[rules::kComplexPdfToHtml].SetEnabled(true);
  const std::array<const tk::TextBox*, rules::kMethodCount> paths = {&txtPDFTOHTMLPATH, &Text1, &Text2};
  txtOutput.SetText(rules::MethodName(method) + ": " + paths[method]->Text() + kTextLineEnd);
  AppendOutput(AppLanguage.GetString("FRMPDF_EXTRACTINGFROM") +
               modManageFiles::GetFileName(modMainStart::SourceDocumentPath) + kTextLineEnd);
}

// The pages' sizes come first, so that every page is rendered within what the decoders take whole.
// PDFToCairo renders consecutive page ranges in processes of their own, one per processor (as many
// at once as the memory allows); the files and their names are those of a single run.
containers::PdfToolOutcome frmPDF::RunTool(int method, const std::string& tool) {
  if (work_folder.empty()) return {};
  platform::WaitOptions wait;
  // Keeps the window answering while the tool works. Cancel and option clicks arrive through this
  // pump and set the flags the next line reads; without it a stop could not be noticed during the
  // wait.
  wait.pump = [] { tk::DoEvents(); };
  wait.cancelRequested = [this] { return StopRequested(); };
  const std::string& pdf = modMainStart::SourceDocumentPath;
  // work_folder already ends with "/", so the name is simply appended: for "/docs/report.pdf" the
  // root is the work folder followed by "report".
  const std::string root = work_folder + modManageFiles::RemoveExtension(modManageFiles::GetFileName(pdf));
  std::vector<rules::PageBox> pages;
  // Sizes are read only when this method and tool render at a resolution; otherwise `pages` stays
  // empty and the runs are planned without them.
  if (rules::RenderDpi(method, tool) > 0) pages = containers::ReadPageBoxes(tool, pdf, wait);
  // Reading the sizes pumps events too, so a stop may have come meanwhile. The empty outcome does
  // no harm: ConvertPdfToImages tests for a stop before it looks at the files.
  if (StopRequested()) return {};
  std::vector<containers::PdfToolJob> jobs;
  for (const rules::PageRun& run : rules::PlanPageRuns(method, tool, pages, containers::PageRangeProcesses(),
                                                       containers::CurrentPdfRunSettings().caps))
    jobs.push_back({rules::ToolArguments(method, tool, pdf, root, run), run.largestPixels});
  return containers::RunPdfTool(tool, jobs, pdf, work_folder, wait);
}

// Only this run's folder goes. The pages on screen lie elsewhere, as PrepareWorkFolder saw to, and
// the viewer keeps them.
void frmPDF::EndStoppedRun() {
  RemoveWorkFolder(work_folder);
  lblProgreso.SetVisible(false);
  lblProgreso.Refresh();
  tk::DoEvents();
  RestoreNormalPointers();
}

int32_t frmPDF::ListImages() {
  if (work_folder.empty()) return 0;
  return static_cast<int32_t>(ReadFolder(FileSourceAux, work_folder).size());
}

// Works in two passes: the first finds the largest page and image numbers, the second pads the
// numbers in each name to the formats these call for. The formats depend on the whole set, so no
// file can be renamed before all names have been read.
void frmPDF::RenumberOutputFiles(const std::string& folder) {
  if (folder.empty() || !modManageFiles::PathExists(folder)) return;
  std::vector<std::string> names;
  // Copied, since the renames below change the folder while the loop runs.
  for (const tk::ListItem& item : ReadFolder(FileSourceAux, folder)) names.push_back(item.text);
  int32_t largestPage = 0, largestImage = 0;
  for (const std::string& name : names) {
    // Both start at 0 for each name, so a name without numbers does not raise the maxima.
    int32_t page = 0, image = 0;
    rules::ParsePageNumbers(name, page, image);
    largestPage = std::max(largestPage, page);
    largestImage = std::max(largestImage, image);
  }
  const std::string pageFormat = rules::NumberFormatFor(largestPage);
  const std::string imageFormat = rules::NumberFormatFor(largestImage);
  const std::string label = AppLanguage.GetString("FRMPDF_LABELPROGRESO2");
  // The total counts files, not pages: a page that gave several images counts once for each.
  const std::string total = rules::FormatNumber(static_cast<int32_t>(names.size()), pageFormat);
  for (size_t i = 0; i < names.size(); ++i) {
    tk::DoEvents();
    // A stop takes effect between two files; those not yet reached keep their names.
    if (StopRequested()) return;
    lblProgreso.SetCaption(label + rules::FormatNumber(static_cast<int32_t>(i + 1), pageFormat) + "/" + total);
    lblProgreso.Refresh();
    modManageFiles::RenameWithShell(hWnd(), folder, names[i], rules::PadPageNumbers(names[i], pageFormat, imageFormat),
                                    true, true);
  }
  std::vector<std::string> pagesOfHtml;
  // Read after the renaming, because names taken earlier might no longer exist in the folder.
  for (const tk::ListItem& item : ReadFolder(FileSourceAuxhtml, folder)) pagesOfHtml.push_back(item.text);
  for (const std::string& name : pagesOfHtml) {
    tk::DoEvents();
    if (StopRequested()) return;
    modManageFiles::DeleteFileIfExists(modManageFiles::AddBackslash(folder) + name);
  }
}

void frmPDF::HandPagesToViewer() {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  // Comes before OpenMode and the lists change, while they still describe the document on screen.
  hooks.SavePagePosition();
  hooks.CheckAskRating();
  frmResources& resources = tk::FormOf<frmResources>();
  const std::vector<tk::ListItem>& files = ReadFolder(resources.FileSourceFolderCommand, work_folder);
  txtOutput.SetSelStart(tk::CharCount(txtOutput.Text()));
  // Files beyond the viewer's limit are left out of the list but stay in the folder.
  const size_t count = std::min<size_t>(files.size(), ui::kMaxListedPages);
  resources.ListInputAux.Clear();
  const std::string base = modManageFiles::AddBackslash(work_folder);
  // The list gets full paths, since ReadFolder gives bare names; the natural sort then puts them
  // in page order.
  for (size_t i = 0; i < count; ++i) resources.ListInputAux.AddItem(base + files[i].text, -1);
  ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoad);
  modEscuchaba::StopListeningIfSeparateInstances();
  cmdCancelar.SetCaption(AppLanguage.GetString("CLOSE"));
  modMainStart::OpenMode = modMainStart::OpenModes::Pdf;
  hooks.StartViewingList(modMainStart::PdfToOpen, false);
  // Only now: the page engine deletes the folder this names, which held the pages before.
  modMainStart::PdfTempFolder = work_folder;
  hooks.AñadirReciente(modMainStart::SourceDocumentPath);
  conversion_done = true;
}

// The tool's own words, then what may help; a pdftohtml without the complex options makes
// PDFtoHTML the method from now on.
void frmPDF::DiagnoseNoImages(int method, const std::string& output) {
  AppendOutput(kTextLineEnd);
  std::string lines;
  // Joins the tool's lines again with the line end the text box uses, whichever one the tool
  // wrote.
  for (const std::string& line : rules::OutputLines(output)) lines += line + kTextLineEnd;
  AppendOutput(lines);
  AppendOutput(kTextLineEnd + AppLanguage.GetString("FRMPDF_NOIMAGESEXTRACTED"));
  const std::string hint = Labelpdftohtml.Caption();
  // The box already holds the tool's output. A usage text in it means that the tool refused the
  // options of the complex method, so advice to try another method would miss the cause.
  if (method == rules::kComplexPdfToHtml && txtOutput.Text().find(kUsageText) != std::string::npos) {
    AppendOutput(std::string(kTextLineEnd) + kTextLineEnd +
                 AppLanguage.GetString("FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE") + kTextLineEnd + hint + kTextLineEnd);
    modMainStart::AppConfig.ChangeSetting(cfg::kPdfMethodSlot, "0");
  } else {
    AppendOutput(kTextLineEnd + MethodHint(method) + kTextLineEnd);
    if (static_cast<size_t>(tk::CharCount(txtOutput.Text())) < kLongOutput) AppendOutput(hint + kTextLineEnd);
  }
  txtOutput.Refresh();
  txtOutput.SetSelStart(tk::CharCount(txtOutput.Text()));
  // There are no pages to show, so the folder is not kept; the next run makes its own.
  RemoveWorkFolder(work_folder);
  cmdCancelar.SetCaption(AppLanguage.GetString("CLOSE"));
}

// Returns true only if an existing file was chosen and its path saved. A dismissed dialog or a
// path that does not exist changes no setting.
bool frmPDF::BrowseForPdfTool(int index) {
  const char* name = index == kEitherTool          ? "pdftocairo;pdftohtml"
                     : index == rules::kPdfToCairo ? "pdftocairo"
                                                   : "pdftohtml";
  tk::FileDialogRequest request;
  request.title = index == kEitherTool                ? AppLanguage.GetString("FRMPDF_PDFTOHTMLNECCESARY3")
                  : index == rules::kComplexPdfToHtml ? "PDFtoHTML.exe Complex"
                                                      : "PDFtoHTML.exe";
  request.filters = {{name, name}, {"All files(*.*)", "*.*"}};
  request.filterIndex = 1;
  request.initialFolder = BrowseStartFolder(index);
  request.fileMustExist = true;
  request.owner = this;
  const tk::FileDialogResult chosen = tk::Dialogs().OpenFile(request);
  // Clicks left over from the dialog are delivered while the window is disabled, so they cannot
  // press a control underneath.
  SetEnabled(false);
  tk::DoEvents();
  SetEnabled(true);
  const std::string path = chosen.accepted && !chosen.files.empty() ? chosen.files.front() : std::string();
  bool stored = false;
  if (!path.empty() && modManageFiles::PathExists(path)) {
    int method = index;
    if (index == kEitherTool)
      method = platform::LowerCase1252(path).find("htm") != std::string::npos ? rules::kPdfToHtml : rules::kPdfToCairo;
    // Saved before the option is selected, so that the run this asks for finds the new path.
    modMainStart::AppConfig.ChangeSetting(rules::kToolSlots[method], path);
    ShowToolPaths();
    // Like a click on the option: during a run it asks for a restart.
    Option1[method].SetValue(true);
    stored = true;
  }
  tk::DoEvents();
  return stored;
}

std::string frmPDF::BrowseStartFolder(int index) {
  const ConfigStore& config = modMainStart::AppConfig;
  if (cfg::Flag(config, cfg::kNoStartFolderSlot)) return platform::ProgramFolder();
  std::string folder;
  for (int method = 0; method < rules::kMethodCount; ++method) {
    const std::string& tool = config.Slot(rules::kToolSlots[method]);
    // For one method this is the folder of its own tool. For any tool the last filled slot wins:
    // with methods 0 and 2 set, the dialog starts in the folder of method 2.
    if (index == method || (index == kEitherTool && !tool.empty())) folder = modManageFiles::GetFolderOrSelf(tool);
  }
  return folder;
}

void frmPDF::Timer1_Timer() {
  const int32_t count = ListImages();
  const std::string label = AppLanguage.GetString("FRMPDF_LABELPROGRESO");
  // The label's visibility tells a run's first tick from the later ones. The dots go from 0 to 10
  // and then back to 0, eleven steps in a cycle.
  if (lblProgreso.Visible()) {
    dot_count = dot_count == 10 ? 0 : dot_count + 1;
  } else {
    // Set while still hidden, so that the caption of an earlier run does not flash up.
    lblProgreso.SetCaption(rules::ProgressCaption(label, 0, 0));
    lblProgreso.SetVisible(true);
    dot_count = 0;
  }
  lblProgreso.SetCaption(rules::ProgressCaption(label, count, dot_count));
  lblProgreso.Refresh();
}
