#include "scan/scripting_version.h"

namespace tessvar {

// There is no such object off Windows: the portable reader answers.
std::optional<Text> queryScriptingFileVersion(const Text&) { return std::nullopt; }

}  // namespace tessvar
