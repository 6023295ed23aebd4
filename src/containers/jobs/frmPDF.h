#pragma once

#include <cstdint>
#include <string>

#include "containers/jobs/PdfToolRun.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// The modal window that turns the PDF SourceDocumentPath into page images with one of the three
// poppler methods and opens them as the page list from page PdfToOpen on. The path opener shows it
// over the main window. Its first activation starts the run loop (through Timer2, as every later
// start); during a run, option and browse clicks ask for a restart and Cancel, Esc or the
// desktop's close request for a stop, as does the end of the session (a termination signal).
// The window never unloads while its run loop is active:
// the loop unloads it after a stop, after pages shown with "Play when finish" ticked, and always
// when the document opens at a page other than 1. The pages go to the work folder "PMTEMPPDF…",
// or "PMTEMPPDFb…" while the pages on screen lie in the first.
class frmPDF : public tk::Form {
 public:
  frmPDF();

  // Shows the window modally over the main window.
  static void ShowOverMainWindow();

  // Captions and fonts; the method names, the links and the window's caption stay as they are.
  void Uploadlanguage();

  tk::Frame Frame2{this, "Frame2"};
  tk::Label Label2{&Frame2, "Label2"};
  // Index = method: 0 PDFtoHTML (bottom row), 1 Complex PDFtoHTML, 2 PDFToCairo (top row).
  tk::ControlArray<tk::OptionButton> Option1{&Frame2, "Option1", 3};
  tk::ControlArray<tk::CommandButton> Command1{&Frame2, "Command1", 3};
  tk::TextBox Text2{&Frame2, "Text2"};                        // entry 315
  tk::TextBox Text1{&Frame2, "Text1"};                        // entry 220
  tk::TextBox txtPDFTOHTMLPATH{&Frame2, "txtPDFTOHTMLPATH"};  // entry 43
  tk::Label lblProgreso{this, "lblProgreso"};
  tk::TextBox txtOutput{this, "txtOutput"};
  tk::Frame Frame1{this, "Frame1"};
  tk::Label lblInfo{&Frame1, "lblInfo"};
  tk::Label Label3{&Frame1, "Label3"};
  tk::Label Label1{&Frame1, "Label1"};
  tk::Label Labelpdftohtml{&Frame1, "Labelpdftohtml"};
  tk::CheckBox chkPlayFinish{this, "chkPlayFinish"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::FileListBox FileSourceAux{this, "FileSourceAux"};
  tk::FileListBox FileSourceAuxhtml{this, "FileSourceAuxhtml"};
  tk::TimerControl Timer1{this, "Timer1"};  // the progress tick while the tool runs
  tk::TimerControl Timer2{this, "Timer2"};  // the deferred start of the run loop

 private:
  void PlaceControls();
  void WireEvents();

  // frmPDF.cpp: the window.
  void Form_Load();
  void Form_Activate();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload();
  void Form_KeyPress(int& KeyAscii);
  void Option1_Click(int Index);
  void Command1_Click(int Index);
  void cmdCancelar_Click();
  void chkPlayFinish_Click();
  void Label3_Click();
  void Label1_Click();
  void Labelpdftohtml_Click();
  void Timer2_Timer();
  // The pointers and enabled states a run and a stop request change.
  void RestoreNormalPointers();
  void DisableForStop(bool optionClicked);
  void AppendOutput(const std::string& text);
  int SelectedMethod();
  void ShowToolPaths();

  // frmPDFConversion.cpp: the run.
  void RunConversionLoop();
  void ConvertPdfToImages();
  bool BrowseForPdfTool(int index);
  void RenumberOutputFiles(const std::string& folder);
  void Timer1_Timer();
  void SearchTools();
  void SettleSelectedMethod();
  void PrepareWorkFolder();
  void ShowRunStart(int method);
  containers::PdfToolOutcome RunTool(int method, const std::string& tool);
  void EndStoppedRun();
  int32_t ListImages();
  void HandPagesToViewer();
  void DiagnoseNoImages(int method, const std::string& output);
  std::string BrowseStartFolder(int index);
  bool StopRequested() const { return cancel_requested || restart_requested; }

  bool conversion_done = false;  // a run of this window has handed pages to the viewer
  bool activated = false;
  bool running = false;      // ConvertPdfToImages is under way
  bool loop_active = false;  // RunConversionLoop is under way, between its runs too
  // Cancel, or the end of the program, which stops a run as Cancel does: nothing is left to show
  // its pages.
  platform::CancelFlag cancel_requested;
  bool restart_requested = false;
  bool browse_after_stop = false;
  int browse_index = 0;
  bool suppress_option_click = false;
  std::string work_folder;  // with its trailing "/"
  int dot_count = 0;
};
