#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/toolkit/Toolkit.h"
#include "printing/PrintDialogRules.h"
#include "printing/modPrint.h"

// The print dialog: the printer and its settings, the pages (the page or pair on screen, all, a
// range, or a typed list in its order), odd or even only, pairs as the view shows them, copies,
// orientation, centring and zoom, beside a preview of the sheets as they will print. OK stores the
// job (modProcessProgress::SetPrintJob) for the progress window to run; Cancel and Esc store
// nothing. The choices last for the run; only whether "all pages" was chosen outlives it (cfg::kPrintAllPagesSlot).
// Made anew at each opening. Ctrl+Enter is OK, Esc Cancel; Enter alone does nothing.
class frmPrint : public tk::Form {
 public:
  frmPrint();

  // Every text from the language catalogue, and the common fonts.
  void Uploadlanguage();

  tk::Label lblImpresora{this, "lblImpresora"};
  tk::ComboBox cmbImpresoras{this, "cmbImpresoras"};
  tk::CommandButton cmdConfigurar{this, "cmdConfigurar"};

  tk::Frame Frame21{this, "Frame21"};
  tk::OptionButton Option1{&Frame21, "Option1"};
  tk::OptionButton Option2{&Frame21, "Option2"};
  tk::OptionButton Option3{&Frame21, "Option3"};
  tk::Label lblDesde{&Frame21, "lblDesde"};
  tk::TextBox txtDesde{&Frame21, "txtDesde"};
  tk::Label lblHasta{&Frame21, "lblHasta"};
  tk::TextBox txtHasta{&Frame21, "txtHasta"};
  tk::OptionButton Option4{&Frame21, "Option4"};
  tk::TextBox txtInputPages{&Frame21, "txtInputPages"};
  tk::CheckBox chkUseDouble{&Frame21, "chkUseDouble"};
  tk::CheckBox chkSoloImpares{&Frame21, "chkSoloImpares"};
  tk::CheckBox chkSoloPares{&Frame21, "chkSoloPares"};
  tk::Label lblNumeroCopias{&Frame21, "lblNumeroCopias"};
  tk::CommandButton cmdMenos{&Frame21, "cmdMenos"};
  tk::TextBox txtNumeroCopias{&Frame21, "txtNumeroCopias"};
  tk::CommandButton cmdMas{&Frame21, "cmdMas"};

  tk::Frame Frame22{this, "Frame22"};
  tk::OptionButton OptionVertical{&Frame22, "OptionVertical"};
  tk::OptionButton OptionHorizontal{&Frame22, "OptionHorizontal"};
  tk::CheckBox chkCentrar{&Frame22, "chkCentrar"};

  tk::Frame Frame3{this, "Frame3"};
  tk::Label lblZoom{&Frame3, "lblZoom"};
  tk::CommandButton cmdZoomMenos{&Frame3, "cmdZoomMenos"};
  tk::TextBox txtZoom{&Frame3, "txtZoom"};
  tk::CommandButton cmdZoomMas{&Frame3, "cmdZoomMas"};

  // The preview: the sheet in the frame, the pages drawn on it, and the arrows with the indicator.
  tk::Frame frmMarco{this, "frmMarco"};
  tk::PictureBox pctHoja{&frmMarco, "pctHoja"};
  tk::PictureBox Imagen{&pctHoja, "Imagen"};
  tk::CommandButton cmdAnt{this, "cmdAnt"};
  tk::TextBox txtPagina{this, "txtPagina"};
  tk::CommandButton cmdSig{this, "cmdSig"};

  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  static constexpr int16_t kOnScreen = 1, kAllPages = 2, kFromTo = 3, kTypedList = 4;

  void PlaceControls();
  void SetDesignValues();
  void WireEvents();

  void Form_Load();
  void LoadChoices();
  void SetFirstUseChoices();
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);

  void RangeOption_Click(int16_t mode);
  // Selects a range option and applies its rules even when it was selected already.
  void SelectRangeOption(int16_t mode);
  tk::OptionButton& RangeOption(int16_t mode);
  void FilterBox_Click(tk::CheckBox& box, tk::CheckBox& other);
  void TextBox_KeyPress(int& KeyAscii, bool pageList);
  void txtDesde_Validate(bool& Cancel);
  void txtHasta_Validate(bool& Cancel);
  void txtNumeroCopias_Validate(bool& Cancel);
  void txtZoom_Validate(bool& Cancel);
  void cmbImpresoras_Validate(bool& Cancel);
  void StepCopies(bool up);
  void StepZoom(bool up);
  void cmdConfigurar_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  // The box that has the focus is checked as if the focus left it.
  void ValidateFocusedBox();
  void StoreAllPagesChoice();
  void ShowPageNotValid();
  void SelectPrinterOfList();
  bool StorePrintJob();

  modPrint::PrintDialogState ChoicesShown();
  void ShowChoices(const modPrint::PrintDialogState& choices);

  // The preview (frmPrintPreview.cpp).
  void RefreshPrintPreview(bool force);
  void DrawPrintPreview(tk::ListBox& pages);
  bool DrawSheet(tk::ListBox& pages);
  // The pages of the sheet to draw (their positions in the list drawn from), with the indicator
  // and the arrows set for it.
  modPrint::Sheet ShowSheetPages();
  bool FindRangePage(bool pairs);
  // The sheets of the previewed range where the view pairs its pages itself (spread detection);
  // null where the sheet rule decides. Kept while the range and the pairing stay.
  modPrint::SheetPlan* ViewPlan(bool pairs);
  modPrint::PageRange OnScreenPages(bool pairs);
  bool FindListPage();
  int32_t LastListIndex();
  bool PaintSheet(tk::PictureBox& composed, double sheetWidth, double sheetHeight);
  bool DoublePreview();
  bool FilterTicked();
  tk::ListBox& PreviewList();
  void cmdAnt_Click();
  void cmdSig_Click();
  void ArrowClicked(bool next);
  void txtPagina_GotFocus();
  void SizeArrows();

  // While a handler changes other controls, their own handlers leave the preview alone; it is
  // redrawn once, after. Holds nest.
  class RefreshHold {
   public:
    explicit RefreshHold(frmPrint& form) : form_(form), was_(form.m_bRefreshAllowed) { form.m_bRefreshAllowed = false; }
    ~RefreshHold() { form_.m_bRefreshAllowed = was_; }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

   private:
    frmPrint& form_;
    bool was_;
  };

  bool m_bFormLoaded = false;
  bool m_bRefreshAllowed = false;
  int16_t m_iRangeMode = 0;
  int16_t m_iPreviewPage = 0;
  int16_t m_iPreviewPage2 = -1;
  int16_t m_iPreviewFrom = 0, m_iPreviewTo = 0;
  std::vector<int32_t> m_aiListPages;
  int32_t m_iListIndex = 0;
  bool m_bDrawingPreview = false;
  std::optional<modPrint::SheetPlan> m_viewPlan;
  std::tuple<int32_t, int32_t, std::string> m_viewPlanRange;
};
