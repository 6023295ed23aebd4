#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "support/WatchedPageWindow.h"
#include "viewer/RecordingEffects.h"
#include "viewer/TransitionEffects.h"
#include "viewer/modReadAhead.h"

// The main window with its commands recorded instead of run. The few commands whose state the
// callers read back (magnifier, full screen, manga order, turning all pages) also flip that state
// as their real bodies do.
class RecordingMain : public frmMain {
 public:
  std::vector<std::string> calls;
  // The glide divisor at each move of the vertical scroll bar.
  std::vector<double> glideDivisors;
  // Each move of either bar ('V' or 'H') in order, with the glide's divisor and whether it was to
  // be placed at once.
  struct BarMove {
    char bar;
    double divisor;
    bool instant;
  };
  std::vector<BarMove> barMoves;

  std::string Calls() const {
    std::string joined;
    for (const std::string& call : calls) joined += (joined.empty() ? "" : ", ") + call;
    return joined;
  }

#define RECORDS(name)       \
  void name() override {    \
    calls.push_back(#name); \
  }
  RECORDS(MenuUnaImagen_Click)
  RECORDS(MenuListaArchivos_Click)
  RECORDS(MenuDirectorio_Click)
  RECORDS(MenuAbrirComprimido_Click)
  RECORDS(menuSearch_Click)
  RECORDS(mnuCopiarPortapapeles_Click)
  RECORDS(mnuPreviews_Click)
  RECORDS(menuVerLista_Click)
  RECORDS(mnuPrevCBFile_Click)
  RECORDS(mnuNextCBFile_Click)
  RECORDS(menuCrearComprimido_Click)
  RECORDS(menuExtraerACarpeta_Click)
  RECORDS(menuListFPExtraerDirect_click)
  RECORDS(MenuSiguiente_Click)
  RECORDS(MenuAnterior_Click)
  RECORDS(PrimeraPagina)
  RECORDS(menuAutoShow_Click)
  RECORDS(MenuAumentar_Click)
  RECORDS(MenuReducir_Click)
  RECORDS(MenuVista100_Click)
  RECORDS(MenuVerAncho_Click)
  RECORDS(MenuVerAlto_Click)
  RECORDS(MenuVerSalto_Click)
  RECORDS(menuVerAmbos_Click)
  RECORDS(SaltoDeLinea)
  RECORDS(SaltoDeLineaInverso)
  RECORDS(mnuSaltoDeLinea_Click)
  RECORDS(menuFullScreen_Click)
  RECORDS(OcultarPrograma)
  RECORDS(DesactivarLupa)
  RECORDS(menuCambiarColorAutomatic_Click)
  RECORDS(menuCambiarColor_Click)
  RECORDS(SacarfrmControles)
  RECORDS(mnuMostrarBarra_Click)
  RECORDS(mnuAutoOcultarBarra_Click)
  RECORDS(mnuAutoOcultarBarraSoloFullScreen_Click)
  RECORDS(mnuBarraAumentar_Click)
  RECORDS(menuDoublePage_Click)
  RECORDS(menuDoublePageChangePairs_Click)
  RECORDS(menuGirarHorario_Click)
  RECORDS(menuGirarAntihorario_Click)
  RECORDS(mnuConfNorm_Click)
  RECORDS(mnuNormColor_Click)
  RECORDS(ToggleReduceMargin)
  RECORDS(mnuCopiarPortapapelesASCII_Click)
  RECORDS(CmdWinampRev_Click)
  RECORDS(CmdWinampFw_Click)
  RECORDS(CmdWinampPlay_Click)
  RECORDS(CmdWinampPause_Click)
  RECORDS(ComandoOculto)
#undef RECORDS

  // Moves of the pointer reset the magnifier all the time: not recorded.
  void ResetLupa() override {}

  void menuListFPRenameImageSub(bool onlyListIndex, bool all, bool customPage, int16_t page) override {
    calls.push_back("menuListFPRenameImageSub " + Flags({onlyListIndex, all, customPage}) + std::to_string(page));
  }
  void menuListFPBorrarDelDiscoSub(bool onlyListIndex, bool customPage, int16_t page) override {
    calls.push_back("menuListFPBorrarDelDiscoSub " + Flags({onlyListIndex, customPage}) + std::to_string(page));
  }
  void menuListFPEliminarSub(bool onlyListIndex, bool customPage, int16_t page) override {
    calls.push_back("menuListFPEliminarSub " + Flags({onlyListIndex, customPage}) + std::to_string(page));
  }
  void RunExtractCommand(bool direct) override {
    calls.push_back(direct ? "RunExtractCommand T" : "RunExtractCommand F");
  }
  void mnuBarraPos_Click(int index) override {
    calls.push_back("mnuBarraPos_Click " + std::to_string(index));
  }
  void PantallaCompleta(bool enter) override {
    calls.push_back(enter ? "PantallaCompleta on" : "PantallaCompleta off");
    m_bFullScreen = enter;
  }
  void cmdModoZoom_Click() override {
    calls.push_back("cmdModoZoom_Click");
    m_bModoZoom = !m_bModoZoom;
  }
  void MenuMangaDoublePage_Click() override {
    calls.push_back("MenuMangaDoublePage_Click");
    MenuMangaDoublePage.SetChecked(!MenuMangaDoublePage.Checked());
  }
  void menuGirarTodasiHorario_Click() override {
    calls.push_back("menuGirarTodasiHorario_Click");
    TurnAll(menuGirarTodasiHorario, menuGirarTodasAntiHorario);
  }
  void menuGirarTodasAntiHorario_Click() override {
    calls.push_back("menuGirarTodasAntiHorario_Click");
    TurnAll(menuGirarTodasAntiHorario, menuGirarTodasiHorario);
  }
  void VScroll1_Scroll() override {
    glideDivisors.push_back(modMainStart::SmoothScrollDivisor);
    barMoves.push_back({'V', modMainStart::SmoothScrollDivisor, modMainStart::InstantScroll});
    frmMain::VScroll1_Scroll();
  }
  void HScroll1_Scroll() override {
    barMoves.push_back({'H', modMainStart::SmoothScrollDivisor, modMainStart::InstantScroll});
    frmMain::HScroll1_Scroll();
  }

 private:
  static std::string Flags(std::initializer_list<bool> flags) {
    std::string text;
    for (bool flag : flags) text += flag ? "T " : "F ";
    return text;
  }
  // Each turn-all item unchecks the other when it turns itself on.
  static void TurnAll(tk::Menu& item, tk::Menu& other) {
    item.SetChecked(!item.Checked());
    if (item.Checked()) other.SetChecked(false);
  }
};

// The page engine's shows as the window hears them, noted in a log: "ShowPage N" when page N is
// chosen, with " focus" once the show gives the window the focus and " transition" once a page turn
// plays on the way. As it ends the show adds what a key's show must not do: " (reloaded)" when the
// pages already on screen were laid out again, " (read ahead)" when pages are left being read ahead,
// and " not shown" when nothing reached the screen. The turns play nothing.
class RecordingPageEngine {
 public:
  // In front of the window attached now, noting into `log`; Stop before that window unloads.
  void Watch(std::vector<std::string>& log) {
    Stop();
    log_ = &log;
    watched_.emplace([this](const viewer::PagesNotice& notice) { Hear(notice); });
  }
  void Stop() {
    watched_.reset();
    log_ = nullptr;
    entry_.reset();
  }

