#pragma once
// The formatted text of the about window.

#include "base/text.h"

namespace tessvar {

// The maker's web site address, a build setting, without a final "/". Any thread.
const Text& makerWebSiteAddress();

// ABOUT_CONTENT: the description, author and version, and a link to the maker's web site, as
// a small HTML text in the system code page. Any thread.
Text aboutContent();

}  // namespace tessvar
