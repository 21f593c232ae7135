// Every cell of every row, SHA-256 included, on every road of the engine (empty, batched,
// alone, two threads; io_uring or the plain calls; each vector level, by the environment of the
// run), against values computed without it: libcrypto's one-shot digests of the whole file,
// stat, and the version reader over the whole file.
#include <openssl/evp.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe_test_image.h"
#include "reading/read_only_file.h"
#include "scan/pe_version.h"
#include "scan/scan_job.h"
#include "support/one_shot_digest.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::oneShotDigest;
using testing::RecordingHost;
using testing::TempDir;

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string timeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  std::tm local{};
  localtime_r(&st.st_mtim.tv_sec, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::vector<std::string> referenceRow(const std::string& name, const std::string& path) {
  const std::string bytes = contentsOf(path);
  ReadOnlyFile whole(path);
  return {name,
          oneShotDigest(EVP_md5(), bytes),
          oneShotDigest(EVP_sha1(), bytes),
          std::to_string(bytes.size()),
          timeOf(path),
          readPeFileVersion(whole),
          path,
          oneShotDigest(EVP_sha256(), bytes)};
}

// Bytes that differ at every offset, so a chunk taken twice or skipped shows.
std::string patterned(std::int64_t size, unsigned seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<char>(x >> 24);
  }
  return bytes;
}

TEST(ScanEngineReferenceTest, EveryCellOfEveryRowMatchesTheReferenceOnEveryRoad) {
  TempDir dir;
  std::vector<std::string> names;
  std::vector<std::string> paths;
  const auto add = [&](const std::string& name, const std::string& bytes) {
    paths.push_back(dir.writeFile(name, bytes));
    names.push_back(name);
  };
  const std::int64_t sizes[] = {0,
                                1,
                                55,
                                56,
                                63,
                                64,
                                65,
                                119,
                                120,
                                4 * kKiB,
                                64 * kKiB - 1,
                                64 * kKiB,
                                64 * kKiB + 1,
                                kMiB - 1,
                                kMiB,
                                kMiB + 1,
                                32 * kMiB - 1,
                                32 * kMiB,
                                32 * kMiB + 1};
  unsigned seed = 1;
  for (const std::int64_t size : sizes) {
    // Names as users give them: Chinese in UTF-8 and in GBK bytes, spaces, % and #.
    const std::string name = (seed % 3 == 0   ? "数据 "
                              : seed % 3 == 1 ? "\xca\xfd\xbe\xdd%#"
                                              : "plain ") +
                             std::to_string(size) + ".bin";
    add(name, patterned(size, seed++));
  }
  for (const bool pe32Plus : {false, true}) {
    for (const bool withVersion : {false, true}) {
      for (const std::int64_t padTo : {std::int64_t{0}, 80 * kKiB}) {
        testing::PeImageOptions options;
        options.pe32Plus = pe32Plus;
        if (!withVersion) options.typeIds = {3};
        std::string image = testing::buildPeImage(options).bytes;
        if (static_cast<std::int64_t>(image.size()) < padTo) {
          image += patterned(padTo - static_cast<std::int64_t>(image.size()), seed++);
        }
        add(std::string("程序 ") + (pe32Plus ? "64" : "32") + (withVersion ? " v" : " -") +
                (padTo > 0 ? " big" : " small") + ".exe",
            image);
      }
    }
  }
  std::vector<std::vector<std::string>> expected;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    expected.push_back(referenceRow(names[i], paths[i]));
  }
  // The reference's own anchor: a version block gives its numbers.
  EXPECT_EQ(expected.back()[5], "1.2.3.4");
  EXPECT_EQ(expected[expected.size() - 3][5], "");

  // The SHA-256 box off leaves its column empty; on, it fills it beside the other digests.
  for (const auto& [workers, sha256] :
       {std::pair{1, false}, std::pair{2, false}, std::pair{4, false}, std::pair{1, true},
        std::pair{2, true}, std::pair{4, true}}) {
    SCOPED_TRACE(std::to_string(workers) + " threads, SHA-256 " + (sha256 ? "on" : "off"));
    RecordingHost recorder;
    recorder.sha256 = sha256;
    ScanHost host = recorder.host();
    host.workers = workers;
    std::vector<std::string> failures;
    host.fileFailed = [&](const Text& path, const Text& reason) {
      failures.push_back(path + ": " + reason);
    };
    EXPECT_TRUE(runScanJobOnPaths(TextList(paths), host).completed);
    EXPECT_TRUE(failures.empty()) << failures.front();
    ASSERT_EQ(recorder.table.rowCount(), static_cast<std::int32_t>(paths.size()));
    for (std::size_t r = 0; r < paths.size(); ++r) {
      for (std::int32_t c = 0; c < 8; ++c) {
        const std::string want = c == 7 && !sha256 ? "" : expected[r][c];
        EXPECT_EQ(recorder.table.cellText(static_cast<std::int32_t>(r), c), want)
            << "row " << r << " (" << names[r] << "), column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace tessvar
