#include "scan/device_kind.h"

#include <utility>

namespace tessvar {

DeviceKinds::DeviceKinds(std::shared_ptr<DeviceView> view)
    : view_(view ? std::move(view) : systemDeviceView()) {}

DeviceKind DeviceKinds::kindOf(std::uint64_t key, const Text& path, const FileState& state) {
  {
    std::lock_guard lock(mutex_);
    const auto found = known_.find(key);
    if (found != known_.end()) return found->second;
  }
  // Asked outside the lock: a slow answer (a share's statfs) holds up no other device.
  const DeviceKind kind = classifyStorage(*view_, path, state);
  std::lock_guard lock(mutex_);
  return known_.try_emplace(key, kind).first->second;
}

}  // namespace tessvar
