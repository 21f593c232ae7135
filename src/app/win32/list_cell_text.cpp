/*
 * Reads a display-info notice in its ANSI or UTF-16 form, chosen by the notice code, since the two
 * carry different item structures. A caller first learns the cell from cellTextRequest, then hands
 * the same notice to answerCellText, which writes into the list's own buffer.
 */
#include "app/win32/list_cell_text.h"

#include <algorithm>
#include <cstring>

namespace tessvar::win32 {

std::optional<CellTextRequest> cellTextRequest(const NMHDR& header) {
  if (header.code == LVN_GETDISPINFOA) {
    const LVITEMA& item = reinterpret_cast<const NMLVDISPINFOA&>(header).item;
    return CellTextRequest{item.iItem, item.iSubItem};
  }
  if (header.code == LVN_GETDISPINFOW) {
    const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW&>(header).item;
    return CellTextRequest{item.iItem, item.iSubItem};
  }
  return std::nullopt;
}

void answerCellText(const NMHDR& header, const Text& text) {
  if (header.code == LVN_GETDISPINFOA) {
    auto& item = const_cast<NMLVDISPINFOA&>(reinterpret_cast<const NMLVDISPINFOA&>(header)).item;
    // A notice may ask only for an image or state. A size of 0 must stop here, as the subtraction
    // below would wrap to a huge length.
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    // One byte is kept for the terminator: with `cchTextMax` 8, a text of 10 bytes is cut to 7.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    std::memcpy(item.pszText, text.data(), length);
    item.pszText[length] = '\0';
  } else if (header.code == LVN_GETDISPINFOW) {
    auto& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                     item.pszText, item.cchTextMax - 1);
    if (length <= 0) length = 0;
    item.pszText[length] = L'\0';
  }
}

}  // namespace tessvar::win32
