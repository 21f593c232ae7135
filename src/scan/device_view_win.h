#pragma once
// The questions that tell what a file lies on, on Windows: its volume, the drive's type and the
// volume's seek penalty. Answered by the system, or by a test's table.

#include <cstdint>
#include <optional>

#include "base/text.h"

namespace tessvar {

class DeviceView {
 public:
  virtual ~DeviceView() = default;
  // The root of the volume holding `path` ("C:\", "\\server\share\"); empty when unknown.
  virtual Text volumeOf(const Text& path) = 0;
  // GetDriveType of the volume root `volume`.
  virtual std::uint32_t driveType(const Text& volume) = 0;
  // Whether the disk under `volume` incurs a seek penalty; nothing when it will not say.
  virtual std::optional<bool> seekPenalty(const Text& volume) = 0;
};

}  // namespace tessvar
