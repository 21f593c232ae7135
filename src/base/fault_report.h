#pragma once
// The error report the user sees for an internal fault.

#include <cstdint>

#include "base/message_box.h"
#include "base/text.h"

namespace tessvar {

// The support web address, a build setting. Any thread.
const Text& supportAddress();

// The report: "ErrorCode:  " + code, "ErrorNote:  " + the fault text with its position phrase
// replaced by "ErrorPos :  ", then "技术支持:   " + the support address. Any thread.
Text buildRuntimeErrorReport(std::int32_t code, const Text& faultText);

// Shows the report in an error box and waits until it is dismissed; true: the fault has been
// shown. Any thread.
bool reportRuntimeError(MessageBoxes& boxes, std::int32_t code, const Text& faultText);

}  // namespace tessvar
