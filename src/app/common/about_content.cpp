#include "app/common/about_content.h"

#include "base/ui_text.h"

#ifndef TESSVAR_MAKER_ADDRESS
#define TESSVAR_MAKER_ADDRESS ""
#endif

namespace tessvar {

const Text& makerWebSiteAddress() {
  static const Text address = [] {
    Text setting = TESSVAR_MAKER_ADDRESS;
    // The link's address stands unquoted before the tag's ">": a final "/" would close the tag
    // as an empty one and the link would be lost.
    while (!setting.empty() && setting.back() == '/') setting.pop_back();
    return setting;
  }();
  return address;
}

Text aboutContent() {
  return uiText(UiText::AboutContentHead) + uiText(UiText::AboutContentVersion) +
         makerWebSiteAddress() + uiText(UiText::AboutContentTail);
}

}  // namespace tessvar
