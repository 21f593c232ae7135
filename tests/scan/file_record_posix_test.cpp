// The records a scan hands to its sink, checked against the system and libcrypto directly.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/ui_text.h"
#include "results/record_cells.h"
#include "scan/file_hasher.h"
#include "scan/file_record.h"
#include "scan/scan_job.h"
#include "support/one_shot_digest.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

namespace fs = std::filesystem;
using testing::oneShotDigest;
using testing::RecordingHost;
using testing::TempDir;

// Keeps every call with the record as it stood then.
class CapturingSink final : public FileRecordSink {
 public:
  void fileStarted(const FileRecord& record) override { add("started", record); }
  void versionRead(const FileRecord& record) override { add("version", record); }
  // The label joins the kind's name to the call, so MD5 gives "pass MD5" and the order of the
  // passes can be compared as plain text.
  void digestPassEnded(const FileRecord& record, DigestKind kind) override {
    add(std::string("pass ") + digestName(kind), record);
  }
  // The stored copy lets a test look at the final record after the scan. A second call for one
  // path would overwrite it here but still show up as an extra "done" in calls.
  void fileDone(const FileRecord& record) override {
    add("done", record);
    done[record.path] = record;
  }

  std::map<std::string, std::vector<std::string>> calls;  // per path, in order
  std::map<std::string, FileRecord> done;

 private:
  // Takes no lock, so calls into the sink must not overlap, even when the scan runs several
  // workers.
  void add(const std::string& call, const FileRecord& record) {
    calls[record.path].push_back(call);
  }
};

// Brings the hex text to one letter case for comparing with oneShotDigest. A missing digest
// becomes "none", so a failed comparison prints it instead of reading an empty optional.
std::string hexOf(const std::optional<DigestBytes>& digest) {
  return digest ? inAsciiCase(digest->hex(), false) : std::string("none");
}

// Asks the system directly, so the record's time is checked against a second source. If stat
// fails, the expectation reports it and the zeroed struct yields the epoch.
std::chrono::system_clock::time_point modifiedOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  // Seconds and nanoseconds are added before the cast, because the system clock's tick may be
  // coarser than a nanosecond and the sum then has to be cut once.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

TEST(FileRecordTest, EveryPathGetsOneRecordWithItsFactsDigestsAndOutcome) {
  TempDir dir;
  const std::string big(7 * 1024 * 1024 + 1, 'b');  // three chunks of the MD5 bar
  const std::string plain = dir.writeFile("文件 1%#.txt", "abc");
  const std::string empty = dir.writeFile("empty", "");
  const std::string large = dir.writeFile("big", big);
  const std::string broken = dir.writeFile("broken", "cannot be read");
  const std::string gone = dir.writeFile("gone", "vanishes before the open");
  const std::string folder = dir.pathOf("folder");
  fs::create_directory(folder);
  const std::vector<std::string> paths = {plain, folder, empty, large, broken, gone};
  for (std::int32_t workers : {1, 3}) {
    SCOPED_TRACE(workers);
    // The hook deletes this file during a round, so the second round needs it written again.
    dir.writeFile("gone", "vanishes before the open");
    // A negative count marks the call made before the open. Removing the file there makes the open
    // itself fail, while the broken path is let through at that point and refused later, so its
    // failure counts as a read error.
    setReadHookForTests([&](const Text& path, std::int64_t bytes) {
      if (bytes < 0 && path == gone) fs::remove(gone);
      return path != broken || bytes < 0;
    });
    RecordingHost recorder;
    CapturingSink sink;
    ScanHost onSink{sink, recorder, recorder, recorder, {}};
    // With this choice the vanished file ends in a record of its own and the other paths are still
    // scanned.
    onSink.openFailure = OpenFailure::ReportAndGoOn;
    onSink.workers = workers;
    runScanJobOnPaths(TextList(paths), onSink);
    // The hook refers to local strings by reference, so it is taken out before they go away.
    setReadHookForTests(nullptr);

    struct Case {
      std::string path;
      std::string bytes;
    };
    for (const Case& c : {Case{plain, "abc"}, Case{empty, ""}, Case{large, big}}) {
      SCOPED_TRACE(c.path);
      const FileRecord& r = sink.done.at(c.path);
      EXPECT_EQ(r.outcome, FileOutcome::Done);
      EXPECT_EQ(r.name, fs::path(c.path).filename().string());
      EXPECT_EQ(r.size, static_cast<std::int64_t>(c.bytes.size()));
      EXPECT_EQ(hexOf(r.digest(DigestKind::md5)), oneShotDigest(EVP_md5(), c.bytes));
      EXPECT_EQ(hexOf(r.digest(DigestKind::sha1)), oneShotDigest(EVP_sha1(), c.bytes));
      // Only MD5 and SHA1 passes run here, so the SHA256 slot has to stay empty.
      EXPECT_FALSE(r.digest(DigestKind::sha256));
      ASSERT_TRUE(r.modifiedAt);
      EXPECT_EQ(*r.modifiedAt, modifiedOf(c.path));
      EXPECT_EQ(r.modifiedText, formatModifiedTime(queryModifiedTime(c.path)));
      // Comparing the whole list checks the order and also rules out repeated calls. The large
      // file, too, reports one end per digest, not one per chunk.
      EXPECT_EQ(sink.calls.at(c.path),
                (std::vector<std::string>{"started", "version", "pass MD5", "pass SHA1", "done"}));
    }
    const FileRecord& skipped = sink.done.at(folder);
    EXPECT_EQ(skipped.outcome, FileOutcome::Skipped);
    EXPECT_EQ(skipped.skipReason, SkipReason::Folder);
    EXPECT_EQ(skipped.reason, skipReasonText(SkipReason::Folder));
    // A skipped path goes straight to its end: no start, version or pass is announced.
    EXPECT_EQ(sink.calls.at(folder), std::vector<std::string>{"done"});

    const FileRecord& unread = sink.done.at(broken);
    EXPECT_EQ(unread.outcome, FileOutcome::ReadError);
    EXPECT_FALSE(unread.reason.empty());
    EXPECT_FALSE(unread.digest(DigestKind::md5));
    EXPECT_FALSE(unread.digest(DigestKind::sha1));

    const FileRecord& unopened = sink.done.at(gone);
    EXPECT_EQ(unopened.outcome, FileOutcome::NotOpened);
    EXPECT_EQ(unopened.reason, "No such file or directory");
    // The passes are reported even though the file never opened, so a pass end says the pass is
    // over, not that a digest exists.
    EXPECT_EQ(sink.calls.at(gone),
              (std::vector<std::string>{"started", "version", "pass MD5", "pass SHA1", "done"}));
  }
}

