#include "digest/lane_jobs.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace tessvar {
namespace {

// One lane's message: its whole blocks straight from the caller's bytes, then one or two blocks
// of the last bytes, the padding and the length, copied into `tail`.
struct Lane {
  std::size_t message = 0;
  const unsigned char* next = nullptr;
  std::size_t blocksLeft = 0;  // in the current part; never 0 while the lane is busy
  bool inTail = false;
  std::size_t tailBlocks = 0;
  unsigned char tail[128];
};

class LaneRunner {
 public:
  LaneRunner(const LaneAlgorithm& algorithm, std::span<const std::string_view> messages,
             unsigned char* digests)
      : algorithm_(algorithm),
        messages_(messages),
        digests_(digests),
        digestSize_(algorithm.stateWords * 4),
        order_(messages.size()),
        lanes_(algorithm.vector.empty() ? 1 : algorithm.vector.back().width),
        state_(kMaxLaneWords * kLaneStride, 0) {
    // Longest first, so that lanes run out of work at about the same time.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t left, std::size_t right) {
      return messages_[left].size() > messages_[right].size();
    });
  }

  void run() {
    for (;;) {
      while (busy_ < lanes_.size() && queued_ < order_.size()) start(busy_++);
      if (busy_ == 0) return;
      const bool draining = queued_ == order_.size();
      if (algorithm_.vector.empty() || (draining && busy_ <= algorithm_.scalarAtMost)) {
        for (std::size_t i = 0; i < busy_; ++i) runScalarToEnd(i);
        busy_ = 0;
        continue;
      }
      runVector(pickKernel());
    }
  }

 private:
  void start(std::size_t slot) {
    Lane& lane = lanes_[slot];
    lane.message = order_[queued_++];
    const std::string_view bytes = messages_[lane.message];
    const std::size_t whole = bytes.size() / 64;
    const std::size_t rest = bytes.size() % 64;
    std::memset(lane.tail, 0, sizeof lane.tail);
    if (rest != 0) std::memcpy(lane.tail, bytes.data() + whole * 64, rest);
    lane.tail[rest] = 0x80;
    lane.tailBlocks = rest < 56 ? 1 : 2;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) << 3;
    unsigned char* length = lane.tail + 64 * lane.tailBlocks - 8;
    for (int k = 0; k < 8; ++k) {
      length[k] = static_cast<unsigned char>(bits >> (algorithm_.bigEndian ? 56 - 8 * k : 8 * k));
    }
    for (std::size_t w = 0; w < algorithm_.stateWords; ++w) {
      state_[w * kLaneStride + slot] = algorithm_.initialState[w];
    }
    if (whole != 0) {
      lane.next = reinterpret_cast<const unsigned char*>(bytes.data());
      lane.blocksLeft = whole;
      lane.inTail = false;
    } else {
      enterTail(lane);
    }
  }

  static void enterTail(Lane& lane) {
    lane.next = lane.tail;
    lane.blocksLeft = lane.tailBlocks;
    lane.inTail = true;
  }

  void writeDigest(std::size_t slot) {
    unsigned char* out = digests_ + lanes_[slot].message * digestSize_;
    for (std::size_t w = 0; w < algorithm_.stateWords; ++w) {
      const std::uint32_t word = state_[w * kLaneStride + slot];
      for (int k = 0; k < 4; ++k) {
        out[4 * w + k] =
            static_cast<unsigned char>(word >> (algorithm_.bigEndian ? 24 - 8 * k : 8 * k));
      }
    }
  }

  void runScalarToEnd(std::size_t slot) {
    Lane& lane = lanes_[slot];
    for (;;) {
      algorithm_.scalar.run(state_.data() + slot, &lane.next, lane.blocksLeft);
      if (lane.inTail) break;
      enterTail(lane);
    }
    writeDigest(slot);
  }

  // The narrowest kernel that holds every busy lane: lanes it runs empty cost little, since a
  // kernel's time per block hardly grows with its width.
  const LaneKernel& pickKernel() const {
    for (const LaneKernel& kernel : algorithm_.vector) {
      if (kernel.width >= busy_) return kernel;
    }
    return algorithm_.vector.back();
  }

  void runVector(const LaneKernel& kernel) {
    std::size_t blocks = lanes_[0].blocksLeft;
    for (std::size_t i = 1; i < busy_; ++i) blocks = std::min(blocks, lanes_[i].blocksLeft);
    // Idle lanes of the kernel read lane 0's blocks and their results are never used.
    std::array<const unsigned char*, kLaneStride> pointers;
    for (std::size_t i = 0; i < kernel.width; ++i) {
      pointers[i] = i < busy_ ? lanes_[i].next : lanes_[0].next;
    }
    kernel.run(state_.data(), pointers.data(), blocks);

    for (std::size_t i = 0; i < busy_; ++i) {
      Lane& lane = lanes_[i];
      lane.next += 64 * blocks;
      lane.blocksLeft -= blocks;
      if (lane.blocksLeft == 0 && !lane.inTail) enterTail(lane);
    }
    for (std::size_t i = 0; i < busy_;) {
      if (lanes_[i].blocksLeft != 0) {
        ++i;
        continue;
      }
      writeDigest(i);
      if (queued_ < order_.size()) {
        start(i);
        ++i;
      } else {
        moveLane(--busy_, i);  // the moved lane is looked at next
      }
    }
  }

  void moveLane(std::size_t from, std::size_t to) {
    if (from == to) return;
    Lane& source = lanes_[from];
    Lane& target = lanes_[to];
    const std::size_t tailOffset = source.inTail ? source.next - source.tail : 0;
    target = source;
    if (target.inTail) target.next = target.tail + tailOffset;
    for (std::size_t w = 0; w < algorithm_.stateWords; ++w) {
      state_[w * kLaneStride + to] = state_[w * kLaneStride + from];
    }
  }

  const LaneAlgorithm& algorithm_;
  std::span<const std::string_view> messages_;
  unsigned char* digests_;
  std::size_t digestSize_;
  std::vector<std::size_t> order_;
  std::vector<Lane> lanes_;
  std::vector<std::uint32_t> state_;
  std::size_t queued_ = 0;  // messages handed to lanes so far, in `order_`
  std::size_t busy_ = 0;    // lanes 0 .. busy_ - 1 hold a message
};

}  // namespace

void hashInLanes(const LaneAlgorithm& algorithm, std::span<const std::string_view> messages,
                 unsigned char* digests) {
  LaneRunner(algorithm, messages, digests).run();
}

}  // namespace tessvar
