#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/surface/Font.h"
#include "platform/toolkit/Form.h"

// Window captions: fonts made from the desktop's caption and message fonts, the room a caption
// may fill, and a document name shortened with ".." to fit it.
namespace modGetMaxTitleForm {

// The room of a caption without limit (also when the desktop tells nothing).
constexpr int32_t kNoTitleLimit = 999999999;

// A font from the desktop's caption font, or its message font, for the screen the form is on;
// sizes above maxSize (points) become maxSize, smaller ones stay. Bold only at weight 700. Empty
// when the desktop tells nothing or gives the font no size.
std::optional<tk::FontSpec> GetNonClientFont(const tk::Form& form, bool message, double maxSize);

// The part of the form's width (twips) a caption may fill: the width less one caption button,
// three caption heights and 200 twips. Gives the form the caption font, so the form's text widths
// are the title bar's.
int32_t GetMaxTitleForm(tk::Form& form);

// name & middle & suffix, the name shortened to its longest beginning that fits with ".." when
// the whole does not fit in `room` twips (the form's font measures). The wider of the two
// suffixes is reserved, so the name keeps its length when the caller swaps them. Names are cut
// between characters, never inside one.
std::string FitFormTitle(const tk::Form& form, int32_t room, const std::string& name, const std::string& middle,
                         const std::string& suffix, const std::string& altSuffix);

}  // namespace modGetMaxTitleForm
