/*
 * Pairs each successful CoInitialize, S_FALSE included, with one CoUninitialize at destruction.
 */
#include <objbase.h>

#include "scan/com_scope.h"

namespace tessvar {

ComScope::ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}

ComScope::~ComScope() {
  if (initialised_) CoUninitialize();
}

}  // namespace tessvar
