/*
 * Builds the process's code page from the system's ANSI code page, once, on first use.
 */
#include <windows.h>

#include "base/code_page.h"

namespace tessvar {
namespace {

CodePage fromAnsiCodePage() {
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return CodePage::utf8();
  std::array<bool, 256> leads{};
  // On a single-byte page such as 1252 no byte leads, so each character is one byte.
  for (int b = 0; b < 256; ++b) leads[b] = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)) != 0;
  return CodePage::doubleByte(leads);
}

}  // namespace

const CodePage& CodePage::system() {
  static const CodePage page = fromAnsiCodePage();
  return page;
}

}  // namespace tessvar
