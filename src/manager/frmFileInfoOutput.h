#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/toolkit/Toolkit.h"
#include "platform/win32/LocaleInfo.h"

// The open comic's information: its info file's title, author, date, type and comment, the
// archive's name, page count, size and date, and its rating, which the user may change here. Every
// way of closing stores a changed rating. While it is open the main window takes no dropped files.
// An archive that cannot be read any more still shows its texts, with "-" for its size and date
// and the rating disabled.
class frmFileInfoOutput : public tk::Form {
 public:
  frmFileInfoOutput();

  // Captions, the rating items and the fonts.
  void Uploadlanguage();

  tk::Label lblFilename{this, "lblFilename"};
  tk::Label lblAuthor{this, "lblAuthor"};
  tk::Label lblAuthorInput{this, "lblAuthorInput"};
  tk::Label lblDate{this, "lblDate"};
  tk::Label lblDateInput{this, "lblDateInput"};
  tk::Label lblType{this, "lblType"};
  tk::Label lblTypeInput{this, "lblTypeInput"};
  tk::TextBox Text1{this, "Text1"};
  tk::Label Label1{this, "Label1"};
  tk::Label lblFileNameData{this, "lblFileNameData"};
  tk::Label lblRating{this, "lblRating"};
  tk::ComboBox cmbRating{this, "cmbRating"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void LoadRating(const std::string& archive);
  // The close step every way of closing takes.
  void StoreChangedRating();

  int16_t m_iRatingAtLoad = 0;
  bool m_bRatingStored = false;
};

namespace manager {

// "24 image files  -  12.35 MB  -  " and the date in the user's short-date pattern; the size in
// decimal megabytes with the user's decimal separator. An unknown size or date shows "-".
std::string FileInfoDataLine(int32_t pages, std::optional<uintmax_t> bytes,
                             std::optional<platform::DateTimeParts> changed);

}  // namespace manager
