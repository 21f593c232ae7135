#pragma once
// The questions that tell what a file lies on, on Linux: the file system's type and the block
// devices of /sys. Answered by the system, or by a test's table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace tessvar {

class DeviceView {
 public:
  virtual ~DeviceView() = default;
  // The statfs type number of the file system holding `path`; nothing when it cannot be asked.
  virtual std::optional<std::int64_t> fileSystemType(const Text& path) = 0;
  // The text of a small system file (under /sys or /proc) without its line end; nothing when
  // it cannot be read.
  virtual std::optional<std::string> readSystemFile(const std::string& path) = 0;
  // The names in a system folder; empty when there is none.
  virtual std::vector<std::string> listSystemFolder(const std::string& path) = 0;
  // The last part of where the link `path` points (a device's driver); nothing for no link.
  virtual std::optional<std::string> linkName(const std::string& path) = 0;
  // The device number holding the file at `path`, or, when `node`, the number of the device
  // node at `path`; nothing when it cannot be looked up.
  virtual std::optional<std::uint64_t> deviceOf(const Text& path, bool node) = 0;
};

// statfs type numbers of file systems whose files are served over a network or by a program.
inline constexpr std::int64_t kNfsType = 0x6969;
inline constexpr std::int64_t kSmbType = 0x517B;
inline constexpr std::int64_t kCifsType = 0xFF534D42;
inline constexpr std::int64_t kSmb2Type = 0xFE534D42;
inline constexpr std::int64_t kFuseType = 0x65735546;
inline constexpr std::int64_t kNinePType = 0x01021997;
// ... and of some held in memory.
inline constexpr std::int64_t kTmpfsType = 0x01021994;
inline constexpr std::int64_t kOverlayType = 0x794C7630;

}  // namespace tessvar
