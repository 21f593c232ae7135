// Small files read whole in batches, through io_uring and through the plain calls: the same
// bytes, the same statuses, on real files with awkward names.

#include "base/small_file_batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/new_file.h"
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
    Text reason;
    ASSERT_EQ(writeNewFile(path, bytes, &reason), NewFileResult::Written) << path << ": " << reason;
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
TEST(SmallFileBatchSettingTest, EnvironmentTurnsIoUringOff) {
  ::setenv("TESSVAR_IO_URING", "off", 1);
  SmallFileBatch batch(kLimit);
  ::unsetenv("TESSVAR_IO_URING");
  EXPECT_FALSE(batch.usesIoUring());
}
#endif

}  // namespace
}  // namespace tessvar
