// What a file lies on, on Windows: from tables of what the volume queries would answer, and
// from the system itself, whose seek-penalty query may fail (as under Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "scan/device_kind.h"
#include "scan/device_view_win.h"
#include "scan/reading_policy.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

struct FakeVolumes final : DeviceView {
  std::map<Text, Text> volumes;  // path -> volume root
  std::map<Text, std::uint32_t> types;
  std::map<Text, bool> penalties;  // volumes that answer the query
  std::vector<Text> askedPenalty;

  Text volumeOf(const Text& path) override {
    const auto found = volumes.find(path);
    return found == volumes.end() ? Text() : found->second;
  }
  std::uint32_t driveType(const Text& volume) override {
    const auto found = types.find(volume);
    return found == types.end() ? DRIVE_UNKNOWN : found->second;
  }
  std::optional<bool> seekPenalty(const Text& volume) override {
    askedPenalty.push_back(volume);
    const auto found = penalties.find(volume);
    if (found == penalties.end()) return std::nullopt;
    return found->second;
  }
};

TEST(DeviceKindWinTest, DriveTypeAndSeekPenaltyDecide) {
  struct Case {
    const char* name;
    Text path;
    Text volume;
    std::uint32_t type;
    std::optional<bool> penalty;
    DeviceKind expected;
  };
  const std::vector<Case> cases = {
      {"hard disk", "D:\\视频\\a b.mkv", "D:\\", DRIVE_FIXED, true, DeviceKind::SeekPenalty},
      {"solid-state disk", "C:\\x #1.txt", "C:\\", DRIVE_FIXED, false, DeviceKind::SolidState},
      {"USB stick that will not say", "E:\\100%.bin", "E:\\", DRIVE_REMOVABLE, std::nullopt,
       DeviceKind::Unknown},
      {"mapped network drive", "Z:\\a", "Z:\\", DRIVE_REMOTE, std::nullopt, DeviceKind::Shared},
      {"RAM disk", "R:\\a", "R:\\", DRIVE_RAMDISK, std::nullopt, DeviceKind::SolidState},
      {"optical disc", "F:\\a", "F:\\", DRIVE_CDROM, std::nullopt, DeviceKind::SeekPenalty},
      {"share by name", "\\\\server\\共享\\a", "", DRIVE_UNKNOWN, false, DeviceKind::Shared},
      {"share by long name", "\\\\?\\UNC\\server\\share\\a", "", DRIVE_UNKNOWN, false,
       DeviceKind::Shared},
      {"volume not found", "Q:\\a", "", DRIVE_UNKNOWN, false, DeviceKind::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVolumes view;
    if (!c.volume.empty()) view.volumes[c.path] = c.volume;
    view.types[c.volume] = c.type;
    if (c.penalty) view.penalties[c.volume] = *c.penalty;
    EXPECT_EQ(classifyStorage(view, c.path, FileState{}), c.expected);
  }
}

TEST(DeviceKindWinTest, StorageKeyNamesTheDriveOrShareWhateverTheCase) {
  const FileState state;
  EXPECT_EQ(storageKeyOf("C:\\a\\b", state), storageKeyOf("c:\\other", state));
  EXPECT_EQ(storageKeyOf("\\\\?\\C:\\long", state), storageKeyOf("C:\\short", state));
  EXPECT_NE(storageKeyOf("C:\\a", state), storageKeyOf("D:\\a", state));
  EXPECT_EQ(storageKeyOf("\\\\Srv\\Share\\a", state),
            storageKeyOf("\\\\?\\UNC\\srv\\share\\b\\c", state));
  EXPECT_NE(storageKeyOf("\\\\srv\\one\\a", state), storageKeyOf("\\\\srv\\two\\a", state));
}

// The system's own answers for a folder on the test's drive: a drive that Windows calls fixed
// is solid state or seeks as the query says, and where the query fails (Wine answers no
// storage query) the kind is the cautious one, never a guess.
TEST(DeviceKindWinTest, SystemQueryFallsBackToTheCautiousKind) {
  testing::TempDir dir;
  const Text path = dir.writeFile("a.txt", "x");
  const std::shared_ptr<DeviceView> view = systemDeviceView();
  const Text volume = view->volumeOf(path);
  ASSERT_FALSE(volume.empty());
  EXPECT_EQ(view->driveType(volume), static_cast<std::uint32_t>(DRIVE_FIXED));
  const std::optional<bool> penalty = view->seekPenalty(volume);
  const DeviceKind kind = classifyStorage(*view, path, FileState{});
  RecordProperty("seek_penalty", penalty ? (*penalty ? "yes" : "no") : "no answer");
  if (!penalty) {
    EXPECT_EQ(kind, DeviceKind::Unknown);
  } else {
    EXPECT_EQ(kind, *penalty ? DeviceKind::SeekPenalty : DeviceKind::SolidState);
  }
  // A volume that does not exist answers nothing.
  EXPECT_FALSE(view->seekPenalty("\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\"));
  // The cautious kind reads one file at a time, a few small files per batch.
  EXPECT_EQ(readingPlanFor(DeviceKind::Unknown), (ReadingPlan{1, kUnknownRunFiles, true}));
}

}  // namespace
}  // namespace tessvar
