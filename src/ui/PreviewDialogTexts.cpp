/*
 * Captions the preview row shared by the settings dialogs, and refills a list without its click
 * handler mistaking that for a choice.
 */
#include "ui/PreviewDialogTexts.h"

#include "language/CLanguage.h"

namespace ui {

void SetPreviewRowTexts(tk::CheckBox& preview, tk::CommandButton& apply, tk::CommandButton& ok,
                        tk::CommandButton& cancel) {
  preview.SetCaption(AppLanguage.GetString("FRMPREVIEWPRESENTATION"));
  apply.SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERAPPLY"));
  ok.SetCaption(AppLanguage.GetString("OK"));
  cancel.SetCaption(AppLanguage.GetString("CANCEL"));
}

void RefillKeepingSelection(tk::ComboBox& list, const std::vector<std::string>& items, bool& loaded) {
  const bool wasLoaded = loaded;
  loaded = false;
  // Kept by position, not by text, so `items` must keep its order.
  const int selected = list.ListIndex();
  list.Clear();
  for (const std::string& item : items) list.AddItem(item);
  list.SetListIndex(selected);
  // The earlier value, not true: a refill during loading leaves the flag false.
  loaded = wasLoaded;
}

}  // namespace ui
