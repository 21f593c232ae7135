/*
 * Classifies storage by the cheapest evidence first: the spelling of the path, then the type of
 * its volume, and last the seek penalty the device reports. Each step is taken only if the one
 * before left the question open. The storage key comes from the path's text alone, without asking
 * the system, so spellings that differ in ASCII case or in a "\\?\" prefix group together.
 */
#include <windows.h>
#include <winioctl.h>

#include "scan/device_kind.h"
#include "scan/device_view_win.h"

namespace tessvar {
namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A volume root without its trailing backslash: the name that opens the volume itself.
Text withoutTrailingSlash(Text name) {
  if (!name.empty() && name.back() == '\\') name.pop_back();
  return name;
}

class SystemDeviceView final : public DeviceView {
 public:
  Text volumeOf(const Text& path) override {
    char root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameA(path.c_str(), root, sizeof root)) return Text();
    return root;
  }

  std::uint32_t driveType(const Text& volume) override {
    return static_cast<std::uint32_t>(GetDriveTypeA(volume.c_str()));
  }

  std::optional<bool> seekPenalty(const Text& volume) override {
    // "\\?\Volume{…}" names every volume, also one mounted on a folder; a drive letter
    // names the rest.
    char guid[MAX_PATH + 1] = {};
    // Either form must lose its last backslash, or the name would open the root folder instead of
    // the volume: "C:\" becomes "\\.\C:".
    const Text device = GetVolumeNameForVolumeMountPointA(volume.c_str(), guid, sizeof guid)
                            ? withoutTrailingSlash(guid)
                            : "\\\\.\\" + withoutTrailingSlash(volume);
    // No access rights are needed to ask for the device's properties.
    HANDLE handle = CreateFileA(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR answer{};
    DWORD returned = 0;
    const BOOL asked = DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                       &answer, sizeof answer, &returned, nullptr);
    CloseHandle(handle);
    // A shorter answer may not have filled in the penalty field, so it counts as no answer.
    if (!asked || returned < sizeof answer) return std::nullopt;
    return answer.IncursSeekPenalty != FALSE;
  }
};

// "\\server\share\…" and "\\?\UNC\server\share\…": a share, whatever the drive type says.
bool namesShare(const Text& path) {
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return true;
  // "\\?\C:\a" and "\\.\C:" also begin with two backslashes but name local things, so both
  // prefixes are ruled out.
  return path.rfind("\\\\", 0) == 0 && path.rfind("\\\\?\\", 0) != 0 &&
         path.rfind("\\\\.\\", 0) != 0;
}

}  // namespace

std::shared_ptr<DeviceView> systemDeviceView() {
  static const std::shared_ptr<DeviceView> view = std::make_shared<SystemDeviceView>();
  return view;
}

std::uint64_t storageKeyOf(const Text& path, const FileState&) {
  // The drive letter, or the server and share of a network path, hashed (FNV-1a) without case.
  Text plain = path;
  // Tested before the plain "\\?\" prefix, which would match too. "\\?\UNC\srv\data\f" becomes
  // "\\srv\data\f" and so gets the same key as the short spelling.
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) {
    plain = "\\\\" + path.substr(8);
  } else if (path.rfind("\\\\?\\", 0) == 0) {
    plain = path.substr(4);
  }
  Text root;
  if (plain.size() >= 2 && plain[1] == ':') {
    root = plain.substr(0, 2);
  } else if (plain.rfind("\\\\", 0) == 0) {
    const std::size_t server = plain.find('\\', 2);
    // In "\\srv\data\f" the server ends at 5 and the share at 10, so the root is "\\srv\data". If
    // either end is missing, npos makes the root the whole text.
    const std::size_t share = server == Text::npos ? server : plain.find('\\', server + 1);
    root = plain.substr(0, share);
  }
  // A path with neither drive nor share, such as a relative one, leaves the root empty and gets
  // this start value as its key.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : root) {
    hash = (hash ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211ull;
  }
  return hash;
}

DeviceKind classifyStorage(DeviceView& view, const Text& path, const FileState&) {
  if (namesShare(path)) return DeviceKind::Shared;
  const Text volume = view.volumeOf(path);
  if (volume.empty()) return DeviceKind::Unknown;
  // The volume's root can name a share even where the path itself did not.
  if (namesShare(volume)) return DeviceKind::Shared;
  switch (view.driveType(volume)) {
    case DRIVE_REMOTE:
      return DeviceKind::Shared;
    case DRIVE_RAMDISK:
      return DeviceKind::SolidState;
    case DRIVE_CDROM:
      return DeviceKind::SeekPenalty;
    default:
      break;
  }
  // Fixed and removable drives come here, since their type does not tell whether heads must seek.
  const std::optional<bool> penalty = view.seekPenalty(volume);
  if (!penalty) return DeviceKind::Unknown;
  return *penalty ? DeviceKind::SeekPenalty : DeviceKind::SolidState;
}

}  // namespace tessvar
