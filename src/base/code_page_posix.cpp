/*
 * Gives UTF-8 as the process's code page, built on first use.
 */
#include "base/code_page.h"

namespace tessvar {

const CodePage& CodePage::system() {
  static const CodePage page = utf8();
  return page;
}

}  // namespace tessvar
