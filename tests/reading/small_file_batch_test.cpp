// Small files read whole in batches, through io_uring and through the plain calls: the same
// bytes, the same statuses, on real files with awkward names.

#include "reading/small_file_batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/new_file.h"
#include "reading/path_looks.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

constexpr std::size_t kLimit = 4096;

std::string randomBytes(std::mt19937& random, std::size_t length) {
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A name in the system code page: GBK bytes on Windows, UTF-8 elsewhere.
std::string systemName(std::string_view utf8) {
#ifdef _WIN32
  return testing::toGbk(utf8);
#else
  return std::string(utf8);
#endif
}

bool ioUringExpected() {
#ifdef _WIN32
  return false;
#else
  std::ifstream disabled("/proc/sys/kernel/io_uring_disabled");
  int setting = 0;
  return !(disabled >> setting) || setting == 0;
#endif
}

class SmallFileBatchTest : public ::testing::TestWithParam<BatchReading> {
 protected:
  // Through the program's own file creation, which takes a name in the system code page on
  // every platform.
  static void writeFile(const Text& path, std::string_view bytes) {
    const Expected<void, NewFileFailure> written = writeNewFile(path, bytes);
    ASSERT_TRUE(written) << path << ": " << written.error().failure.reason;
  }

  testing::TempDir dir;
  std::mt19937 random{16};
};

TEST_P(SmallFileBatchTest, ReadsWholeFilesAndTellsTooLargeAndFailedOnes) {
  struct Case {
    std::string name;  // empty: a path that names nothing
    std::size_t length;
    SmallFileStatus status;
  };
  std::vector<Case> cases{
      {systemName("空文件"), 0, SmallFileStatus::read},
      {systemName("普通 文件 100% #1.txt"), 1000, SmallFileStatus::read},
      {"at-limit.bin", kLimit, SmallFileStatus::read},
      {"one-over.bin", kLimit + 1, SmallFileStatus::tooLarge},
      {"far-over.bin", 10 * kLimit, SmallFileStatus::tooLarge},
      {"", 0, SmallFileStatus::failed},
  };
#ifndef _WIN32
  cases.push_back({testing::toGbk("国标码名字.dat"), 777, SmallFileStatus::read});
#endif
  std::vector<Text> paths;
  std::vector<std::string> contents;
  for (const Case& c : cases) {
    contents.push_back(randomBytes(random, c.length));
    paths.push_back(dir.pathOf(c.name.empty() ? "missing" : c.name));
    if (!c.name.empty()) writeFile(paths.back(), contents.back());
  }
  std::filesystem::create_directory(dir.path() / "folder");
  paths.push_back(dir.pathOf("folder"));
  cases.push_back({"folder", 0, SmallFileStatus::failed});
  contents.emplace_back();

  SmallFileBatch batch(kLimit, GetParam());
  const std::span<const SmallFileRead> results = batch.read(paths);
  ASSERT_EQ(results.size(), paths.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(results[i].status, cases[i].status);
    if (cases[i].status == SmallFileStatus::read) {
      EXPECT_EQ(results[i].bytes, contents[i]);
    }
    EXPECT_EQ(results[i].error.empty(), cases[i].status != SmallFileStatus::failed);
  }
  EXPECT_EQ(batch.usesIoUring(), GetParam() == BatchReading::fastest && ioUringExpected());
  // The ring hands only the missing file and the folder to the plain calls, for their reasons.
  EXPECT_EQ(batch.plainCallFiles(), batch.usesIoUring() ? 2 : paths.size());
}

// More files than one submission holds, some named twice, and a second, smaller batch after.
TEST_P(SmallFileBatchTest, ManyFilesOverSeveralSubmissionsAndBatches) {
  std::vector<Text> paths;
  std::vector<std::string> contents;
  std::uniform_int_distribution<std::size_t> length(0, kLimit);
  for (int i = 0; i < 150; ++i) {
    contents.push_back(randomBytes(random, length(random)));
    paths.push_back(dir.writeFile("file " + std::to_string(i), contents.back()));
  }
  paths.push_back(paths[3]);
  contents.push_back(contents[3]);
  SmallFileBatch batch(kLimit, GetParam());
  for (std::size_t count : {paths.size(), std::size_t{5}}) {
    const auto results = batch.read(std::span<const Text>(paths).first(count));
    ASSERT_EQ(results.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(results[i].status, SmallFileStatus::read) << paths[i] << ": " << results[i].error;
      ASSERT_EQ(results[i].bytes, contents[i]) << paths[i];
    }
  }
  EXPECT_TRUE(batch.read({}).empty());
  if (batch.usesIoUring()) {
    EXPECT_EQ(batch.plainCallFiles(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Readings, SmallFileBatchTest,
                         ::testing::Values(BatchReading::fastest, BatchReading::plainCalls),
                         [](const auto& info) {
                           return std::string(info.param == BatchReading::fastest ? "fastest"
                                                                                  : "plainCalls");
                         });

#ifndef _WIN32
// A batch looks files up from their folder once several share it: however a path names its
// folder (relative, through a link, with doubled slashes, the root's own), each file must come
// out with its own bytes and its own facts.
TEST(SmallFileBatchFoldersTest, EveryWayOfNamingAFolderReadsTheFileItNames) {
  testing::TempDir dir;
  std::mt19937 random{3};
  std::filesystem::create_directories(dir.path() / "一 个" / "sub");
  std::filesystem::create_directory_symlink(dir.path() / "一 个", dir.path() / "link");
  const std::filesystem::path oldWorking = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::vector<Text> names;
  std::vector<std::string> contents;
  const auto add = [&](const std::string& written, const Text& named) {
    contents.push_back(randomBytes(random, random() % 3000));
    std::ofstream(dir.path() / written, std::ios::binary) << contents.back();
    names.push_back(named);
  };
  for (int i = 0; i < 5; ++i) {
    const std::string name = "一 个/f" + std::to_string(i);
    add(name, name);  // relative
  }
  for (int i = 0; i < 5; ++i) {
    add("一 个/sub/g" + std::to_string(i), dir.pathOf("link/sub//g" + std::to_string(i)));
  }
  for (int i = 0; i < 5; ++i) {
    add("h" + std::to_string(i), "h" + std::to_string(i));  // no folder named at all
  }
  for (int i = 0; i < 5; ++i) {  // the same files again, through the link and doubled slashes
    names.push_back(dir.pathOf("link//f" + std::to_string(i)));
    contents.push_back(contents[static_cast<std::size_t>(i)]);
  }
  names.push_back("/");
  contents.emplace_back();

  SmallFileBatch batch(kLimit);
  const std::span<const SmallFileRead> results = batch.read(names);
  PathLooks looks;
  const bool looked = looks.start(names);
  const std::span<const PathLook> found = looked ? looks.finish() : std::span<const PathLook>();
  std::filesystem::current_path(oldWorking);
  ASSERT_EQ(results.size(), names.size());
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_EQ(results[i].status, SmallFileStatus::read) << results[i].error;
    EXPECT_EQ(results[i].bytes, contents[i]);
    if (looked) {
      EXPECT_EQ(found[i].error, 0);
      EXPECT_EQ(found[i].size, static_cast<std::int64_t>(contents[i].size()));
      EXPECT_EQ(found[i].inode, results[i].stateAfter ? results[i].stateAfter->inode : 0);
    }
  }
  EXPECT_EQ(results.back().status, SmallFileStatus::failed);  // the root folder is no file
}

TEST(SmallFileBatchSettingTest, EnvironmentTurnsIoUringOff) {
  ::setenv("TESSVAR_IO_URING", "off", 1);
  SmallFileBatch batch(kLimit);
  ::unsetenv("TESSVAR_IO_URING");
  EXPECT_FALSE(batch.usesIoUring());
}
#endif

}  // namespace
}  // namespace tessvar
