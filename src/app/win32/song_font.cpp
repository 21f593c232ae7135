#include "app/win32/song_font.h"

#include <array>

#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

Text faceName() {
  // By its Chinese name where the code page has it, by its English one elsewhere.
  const Text& chinese = uiText(UiText::FontSong);
  return chinese.find('?') == Text::npos ? chinese : Text("SimSun");
}

}  // namespace

HFONT songFont(bool underline) {
  static std::array<HFONT, 2> fonts{};
  HFONT& font = fonts[underline ? 1 : 0];
  if (font == nullptr) {
    LOGFONTA description{};
    description.lfHeight = -12;
    description.lfWeight = FW_NORMAL;
    description.lfUnderline = underline ? TRUE : FALSE;
    description.lfCharSet = GB2312_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(description.lfFaceName, faceName().c_str(), LF_FACESIZE);
    font = CreateFontIndirectA(&description);
  }
  return font;
}

}  // namespace tessvar::win32
