#include "reading/path_looks.h"

namespace tessvar {

// Windows has no ring: the caller looks at each path itself.
struct PathLooks::Ring {};

PathLooks::PathLooks(bool) {}

PathLooks::~PathLooks() = default;

bool PathLooks::start(std::span<const Text>) { return false; }

std::span<const PathLook> PathLooks::finish() { return {}; }

void PathLooks::closeRing() {}

}  // namespace tessvar