TEST(FileRecordTest, AFileThatGrowsWhileReadIsToldAsChanged) {
  TempDir dir;
  const std::string path = dir.writeFile("growing", std::string(5 * 1024 * 1024, 'g'));
  bool grown = false;
  setReadHookForTests([&](const Text& read, std::int64_t bytes) {
    // Waiting for a positive count puts the append after reading has begun, and the flag keeps it
    // to one append.
    if (read == path && bytes > 0 && !grown) {
      grown = true;
      // The temporary stream closes at the end of this statement, so the four extra bytes are in
      // the file before the scan goes on.
      std::ofstream(path, std::ios::app) << "more";
    }
    return true;
  });
  RecordingHost recorder;
  CapturingSink sink;
  ScanHost host{sink, recorder, recorder, recorder, {}};
  host.openFailure = OpenFailure::ReportAndGoOn;
  host.workers = 1;
  runScanJobOnPaths(TextList(std::vector<std::string>{path}), host);
  setReadHookForTests(nullptr);
  const FileRecord& record = sink.done.at(path);
  EXPECT_EQ(record.outcome, FileOutcome::ChangedWhileRead);
  // A digest over a file that changed midway would match neither state of it, so none is given.
  EXPECT_FALSE(record.digest(DigestKind::md5));
}

// The cells of a record are the texts the window shows; the digests in the case asked for.
TEST(FileRecordTest, CellsShowTheRecordAsTheWindowDoes) {
  FileRecord record;
  record.path = "/d/a.txt";
  record.name = "a.txt";
  // This is 2 to the 33rd, which would show as 0 if it were cut to 32 bits.
  record.size = 8589934592;  // past 32 bits
  record.modifiedText = "2009-7-4 9:5:3";
  record.version = "1.2.3.4";
  record.digest(DigestKind::md5) =
      DigestBytes::fromHex(DigestKind::md5, "900150983CD24FB0D6963F7D28E17F72");
  // The false flag asks for upper case. The third cell is empty because the record holds no digest
  // but MD5.
  const ResultRow upper = recordCells(record, false);
  EXPECT_EQ(upper, (ResultRow{"a.txt", "900150983CD24FB0D6963F7D28E17F72", "", "8589934592",
                              "2009-7-4 9:5:3", "1.2.3.4", "/d/a.txt"}));
  EXPECT_EQ(recordCellText(record, ResultColumn::Md5, true), "900150983cd24fb0d6963f7d28e17f72");
  // An MD5 text needs exactly 32 hex digits. These have none, 31, 32 with a letter outside the hex
  // range, and 34.
  for (const char* bad : {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f7g",
                          "900150983cd24fb0d6963f7d28e17f7200"}) {
    EXPECT_FALSE(DigestBytes::fromHex(DigestKind::md5, bad)) << bad;
  }
}

}  // namespace
}  // namespace tessvar
