/*
 * Looks up list items by 1-based index and splits texts character by character, so that a
 * separator's bytes inside a double-byte character do not count.
 */
#include "base/text_list.h"

#include "base/fault.h"
#include "base/ui_text.h"

namespace tessvar {

const Text& TextList::item(std::int32_t index) const {
  if (index < 1) raiseFault(kFaultIndexBelowOne, uiText(UiText::FaultIndexBelowOne));
  if (index > count()) raiseFault(kFaultIndexAboveRange, uiText(UiText::FaultIndexAboveRange));
  return items_[static_cast<std::size_t>(index - 1)];
}

TextList splitText(std::string_view text, std::string_view separator, const CodePage& codePage) {
  std::vector<Text> items;
  // An empty separator would match everywhere without moving `pos`, and the loop would not end.
  if (separator.empty()) {
    if (!text.empty()) items.emplace_back(text);
    return TextList(std::move(items));
  }
  std::size_t pieceStart = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, separator.size(), separator) == 0) {
      items.emplace_back(text.substr(pieceStart, pos - pieceStart));
      pos += separator.size();
      pieceStart = pos;
    } else {
      pos += codePage.charLength(text, pos);
    }
  }
  // "a,,b," gives "a", "" and "b": empty pieces between separators stay, an empty tail does not.
  if (pieceStart < text.size()) items.emplace_back(text.substr(pieceStart));
  return TextList(std::move(items));
}

}  // namespace tessvar
