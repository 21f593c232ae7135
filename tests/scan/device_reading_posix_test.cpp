// The engine reading with each device's plan: the same rows and digests as ever, and a disk
// that seeks read by one thread at a time in list order.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "scan/file_hasher.h"
#include "scan/reading_policy.h"
#include "scan/scan_job.h"
#include "support/one_shot_digest.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::oneShotDigest;
using testing::RecordingHost;
using testing::TempDir;

// The scan's choice for one test, set back after it.
class ChoiceForTest {
 public:
  explicit ChoiceForTest(IoChoice choice) { setIoChoice(choice); }
  ~ChoiceForTest() { setIoChoice(IoChoice::Auto); }
};

std::vector<std::string> scanEvents(std::int32_t workers, const std::vector<std::string>& paths) {
  RecordingHost recorder;
  ScanHost host = recorder.host();
  host.workers = workers;
  EXPECT_TRUE(runScanJobOnPaths(TextList(paths), host).completed);
  return recorder.events;
}

std::string bytesOf(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((seed + i * 131) % 251);
  return bytes;
}

// Small files in batches, big ones alone, a folder and a missing path, names as users write.
struct Tree {
  TempDir dir;
  std::vector<std::string> paths;
  std::vector<std::string> contents;  // of the files, in list order
  Tree() {
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {"空 文件", 0},
        {"小 #1.txt", 3},
        {"百分 100%.bin", 70000},
        {"big 大.iso", 5 << 20},
        {"b2", 200000},
        {"s3", 60000},
        {"s4", 1},
        {"s5 #", 65536},
        {"tail 尾", 3 << 20},
    };
    int seed = 1;
    for (const auto& [name, size] : files) {
      contents.push_back(bytesOf(size, seed++));
      paths.push_back(dir.writeFile(name, contents.back()));
    }
    paths.insert(paths.begin() + 4, dir.path().string());
    paths.push_back(dir.pathOf("missing"));
  }
};

TEST(DeviceReadingTest, EveryPlanGivesTheSameRowsAndTheReferenceDigests) {
  Tree tree;
  const std::vector<std::string> single = [&] {
    ChoiceForTest choice(IoChoice::SolidState);
    return scanEvents(1, tree.paths);
  }();
  std::size_t rows = 0;
  for (const std::string& content : tree.contents) {
    const std::string md5 = oneShotDigest(EVP_md5(), content);
    const std::string sha1 = oneShotDigest(EVP_sha1(), content);
    const std::string row = std::to_string(rows++);
    EXPECT_NE(std::find(single.begin(), single.end(), "cell " + row + " 1 " + md5), single.end())
        << row;
    EXPECT_NE(std::find(single.begin(), single.end(), "cell " + row + " 2 " + sha1), single.end())
        << row;
  }
  for (const IoChoice io :
       {IoChoice::Auto, IoChoice::SolidState, IoChoice::SeekPenalty, IoChoice::Shared}) {
    ChoiceForTest choice(io);
    for (const std::int32_t workers : {1, 2, 4}) {
      EXPECT_EQ(scanEvents(workers, tree.paths), single)
          << static_cast<int>(io) << " with " << workers << " threads";
    }
  }
}

TEST(DeviceReadingTest, DiskThatSeeksIsReadOneFileAfterAnotherInListOrder) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    paths.push_back(dir.writeFile("f" + std::to_string(100 + i), bytesOf((i % 3 + 1) << 20, i)));
  }
  // Every call of the hook, before each open and after each chunk, names the file being read.
  std::mutex mutex;
  std::vector<std::string> reads;
  setReadHookForTests([&](const Text& path, std::int64_t) {
    std::lock_guard lock(mutex);
    reads.push_back(path);
    return true;
  });
  {
    ChoiceForTest choice(IoChoice::SeekPenalty);
    scanEvents(4, paths);
  }
  setReadHookForTests(nullptr);
  // One file's reads all come before the next file's: no two files were read at once.
  std::vector<std::string> order;
  for (const std::string& path : reads) {
    if (order.empty() || order.back() != path) order.push_back(path);
  }
  EXPECT_EQ(order, paths);
}

}  // namespace
}  // namespace tessvar
