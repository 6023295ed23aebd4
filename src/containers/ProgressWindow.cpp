/*
 * Runs one job inside a small progress window and draws how far it has got. Form_Activate starts
 * RunJob, which moves the bar and the counter through BeginItems, NextItem and EndItems or
 * StopItems. ShowProgress lets window events in between items, so that a cancel can reach the flag
 * while the job is still on the stack. BeginItems does not empty the bar: it grows from the width
 * ResetProgress left.
 */
#include "containers/ProgressWindow.h"

#include "core/CoreHooks.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/modToFlat.h"

namespace containers {
namespace {

constexpr size_t kWholeNameLength = 25;
constexpr size_t kNameTailLength = 22;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string ProgressItemName(const std::string& name) {
  const size_t characters = static_cast<size_t>(tk::CharCount(name));
  if (characters <= kWholeNameLength) return name;
  // The byte where the last 22 characters begin.
  size_t skip = characters - kNameTailLength;
  // Counts down at each byte that starts a character, so the cut never splits a UTF-8 sequence.
  // With 30 characters skip is 8: eight starts are passed and the ninth ends the loop, leaving 22.
  size_t at = 0;
  for (; at < name.size(); ++at) {
    if (!IsContinuationByte(name[at]) && skip-- == 0) break;
  }
  return "..." + name.substr(at);
}

ProgressWindow::ProgressWindow(std::string name) : Form(std::move(name)) {
  SetBorderStyle(tk::vbFixedSingle);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  Activate = [this] { Form_Activate(); };
}

void ProgressWindow::Form_Activate() {
  if (m_bActivado) return;
  // Set before the job runs, since ShowProgress handles events and another activation during the
  // job would otherwise start it again.
  m_bActivado = true;
  RunJob();
}

void ProgressWindow::PlaceBar(double left, double top, double width, double height) {
  constexpr int kBorderWidth = 2;
  Shape1.Move(left, top, width, height);
  Shape2.Move(left, top, 1, height);
  Shape1.SetBorderWidth(kBorderWidth);
  Shape2.SetBorderWidth(kBorderWidth);
  Shape2.SetFillStyle(tk::vbFSSolid);
  Shape2.SetFillColor(tk::vbActiveTitleBar);
}

void ProgressWindow::PrepareAtLoad() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  ResetProgress();
}

void ProgressWindow::ResetProgress() {
  lblProgress.SetCaption("");
  Shape2.SetLeft(Shape1.Left());
  Shape2.SetWidth(1);
}

void ProgressWindow::BeginItems(int16_t total) {
  CancelButton().SetEnabled(true);
  cancelled_ = false;
  m_iNumeroArchivos = total;
  m_iArchivoActual = 1;
  // Keeps a total of zero out of the division.
  if (total > 0) {
    m_dIncremento = Shape1.Width() / total;
  } else {
    m_dIncremento = Shape1.Width();
    FillBar();
  }
}

void ProgressWindow::NextItem() {
  ++m_iArchivoActual;
  // With a frame 4000 wide and 4 items the step is 1000: the part goes 1, 1001, 2001, 3001, and
  // EndItems fills the rest. After a cancel it is already full and stays so.
  if (Shape2.Width() + m_dIncremento < Shape1.Width())
    Shape2.SetWidth(Shape2.Width() + m_dIncremento);
  else
    FillBar();
}

void ProgressWindow::EndItems() {
  StopItems();
  FillBar();
}

void ProgressWindow::StopItems() {
  CancelButton().SetEnabled(false);
}

void ProgressWindow::CancelItems() {
  cancelled_ = true;
  FillBar();
}

void ProgressWindow::ShowProgress(const std::string& text) {
  lblProgress.SetCaption(text);
  Refresh();
  tk::DoEvents();
}

std::string ProgressWindow::Counter() const {
  return " (" + std::to_string(m_iArchivoActual) + "/" + std::to_string(m_iNumeroArchivos) + ")";
}

void ProgressWindow::FillBar() {
  Shape2.SetWidth(Shape1.Width());
}

}  // namespace containers
