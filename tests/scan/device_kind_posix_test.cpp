// What a file lies on, from tables of what /sys, /proc and statfs would answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "scan/device_kind.h"
#include "scan/device_view_posix.h"
#include "scan/reading_policy.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

constexpr std::int64_t kExt4Type = 0xEF53;
constexpr std::int64_t kBtrfsType = 0x9123683E;

// A machine described by its answers; every question not in the table has no answer.
struct FakeMachine final : DeviceView {
  std::map<std::string, std::int64_t> types;  // path -> statfs type
  std::map<std::string, std::string> files;   // system file -> text
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, std::string> links;
  std::map<std::string, std::uint64_t> devices;  // file -> st_dev
  std::map<std::string, std::uint64_t> nodes;    // device node -> st_rdev
  std::set<std::string> asked;

  std::optional<std::int64_t> fileSystemType(const Text& path) override {
    const auto found = types.find(path);
    if (found == types.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::string> readSystemFile(const std::string& path) override {
    asked.insert(path);
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  std::vector<std::string> listSystemFolder(const std::string& path) override {
    const auto found = folders.find(path);
    return found == folders.end() ? std::vector<std::string>{} : found->second;
  }
  std::optional<std::string> linkName(const std::string& path) override {
    const auto found = links.find(path);
    if (found == links.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::uint64_t> deviceOf(const Text& path, bool node) override {
    const auto& table = node ? nodes : devices;
    const auto found = table.find(path);
    if (found == table.end()) return std::nullopt;
    return found->second;
  }

  // A whole disk (MAJ:MIN) named `name`, with its rotational flag.
  void disk(const std::string& numbers, const std::string& name, const char* rotational) {
    files["/sys/class/block/" + name + "/dev"] = numbers;
    if (rotational != nullptr)
      files["/sys/dev/block/" + numbers + "/queue/rotational"] = rotational;
  }
  // A partition of the disk at `disk` (MAJ:MIN).
  void partition(const std::string& numbers, const std::string& name, const std::string& disk) {
    files["/sys/class/block/" + name + "/dev"] = numbers;
    files["/sys/dev/block/" + numbers + "/partition"] = "1";
    // sysfs resolves ".." through the link to the disk's own folder.
    const std::string parent = "/sys/dev/block/" + numbers + "/..";
    for (const char* leaf : {"/queue/rotational", "/loop/backing_file"}) {
      const auto found = files.find("/sys/dev/block/" + disk + leaf);
      if (found != files.end()) files[parent + leaf] = found->second;
    }
    const auto slaves = folders.find("/sys/dev/block/" + disk + "/slaves");
    if (slaves != folders.end()) folders[parent + "/slaves"] = slaves->second;
  }
};

std::uint64_t dev(unsigned majorNumber, unsigned minorNumber) {
  return static_cast<std::uint64_t>(makedev(majorNumber, minorNumber));
}

struct KindCase {
  const char* name;
  std::uint64_t device;
  DeviceKind expected;
};

TEST(DeviceKindTest, FollowsPartitionsMappersArraysAndLoopsToTheirDisks) {
  FakeMachine m;
  m.disk("8:0", "sda", "1");  // a hard disk
  m.partition("8:1", "sda1", "8:0");
  m.disk("259:0", "nvme0n1", "0");  // a solid-state disk
  m.partition("259:1", "nvme0n1p1", "259:0");
  // device-mapper over the solid-state partition (its own flag says nothing true)
  m.disk("253:0", "dm-0", "0");
  m.folders["/sys/dev/block/253:0/slaves"] = {"nvme0n1p1"};
  // device-mapper over the hard disk's partition, claiming to be solid state
  m.disk("253:1", "dm-1", "0");
  m.folders["/sys/dev/block/253:1/slaves"] = {"sda1"};
  // md mirroring both disks, and md over two hard disks
  m.disk("8:16", "sdb", "1");
  m.disk("9:0", "md0", "0");
  m.folders["/sys/dev/block/9:0/slaves"] = {"nvme0n1p1", "sda1"};
  m.disk("9:1", "md1", "0");
  m.folders["/sys/dev/block/9:1/slaves"] = {"sda1", "sdb"};
  // a partition of md1
  m.partition("259:8", "md1p1", "9:1");
  // a slave that /sys does not know
  m.disk("9:2", "md2", "0");
  m.folders["/sys/dev/block/9:2/slaves"] = {"gone"};
  // a loop device over an image on the hard disk, and one over a vanished image
  m.disk("7:0", "loop0", "0");
  m.files["/sys/dev/block/7:0/loop/backing_file"] = "/srv/images/disk image.img";
  m.devices["/srv/images/disk image.img"] = dev(8, 1);
  m.disk("7:1", "loop1", "0");
  m.files["/sys/dev/block/7:1/loop/backing_file"] = "/tmp/deleted.img (deleted)";
  // a virtual disk, whose flag is the kernel's default
  m.disk("254:0", "vda", "1");
  m.links["/sys/dev/block/254:0/device/driver"] = "virtio_blk";
  // a disk without a rotational flag, and a number /sys does not know
  m.disk("240:0", "odd", nullptr);
  // a loop device over a file on itself: followed only so deep
  m.disk("7:2", "loop2", "0");
  m.files["/sys/dev/block/7:2/loop/backing_file"] = "/self.img";
  m.devices["/self.img"] = dev(7, 2);

  const std::vector<KindCase> cases = {
      {"whole hard disk", dev(8, 0), DeviceKind::SeekPenalty},
      {"partition of a hard disk", dev(8, 1), DeviceKind::SeekPenalty},
      {"partition of a solid-state disk", dev(259, 1), DeviceKind::SolidState},
      {"device-mapper over a solid-state disk", dev(253, 0), DeviceKind::SolidState},
      {"device-mapper over a hard disk", dev(253, 1), DeviceKind::SeekPenalty},
      {"md mixing both", dev(9, 0), DeviceKind::Unknown},
      {"md over two hard disks", dev(9, 1), DeviceKind::SeekPenalty},
      {"partition of md over hard disks", dev(259, 8), DeviceKind::SeekPenalty},
      {"md over an unknown slave", dev(9, 2), DeviceKind::Unknown},
      {"loop file on a hard disk", dev(7, 0), DeviceKind::SeekPenalty},
      {"loop over a vanished file", dev(7, 1), DeviceKind::Unknown},
      {"virtio disk", dev(254, 0), DeviceKind::SolidState},
      {"no rotational flag", dev(240, 0), DeviceKind::Unknown},
      {"unknown device number", dev(250, 3), DeviceKind::Unknown},
      {"loop over itself", dev(7, 2), DeviceKind::Unknown},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Text path = "/data/文件 #1 100%.bin";
    m.types[path] = kExt4Type;
    EXPECT_EQ(classifyStorage(m, path, FileState{.size = 10, .device = c.device, .inode = 1}),
              c.expected);
  }
}

TEST(DeviceKindTest, FileSystemTypeTellsSharesAndMemoryBeforeAnyDevice) {
  struct TypeCase {
    const char* name;
    std::int64_t type;
    DeviceKind expected;
  };
  const std::vector<TypeCase> cases = {
      {"NFS", kNfsType, DeviceKind::Shared},
      {"SMB", kSmbType, DeviceKind::Shared},
      {"CIFS", kCifsType, DeviceKind::Shared},
      {"SMB2", kSmb2Type, DeviceKind::Shared},
      {"FUSE", kFuseType, DeviceKind::Shared},
      {"9p", kNinePType, DeviceKind::Shared},
      {"tmpfs", kTmpfsType, DeviceKind::SolidState},
      // an ordinary type goes on to the device: here a hard disk
      {"ext4", kExt4Type, DeviceKind::SeekPenalty},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMachine m;
    m.disk("8:0", "sda", "1");
    m.types["/mnt/x/a b.txt"] = c.type;
    // Shares and tmpfs have device numbers of no block device (major 0) or of one that is
    // not theirs; the type decides first.
    EXPECT_EQ(
        classifyStorage(m, "/mnt/x/a b.txt", FileState{.size = 1, .device = dev(8, 0), .inode = 5}),
        c.expected);
  }
  FakeMachine silent;  // statfs fails, /sys says nothing: the cautious answer
  EXPECT_EQ(classifyStorage(silent, "/x", FileState{.size = 1, .device = dev(8, 0), .inode = 5}),
            DeviceKind::Unknown);
}

TEST(DeviceKindTest, DeviceWithoutBlockNumberIsFoundThroughItsMount) {
  FakeMachine m;
  m.disk("8:0", "sda", "1");
  m.partition("8:2", "sda2", "8:0");
  m.disk("259:0", "nvme0n1", "0");
  m.files["/proc/self/mountinfo"] =
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "40 27 0:45 / /home rw,relatime - btrfs /dev/sda2 rw,space_cache\n"
      "41 27 0:46 / /var/lib/c rw - overlay overlay rw,lowerdir=/l1:/l2,upperdir=/up,workdir=/w\n"
      "42 27 0:47 / /pool rw - zfs tank/data rw\n";
  m.nodes["/dev/sda2"] = dev(8, 2);
  m.devices["/up"] = dev(259, 0);
  m.types["/up"] = kExt4Type;
  m.types["/f"] = kBtrfsType;
  EXPECT_EQ(classifyStorage(m, "/f", FileState{.size = 1, .device = dev(0, 45), .inode = 5}),
            DeviceKind::SeekPenalty);
  m.types["/f"] = kOverlayType;
  EXPECT_EQ(classifyStorage(m, "/f", FileState{.size = 1, .device = dev(0, 46), .inode = 5}),
            DeviceKind::SolidState);
  m.types["/f"] = 0x2FC12FC1;  // zfs: no device to follow
  EXPECT_EQ(classifyStorage(m, "/f", FileState{.size = 1, .device = dev(0, 47), .inode = 5}),
            DeviceKind::Unknown);
  EXPECT_EQ(classifyStorage(m, "/f", FileState{.size = 1, .device = dev(0, 99), .inode = 5}),
            DeviceKind::Unknown);
}

// A policy that asks a fake machine: one hard disk, one solid-state disk, one share.
struct ThreeDevices {
  std::shared_ptr<FakeMachine> machine = std::make_shared<FakeMachine>();
  ThreeDevices() {
    machine->disk("8:0", "sda", "1");
    machine->disk("259:0", "nvme0n1", "0");
    machine->types["/hdd/a"] = kExt4Type;
    machine->types["/ssd/a"] = kExt4Type;
    machine->types["/net/a"] = kNfsType;
  }
};

TEST(ReadingPolicyTest, EachDeviceGetsItsOwnReadersAndBatch) {
  ThreeDevices fake;
  ReadingPolicy policy(IoChoice::Auto, fake.machine);
  struct PlanCase {
    const char* path;
    std::uint64_t device;
    ReadingPlan expected;
  };
  const std::vector<PlanCase> cases = {
      {"/hdd/a", dev(8, 0), ReadingPlan{1, 64, true}},
      {"/ssd/a", dev(259, 0), ReadingPlan{0, 64}},
      {"/net/a", dev(0, 50), ReadingPlan{kSharedReaders, kSharedRunFiles}},
      {"/unknown/a", dev(200, 0), ReadingPlan{1, kUnknownRunFiles, true}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.path);
    const ReadingPolicy::Device device =
        policy.deviceOf(c.path, FileState{.size = 1, .device = c.device, .inode = 1});
    EXPECT_EQ(device.key, c.device);
    EXPECT_EQ(device.plan, c.expected);
  }
  // Asked once per device: a second file on the hard disk asks /sys nothing more.
  fake.machine->asked.clear();
  policy.deviceOf("/hdd/b", FileState{.size = 1, .device = dev(8, 0), .inode = 2});
  EXPECT_TRUE(fake.machine->asked.empty());
}

TEST(ReadingPolicyTest, ChoiceOverridesEveryDevice) {
  ThreeDevices fake;
  const std::vector<std::pair<IoChoice, ReadingPlan>> cases = {
      {IoChoice::SolidState, ReadingPlan{0, 64}},
      {IoChoice::SeekPenalty, ReadingPlan{1, 64, true}},
      {IoChoice::Shared, ReadingPlan{kSharedReaders, kSharedRunFiles}},
  };
  for (const auto& [choice, plan] : cases) {
    ReadingPolicy policy(choice, fake.machine);
    for (const char* path : {"/hdd/a", "/ssd/a", "/net/a"}) {
      EXPECT_EQ(policy.deviceOf(path, FileState{.size = 1, .device = dev(8, 0), .inode = 1}).plan,
                plan)
          << path;
    }
  }
}

}  // namespace
}  // namespace tessvar
