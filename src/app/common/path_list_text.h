#pragma once
// The PathListText of a drop: one path alone, several each followed by CR LF.

#include <vector>

#include "base/text.h"

namespace tessvar {

// `paths` as one PathListText: the bare path for one, every path followed by "\r\n" for more;
// empty for none. Any thread.
Text pathListText(const std::vector<Text>& paths);

}  // namespace tessvar
