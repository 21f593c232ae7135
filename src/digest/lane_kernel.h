#pragma once
// The seam between the lane job manager and the block functions that hash many messages at once.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessvar {

// The most lanes any kernel runs; the chaining words of lane i are state[w * kLaneStride + i].
// A state holds kMaxLaneWords words per lane.
inline constexpr std::size_t kLaneStride = 64;
inline constexpr std::size_t kMaxLaneWords = 8;

// Hashes `blocks` consecutive 64-byte blocks for each of the kernel's lanes: lane i reads from
// data[i] onward and updates its chaining words in `state`. Any thread.
using LaneKernelFunction = void (*)(std::uint32_t* state, const unsigned char* const* data,
                                    std::size_t blocks);

struct LaneKernel {
  std::size_t width;  // lanes hashed by one call
  LaneKernelFunction run;
};

// Width 1: the portable block functions, MD5 from the own routines. Any thread.
void md5ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks);
void sha1ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks);
void sha256ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks);
// Width 1 with the SHA instructions; only where processorHasShaExtensions(). Any thread.
void sha1ShaExtensionsLane(std::uint32_t* state, const unsigned char* const* data,
                           std::size_t blocks);
void sha256ShaExtensionsLane(std::uint32_t* state, const unsigned char* const* data,
                             std::size_t blocks);

// The vector kernels of one algorithm and level, narrowest first. Call only at a level the
// processor runs. Any thread.
std::span<const LaneKernel> md5Avx2Kernels();
std::span<const LaneKernel> md5Avx512Kernels();
std::span<const LaneKernel> sha1Avx2Kernels();
std::span<const LaneKernel> sha1Avx512Kernels();
std::span<const LaneKernel> sha256Avx2Kernels();
std::span<const LaneKernel> sha256Avx512Kernels();

}  // namespace tessvar
