/*
 * Finds out how a file's storage takes parallel reads by walking from its file system down to the
 * block devices beneath. The walk starts at the file, settles network and in-memory types at once,
 * and goes on through the mount table or /sys for the rest. Overlays and loop files lead back to a
 * file system, and stacked devices to further devices, with a depth passed along to bound the
 * descent. The walk gets its facts through DeviceView alone, so a table of answers can stand in
 * for the system.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <sstream>

#include "scan/device_kind.h"
#include "scan/device_view_posix.h"

namespace tessvar {
namespace {

// Network and user-space file systems: every open and read is a round trip.
constexpr std::array<std::int64_t, 15> kSharedTypes = {
    kNfsType,   kSmbType, kCifsType, kSmb2Type, kFuseType, kNinePType,
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x00C36400,  // Ceph
    0x73757245,  // Coda
    0x564C,      // NCP
    0x13661366,  // OrangeFS
    0x0BD00BD0,  // Lustre
    0x786F4256,  // VirtualBox shared folders
    0x47504653,  // GPFS
};
// File systems in memory: no seeks to spare.
constexpr std::array<std::int64_t, 4> kMemoryTypes = {
    kTmpfsType,
    0x858458F6,  // ramfs
    0x9FA0,      // proc
    0x62656572,  // sysfs
};
// Drivers of virtual disks, whose rotational flag is the kernel's default and not the host's
// truth; the host's own cache and scheduler sort out parallel reads.
constexpr std::array<const char*, 2> kVirtualDiskDrivers = {"virtio_blk", "vbd"};
// Loop devices over files on loop devices, slaves of slaves: followed this deep at the most.
constexpr int kDeepest = 8;

template <typename Array>
bool holds(const Array& array, std::int64_t value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}

// Gives the form that both /sys/dev/block and the third field of mountinfo use, such as "8:1" for
// major 8, minor 1.
std::string majorMinor(std::uint64_t device) {
  const auto dev = static_cast<dev_t>(device);
  return std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
}

// Several devices under one (device-mapper, md): their common kind, else Unknown.
DeviceKind combined(const std::vector<DeviceKind>& kinds) {
  // Also keeps front() below from reading an empty vector.
  if (kinds.empty()) return DeviceKind::Unknown;
  for (const DeviceKind kind : kinds) {
    // One SolidState and one SeekPenalty make Unknown, and so does one Unknown among known kinds.
    if (kind != kinds.front()) return DeviceKind::Unknown;
  }
  return kinds.front();
}

class Classifier {
 public:
  explicit Classifier(DeviceView& view) : view_(view) {}

  // `device` is the number of the device holding `path`. The type is checked before the device
  // number because network and in-memory file systems also have major 0 and would otherwise go to
  // the mount table.
  DeviceKind ofFile(const Text& path, std::uint64_t device, int depth) {
    // Depths 0 to 8 are looked at and 9 ends the walk, so devices that lead back to each other
    // cannot recurse without end.
    if (depth > kDeepest) return DeviceKind::Unknown;
    const std::optional<std::int64_t> type = view_.fileSystemType(path);
    if (type && holds(kSharedTypes, *type)) return DeviceKind::Shared;
    if (type && holds(kMemoryTypes, *type)) return DeviceKind::SolidState;
    // Major 0 marks a number with no block device behind it, so /sys/dev/block has no entry for
    // it. When the type could not be read, the device number still decides.
    if (major(static_cast<dev_t>(device)) == 0) return ofMount(device, depth);
    return ofBlock(majorMinor(device), depth);
  }

 private:
  // A device number of no block device (btrfs subvolumes, overlay): the mount's source says
  // where the data lies.
  DeviceKind ofMount(std::uint64_t device, int depth) {
    const std::optional<std::string> mounts = view_.readSystemFile("/proc/self/mountinfo");
    if (!mounts) return DeviceKind::Unknown;
    const std::string wanted = majorMinor(device);
    std::istringstream lines(*mounts);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string id, parent, numbers;
      fields >> id >> parent >> numbers;
      // In "36 25 0:32 / /home rw shared:1 - btrfs /dev/sda2 rw" the third field is 0:32. The
      // first line with the wanted number decides, and later ones are not read.
      if (numbers != wanted) continue;
      // The number of optional fields before the dash varies, so the type, source and options are
      // found from the separator and not by counting.
      const std::size_t dash = line.find(" - ");
      if (dash == std::string::npos) return DeviceKind::Unknown;
      std::istringstream tail(line.substr(dash + 3));
      std::string type, source, options;
      tail >> type >> source >> options;
      if (source.rfind("/dev/", 0) == 0) {
        // True asks for the number of the device that the node stands for, not of the file system
        // that holds /dev. A source that is no device node yields major 0 and is passed over.
        const std::optional<std::uint64_t> node = view_.deviceOf(source, true);
        if (node && major(static_cast<dev_t>(*node)) != 0)
          return ofBlock(majorMinor(*node), depth + 1);
      }
      if (type == "overlay") return ofOverlay(options, depth);
      return DeviceKind::Unknown;
    }
    return DeviceKind::Unknown;
  }

  // An overlay's new files go to its upper folder, and its old ones lie in the lower folders:
  // the upper folder (else the first lower one) stands for it.
  DeviceKind ofOverlay(const std::string& options, int depth) {
    // The order of the keys matters, not their order in the options: "lowerdir=/a:/b,upperdir=/c"
    // gives /c, and without an upper folder /a.
    for (const char* key : {"upperdir=", "lowerdir="}) {
      const std::size_t at = options.find(key);
      if (at == std::string::npos) continue;
      const std::size_t start = at + std::char_traits<char>::length(key);
      // A comma ends the option and a colon separates lower folders. With neither, the folder runs
      // to the end of the text.
      const std::size_t end = options.find_first_of(",:", start);
      const Text folder = options.substr(start, end == std::string::npos ? end : end - start);
      const std::optional<std::uint64_t> device = view_.deviceOf(folder, false);
      if (!device) return DeviceKind::Unknown;
      return ofFile(folder, *device, depth + 1);
    }
    return DeviceKind::Unknown;
  }

  // Looks at what lies beneath the device first, and at its own rotational flag last. `numbers` is
  // a "major:minor" text.
  DeviceKind ofBlock(const std::string& numbers, int depth) {
    if (depth > kDeepest) return DeviceKind::Unknown;
    const std::string self = "/sys/dev/block/" + numbers;
    // A partition's queue and slaves are its disk's.
    const std::string disk = view_.readSystemFile(self + "/partition") ? self + "/.." : self;
    // The backing file may lie on any file system, a network one included, so the walk starts over
    // from that file and not from a block device.
    if (const auto backing = view_.readSystemFile(disk + "/loop/backing_file")) {
      const std::optional<std::uint64_t> device = view_.deviceOf(*backing, false);
      if (!device) return DeviceKind::Unknown;
      return ofFile(*backing, *device, depth + 1);
    }
    const std::vector<std::string> slaves = view_.listSystemFolder(disk + "/slaves");
    if (!slaves.empty()) {
      std::vector<DeviceKind> kinds;
      for (const std::string& slave : slaves) {
        // For a mapped device over sda2 this reads /sys/class/block/sda2/dev, whose text, such as
        // "8:2", is already in the form ofBlock takes.
        const auto slaveNumbers = view_.readSystemFile("/sys/class/block/" + slave + "/dev");
        kinds.push_back(slaveNumbers ? ofBlock(*slaveNumbers, depth + 1) : DeviceKind::Unknown);
      }
      return combined(kinds);
    }
    // Must come before the rotational flag, which would otherwise answer for these disks.
    if (const auto driver = view_.linkName(disk + "/device/driver")) {
      for (const char* name : kVirtualDiskDrivers) {
        if (*driver == name) return DeviceKind::SolidState;
      }
    }
    const std::optional<std::string> rotational = view_.readSystemFile(disk + "/queue/rotational");
    // An unreadable flag equals neither text and ends as Unknown.
    if (rotational == "0") return DeviceKind::SolidState;
    if (rotational == "1") return DeviceKind::SeekPenalty;
    return DeviceKind::Unknown;
  }

  DeviceView& view_;
};

class SystemDeviceView final : public DeviceView {
 public:
  std::optional<std::int64_t> fileSystemType(const Text& path) override {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return std::nullopt;
    // Goes through 32 unsigned bits because f_type is signed on some platforms: 0xFF534D42 would
    // otherwise widen to a negative number and miss its constant.
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(info.f_type));
  }

  std::optional<std::string> readSystemFile(const std::string& path) override {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
      // Files under /proc and /sys do not report a usable size, so the text is read in chunks
      // until read returns 0. An error drops what was read so far.
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got <= 0) {
        close(fd);
        if (got < 0) return std::nullopt;
        break;
      }
      text.append(chunk, static_cast<std::size_t>(got));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  std::vector<std::string> listSystemFolder(const std::string& path) override {
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    // readdir promises no order; sorting makes the slaves come out alike each time.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::optional<std::string> linkName(const std::string& path) override {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0) return std::nullopt;
    // readlink writes no terminating zero, so the length must bound the text.
    const std::string text(target, static_cast<std::size_t>(length));
    // "../../bus/virtio/drivers/virtio_blk" gives "virtio_blk". Without a slash, npos + 1 wraps to
    // 0 and the whole text is kept.
    return text.substr(text.find_last_of('/') + 1);
  }

  std::optional<std::uint64_t> deviceOf(const Text& path, bool node) override {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(node ? st.st_rdev : st.st_dev);
  }
};

}  // namespace

std::shared_ptr<DeviceView> systemDeviceView() {
  // Made on the first call and shared from then on; it holds no state of its own.
  static const std::shared_ptr<DeviceView> view = std::make_shared<SystemDeviceView>();
  return view;
}

std::uint64_t storageKeyOf(const Text&, const FileState& state) { return state.device; }

DeviceKind classifyStorage(DeviceView& view, const Text& path, const FileState& state) {
  return Classifier(view).ofFile(path, state.device, 0);
}

}  // namespace tessvar
