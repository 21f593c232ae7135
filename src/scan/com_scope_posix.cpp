/*
 * Both ends do nothing, so callers need no platform check.
 */
#include "scan/com_scope.h"

namespace tessvar {

ComScope::ComScope() = default;
ComScope::~ComScope() = default;

}  // namespace tessvar
