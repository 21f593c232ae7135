// A digest whose box is off is never computed, on any road of the engine: the digest meter
// counts the bytes handed to each kind, and the digests given match libcrypto's one-shot ones.
// Run as part of scan_tests_plain too, where the batches use the plain calls and the lanes the
// scalar code.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "digest/digest_meter.h"
#include "scan/file_hasher.h"
#include "scan/scan_job.h"
#include "scan/small_file_hasher.h"
#include "support/one_shot_digest.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::oneShotDigest;
using testing::RecordingHost;
using testing::referenceOf;
using testing::TempDir;

std::string bytesOf(std::int64_t size, char seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(seed + (i * 131 + i / 977) % 251);
  }
  return bytes;
}

// The records a scan hands on, by path; the boxes may change as the scan reaches a path.
class Recorder : public RecordingHost, public FileRecordSink {
 public:
  void fileStarted(const FileRecord&) override {}
  void versionRead(const FileRecord&) override {}
  void digestPassEnded(const FileRecord&, DigestKind) override {}
  void fileDone(const FileRecord& record) override { done[record.path] = record; }
  void setStatusText(const Text& text) override {
    RecordingHost::setStatusText(text);
    if (text == uiText(UiText::ScanningMd5) + md5OnAt) md5 = true;
  }

  ScanSummary scan(const std::vector<std::string>& paths, std::int32_t workers) {
    ScanHost host{*this, *this, *this, *this, {}};
    host.workers = workers;
    host.openFailure = OpenFailure::ReportAndGoOn;
    return runScanJobOnPaths(TextList(paths), host);
  }

  std::map<std::string, FileRecord> done;
  std::string md5OnAt;  // the path at which the MD5 box is turned on
};

// The kinds a case asks for, as the boxes say.
struct Boxes {
  bool md5, sha1, sha256;
  bool has(DigestKind kind) const {
    return kind == DigestKind::md5 ? md5 : kind == DigestKind::sha1 ? sha1 : sha256;
  }
};

constexpr Boxes kEveryChoice[] = {{true, false, false}, {false, true, false}, {false, false, true},
                                  {true, true, false},  {true, false, true},  {false, true, true},
                                  {true, true, true},   {false, false, false}};

// Each road of the engine: a file of 32 MiB and more (MD5 on a thread of its own when a pool
// has two threads), a middle one read in chunks, and a run of small files hashed in lanes.
struct Road {
  const char* name;
  std::vector<std::int64_t> sizes;
};

TEST(ScanEngineDigestsOff, NoDigestOfAKindThatIsOffIsComputedOnAnyRoad) {
  TempDir dir;
  const std::vector<Road> roads = {
      {"big file", {kTwoThreadFileSize + 5}},
      {"middle file", {kSmallFileSize * 5 + 3}},
      {"small files", {0, 1, 55, 56, 64, 1000, 4096, 9000, 20000, 40000, 65000, kSmallFileSize}},
  };
  std::map<std::string, std::string> contents;
  for (const Road& road : roads) {
    std::vector<std::string> paths;
    std::int64_t total = 0;
    for (std::size_t k = 0; k < road.sizes.size(); ++k) {
      const std::string name = std::string(road.name) + " " + std::to_string(k);
      const std::string bytes = bytesOf(road.sizes[k], static_cast<char>('a' + k));
      paths.push_back(dir.writeFile(name, bytes));
      contents[paths.back()] = bytes;
      total += road.sizes[k];
    }
    for (const std::int32_t workers : {1, 2}) {
      for (const Boxes& boxes : kEveryChoice) {
        SCOPED_TRACE(std::string(road.name) + ", " + std::to_string(workers) + " threads, boxes " +
                     std::to_string(boxes.md5) + std::to_string(boxes.sha1) +
                     std::to_string(boxes.sha256));
        Recorder recorder;
        recorder.md5 = boxes.md5;
        recorder.sha1 = boxes.sha1;
        recorder.sha256 = boxes.sha256;
        startDigestMeterForTests();
        const ScanSummary summary = recorder.scan(paths, workers);
        stopDigestMeterForTests();
        EXPECT_TRUE(summary.completed);
        EXPECT_EQ(summary.filesFailed, 0);
        const std::array<std::int64_t, kDigestKindCount> fed = digestBytesMetered();
        for (DigestKind kind : kEveryDigestKind) {
          // Each wanted kind takes every byte once; a kind that is off takes none.
          EXPECT_EQ(fed[static_cast<std::size_t>(kind)], boxes.has(kind) ? total : 0)
              << digestName(kind);
          for (const std::string& path : paths) {
            const std::optional<DigestBytes>& digest = recorder.done[path].digest(kind);
            if (!boxes.has(kind)) {
              EXPECT_FALSE(digest.has_value()) << digestName(kind) << " of " << path;
            } else {
              EXPECT_EQ(digest, DigestBytes::fromHex(
                                    kind, oneShotDigest(referenceOf(kind), contents[path])))
                  << digestName(kind) << " of " << path;
            }
          }
        }
      }
    }
  }
}

// The window's boxes change during a scan: MD5, off when the scan starts, is turned on at the
// second file. The first file's MD5 is never computed, the others' once each, whatever the pool
// read ahead while it was off.
TEST(ScanEngineDigestsOff, BoxTurnedOnDuringTheScanIsComputedOnlyFromThere) {
  TempDir dir;
  const std::vector<std::int64_t> sizes = {3000, kSmallFileSize * 3, 17, 70000, 5};
  std::vector<std::string> paths;
  std::vector<std::string> contents;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    contents.push_back(bytesOf(sizes[k], static_cast<char>('k' + k)));
    paths.push_back(dir.writeFile("f" + std::to_string(k), contents.back()));
  }
  for (const std::int32_t workers : {1, 2}) {
    SCOPED_TRACE(std::to_string(workers) + " threads");
    Recorder recorder;
    recorder.md5 = false;
    recorder.md5OnAt = paths[1];
    startDigestMeterForTests();
    EXPECT_TRUE(recorder.scan(paths, workers).completed);
    stopDigestMeterForTests();
    const std::array<std::int64_t, kDigestKindCount> fed = digestBytesMetered();
    std::int64_t all = 0;
    for (const std::int64_t size : sizes) all += size;
    EXPECT_EQ(fed[static_cast<std::size_t>(DigestKind::md5)], all - sizes[0]);
    EXPECT_EQ(fed[static_cast<std::size_t>(DigestKind::sha1)], all);
    EXPECT_EQ(fed[static_cast<std::size_t>(DigestKind::sha256)], 0);
    EXPECT_FALSE(recorder.done[paths[0]].digest(DigestKind::md5).has_value());
    for (std::size_t k = 1; k < paths.size(); ++k) {
      EXPECT_EQ(recorder.done[paths[k]].digest(DigestKind::md5),
                DigestBytes::fromHex(DigestKind::md5, oneShotDigest(EVP_md5(), contents[k])))
          << paths[k];
    }
  }
}

}  // namespace
}  // namespace tessvar
