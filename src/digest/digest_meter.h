#pragma once
// The bytes handed to each kind of digest while a test watches: the proof that a digest that is
// off is never computed, whichever road the bytes take.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/digest_kind.h"

namespace tessvar {

// Counts the bytes of one message handed to the digest of `kind` (ChunkDigests and
// digestMessages, the doors every road of the engine goes through); nothing while no test
// watches. Any thread.
void meterDigestBytes(DigestKind kind, std::size_t bytes);

// Sets every count to zero and starts counting. Tests only, with no scan running.
void startDigestMeterForTests();
// Stops counting. Tests only, with no scan running.
void stopDigestMeterForTests();
// The bytes counted per kind since the meter started, indexed by kind. Any thread.
std::array<std::int64_t, kDigestKindCount> digestBytesMetered();

}  // namespace tessvar
