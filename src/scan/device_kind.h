#pragma once
// What a file lies on, as far as reading it goes: storage that takes many reads at once, a disk
// whose heads must seek between them, or a file system served over a network or by a program.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/text.h"
#include "reading/read_only_file.h"

namespace tessvar {

enum class DeviceKind {
  SolidState,   // no seek penalty: many readers at once pay
  SeekPenalty,  // a rotating disk: reads from two places at once cost seeks
  Shared,       // a network or user-space file system: each open and read waits on a server
  Unknown,      // nothing told: read with care for both of the above
};

// The platform's answers about storage (device_view_posix.h, device_view_win.h); tests give
// their own.
class DeviceView;

// The system's answers. Any thread.
std::shared_ptr<DeviceView> systemDeviceView();

// A key of the storage a file lies on, to group files and keep answers: the device number on
// POSIX, the drive or share named by the path on Windows. Any thread.
std::uint64_t storageKeyOf(const Text& path, const FileState& state);

// What the file at `path`, whose state is `state`, lies on, from `view`'s answers; Unknown
// when they do not tell. Any thread.
DeviceKind classifyStorage(DeviceView& view, const Text& path, const FileState& state);

// The kinds of the storages a scan meets, each asked once. Any thread.
class DeviceKinds {
 public:
  // `view`: where the answers come from (nullptr: the system). Any thread.
  explicit DeviceKinds(std::shared_ptr<DeviceView> view = nullptr);

  // The kind of the storage of `path` (state `state`), whose key is `key`. Any thread.
  DeviceKind kindOf(std::uint64_t key, const Text& path, const FileState& state);

 private:
  std::shared_ptr<DeviceView> view_;
  std::mutex mutex_;
  std::unordered_map<std::uint64_t, DeviceKind> known_;
};

}  // namespace tessvar