 private:
  class Turns : public viewertest::RecordingEffects {
   public:
    explicit Turns(RecordingPageEngine& engine) : engine_(engine) {}

   private:
    void Note(viewertest::EffectCall) override {
      engine_.transition_ = true;
      engine_.Write();
    }
    RecordingPageEngine& engine_;
  };

  void Hear(const viewer::PagesNotice& notice) {
    using Stage = viewer::PagesNotice::Stage;
    if (notice.stage == Stage::Chosen) {
      page_ = notice.first;
      focus_ = transition_ = laidOut_ = false;
      onScreen_ = notice.first == modMainStart::CurrentPage[0] && notice.second == modMainStart::CurrentPage[1];
      marks_.clear();
      entry_ = log_->size();
      log_->emplace_back();
      Write();
    } else if (notice.stage == Stage::LaidOut) {
      laidOut_ = true;
    } else if (notice.stage == Stage::Settled && entry_) {
      focus_ = notice.takeFocus;
      if (onScreen_ && laidOut_) marks_ += " (reloaded)";
      if (viewer::ReadAheadUnderWay() != 0) marks_ += " (read ahead)";
      End();
    } else if ((notice.stage == Stage::NotLoaded || notice.stage == Stage::Abandoned) && entry_) {
      marks_ += " not shown";
      End();
    }
  }
  // The show's entry is final: nothing heard later rewrites it.
  void End() {
    Write();
    entry_.reset();
  }
  void Write() {
    if (log_ == nullptr || !entry_ || *entry_ >= log_->size()) return;
    (*log_)[*entry_] =
        "ShowPage " + std::to_string(page_) + (focus_ ? " focus" : "") + (transition_ ? " transition" : "") + marks_;
  }

  std::vector<std::string>* log_ = nullptr;
  std::optional<size_t> entry_;  // the log entry of the show under way
  int16_t page_ = -1;
  bool focus_ = false, transition_ = false;
  bool onScreen_ = false, laidOut_ = false;  // the chosen pages were on screen; laid out since
  std::string marks_;
  Turns turns_{*this};
  viewer::ScopedTransitionEffects useTurns_{turns_};
  std::optional<pmtest::WatchedPageWindow> watched_;
};
