/*
 * Rewrites a fault's text into the report for the user and shows it in an error box without an
 * owner. The position phrase is found through the same UI text entry that buildFaultText inserts,
 * so the two must stay in step.
 */
#include "base/fault_report.h"

#include "base/ui_text.h"

#ifndef TESSVAR_SUPPORT_ADDRESS
#define TESSVAR_SUPPORT_ADDRESS ""
#endif

namespace tessvar {
namespace {

void replaceAll(Text& text, const Text& phrase, const Text& replacement) {
  // An empty phrase is found at every position, so the loop would never end.
  if (phrase.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(phrase, at)) != Text::npos) {
    text.replace(at, phrase.size(), replacement);
    // Going on after the replacement keeps a phrase contained in it from being replaced again.
    at += replacement.size();
  }
}

}  // namespace

const Text& supportAddress() {
  static const Text address = TESSVAR_SUPPORT_ADDRESS;
  return address;
}

Text buildRuntimeErrorReport(std::int32_t code, const Text& faultText) {
  Text note = faultText;
  replaceAll(note, uiText(UiText::FaultPositionPhrase), uiText(UiText::ReportErrorPos));
  return uiText(UiText::ReportErrorCode) + std::to_string(code) + uiText(UiText::ReportErrorNote) +
         note + uiText(UiText::ReportSupport) + supportAddress();
}

bool reportRuntimeError(MessageBoxes& boxes, std::int32_t code, const Text& faultText) {
  showMessageBox(boxes, buildRuntimeErrorReport(code, faultText), BoxIcon::Error,
                 uiText(UiText::ReportTitle), BoxOwner::None);
  return true;
}

}  // namespace tessvar
