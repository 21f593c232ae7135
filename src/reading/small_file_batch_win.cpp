#include "reading/small_file_batch.h"

namespace tessvar {

// Windows reads small files with the plain calls; the batch has no ring there.
struct SmallFileBatch::Ring {};

SmallFileBatch::Ring* SmallFileBatch::openRing(std::size_t) { return nullptr; }

bool SmallFileBatch::readWithRing(std::span<const Text>, std::size_t, std::size_t) { return false; }

void SmallFileBatch::closeRing(Ring*) {}

}  // namespace tessvar
