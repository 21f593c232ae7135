/*
 * Keeps one atomic byte count per digest kind behind a shared on/off flag. Callers add to the
 * counts while the flag is set; starting clears them, and stopping leaves them readable.
 */
#include "digest/digest_meter.h"

#include <atomic>

namespace tessvar {
namespace {

std::atomic<bool> watching{false};
std::array<std::atomic<std::int64_t>, kDigestKindCount> counts{};

}  // namespace

void meterDigestBytes(DigestKind kind, std::size_t bytes) {
  if (!watching.load(std::memory_order_relaxed)) return;
  counts[static_cast<std::size_t>(kind)].fetch_add(static_cast<std::int64_t>(bytes),
                                                   std::memory_order_relaxed);
}

void startDigestMeterForTests() {
  // The counts are cleared before the flag goes up, so no byte counted under it is wiped.
  for (std::atomic<std::int64_t>& count : counts) count.store(0);
  watching.store(true);
}

void stopDigestMeterForTests() { watching.store(false); }

std::array<std::int64_t, kDigestKindCount> digestBytesMetered() {
  std::array<std::int64_t, kDigestKindCount> out{};
  for (std::size_t k = 0; k < kDigestKindCount; ++k) out[k] = counts[k].load();
  return out;
}

}  // namespace tessvar
