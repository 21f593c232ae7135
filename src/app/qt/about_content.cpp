/*
 * Builds the about text by joining head, version, address and tail; the address is constructed
 * once, on first use, and shared by reference.
 */
#include "app/qt/about_content.h"

#include "base/ui_text.h"

#ifndef TESSVAR_MAKER_ADDRESS
#define TESSVAR_MAKER_ADDRESS ""
#endif

namespace tessvar::qt {

const Text& makerWebSiteAddress() {
  static const Text address = TESSVAR_MAKER_ADDRESS;
  return address;
}

Text aboutContent() {
  return uiText(UiText::AboutContentHead) + uiText(UiText::AboutContentVersion) +
         makerWebSiteAddress() + uiText(UiText::AboutContentTail);
}

}  // namespace tessvar::qt
