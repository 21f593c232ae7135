#pragma once
// The job manager that keeps the lanes of a vector kernel full while hashing a batch of
// messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "digest/lane_kernel.h"

namespace tessvar {

// What the manager needs to know of a Merkle-Damgard hash with 64-byte blocks and 32-bit words.
struct LaneAlgorithm {
  std::size_t stateWords;                                 // chaining words, also the digest's words
  std::array<std::uint32_t, kMaxLaneWords> initialState;  // the first stateWords are used
  bool bigEndian;                      // of the length field and of the digest's words
  LaneKernel scalar;                   // width 1
  std::span<const LaneKernel> vector;  // narrowest first; may be empty
  std::size_t scalarAtMost;  // once no message waits, this many busy lanes or fewer go scalar
};

// Hashes every message and writes the digest of message i (stateWords * 4 bytes) at
// digests + i * stateWords * 4. Lanes take the longest messages first and a lane whose message
// ends takes the next one; the last few flush through narrower kernels. Any thread.
void hashInLanes(const LaneAlgorithm& algorithm, std::span<const std::string_view> messages,
                 unsigned char* digests);

}  // namespace tessvar
