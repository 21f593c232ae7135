// Files that change under the scan, at fixed points of its work (the read hook): none gets a
// digest of bytes it never held, none is read through a link out of its tree, none makes the
// scan wait.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "scan/file_hasher.h"
#include "scan/scan_job.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::RecordingHost;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1024 * 1024;

std::string bytesOf(std::int64_t size, char seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(seed + i * 131 % 251);
  return bytes;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Outcome {
  std::int32_t rows = 0;
  std::map<std::string, std::string> failures;  // path -> reason
  std::map<std::string, SkipReason> skipped;
  std::vector<std::string> md5s;  // column 1 of each row
  bool completed = false;
};

Outcome scan(std::int32_t workers, const std::vector<std::string>& paths,
             std::vector<FileIdentity> listed = {}) {
  RecordingHost recorder;
  Outcome out;
  ScanHost host = recorder.host();
  host.workers = workers;
  host.openFailure = OpenFailure::ReportAndGoOn;
  host.listedIdentities = std::move(listed);
  host.fileFailed = [&](const Text& path, const Text& reason) { out.failures[path] = reason; };
  host.pathSkipped = [&](const Text& path, SkipReason reason) { out.skipped[path] = reason; };
  out.completed = runScanJobOnPaths(TextList(paths), host).completed;
  out.rows = recorder.table.rowCount();
  for (std::int32_t r = 0; r < out.rows; ++r) out.md5s.push_back(recorder.table.cellText(r, 1));
  return out;
}

FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// One race: what is done to the file at `path` when the hook reaches it (before the open, or
// after the first bytes), and what the scan must tell of it.
struct RaceCase {
  const char* name;
  bool beforeOpen;
  std::function<void(const std::string& path, std::int64_t size)> act;
  UiText reason;
};

TEST(ScanRacesTest, FileChangedAtEachPointOfItsReadGetsNoDigestAndTheTrueReason) {
  const std::vector<RaceCase> cases = {
      {"same-size rewrite with the time put back", false,
       [](const std::string& p, std::int64_t size) {
         struct stat st {};
         ASSERT_EQ(::stat(p.c_str(), &st), 0);
         const int fd = ::open(p.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         const std::string other = bytesOf(size, 77);
         ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(size));
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
       },
       UiText::ReasonChangedWhileRead},
      {"renamed over during the read", false,
       [](const std::string& p, std::int64_t size) {
         writeBytes(p + ".new", bytesOf(size, 9));
         fs::rename(p + ".new", p);
       },
       UiText::ReasonReplacedWhileRead},
      {"a FIFO put in its place before the open", true,
       [](const std::string& p, std::int64_t) {
         ASSERT_EQ(::mkfifo((p + ".fifo").c_str(), 0600), 0);
         fs::rename(p + ".fifo", p);
       },
       UiText::ReasonReplacedWhileRead},
      {"grown far past its size during the read", false,
       [](const std::string& p, std::int64_t size) {
         std::ofstream(p, std::ios::app | std::ios::binary) << bytesOf(size + 8 * kMiB, 3);
       },
       UiText::ReasonChangedWhileRead},
  };
  // A big file read alone in chunks (on two threads at 32 MiB), a small one whole in a batch.
  for (const RaceCase& c : cases) {
    for (const auto& [workers, size] :
         {std::pair{1, 4 * kMiB}, std::pair{2, 4 * kMiB}, std::pair{2, 33 * kMiB},
          std::pair{1, std::int64_t{10 * 1024}}, std::pair{2, std::int64_t{10 * 1024}}}) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(workers) + " threads, " +
                   std::to_string(size) + " bytes");
      TempDir dir;
      const std::string calm = dir.writeFile("calm", "x");
      const std::string path = dir.writeFile("racing", bytesOf(size, 5));
      std::atomic<bool> acted{false};
      std::atomic<std::int64_t> mostRead{0};
      setReadHookForTests([&](const Text& p, std::int64_t bytes) {
        if (p != path) return true;
        if (acted.load()) mostRead = std::max<std::int64_t>(mostRead.load(), bytes);
        if ((c.beforeOpen ? bytes >= 0 : bytes <= 0) || acted.exchange(true)) return true;
        c.act(path, size);
        return true;
      });
      const Outcome run = scan(workers, {calm, path});
      setReadHookForTests(nullptr);
      EXPECT_TRUE(run.completed);
      ASSERT_EQ(run.rows, 2);
      EXPECT_EQ(run.md5s[0], "9DD4E461268C8034F5C8564E155C67A6");
      EXPECT_EQ(run.md5s[1], "");
      ASSERT_EQ(run.failures.count(path), 1u);
      EXPECT_EQ(run.failures.at(path), uiText(c.reason));
      // The read never goes past the size the file was looked up with.
      EXPECT_LE(mostRead.load(), size);
    }
  }
}

// A folder of the tree swapped for a link out of it between the listing and the read: its
// files are not read through the link, and say why they get no row.
TEST(ScanRacesTest, FolderSwappedForALinkAfterItsListingIsNotReadThrough) {
  for (const std::int64_t size : {std::int64_t{100}, 3 * kMiB}) {
    for (const std::int32_t workers : {1, 2}) {
      TempDir dir;
      fs::create_directories(dir.path() / "tree" / "sub");
      fs::create_directories(dir.path() / "outside");
      const std::string inTree = (dir.path() / "tree" / "sub" / "f").string();
      writeBytes(inTree, bytesOf(size, 1));
      writeBytes((dir.path() / "outside" / "f").string(), bytesOf(size, 2));
      const std::string kept = dir.writeFile("kept", "x");
      const std::vector<FileIdentity> listed = {identityOf(kept), identityOf(inTree)};
      fs::rename(dir.path() / "tree" / "sub", dir.path() / "old");
      fs::create_directory_symlink(dir.path() / "outside", dir.path() / "tree" / "sub");
      const Outcome run = scan(workers, {kept, inTree}, listed);
      EXPECT_EQ(run.rows, 1);
      ASSERT_EQ(run.skipped.count(inTree), 1u);
      EXPECT_EQ(run.skipped.at(inTree), SkipReason::ReplacedSinceListed);
      EXPECT_EQ(skipReasonText(SkipReason::ReplacedSinceListed),
                uiText(UiText::ReasonReplacedSinceListed));
    }
  }
}

// Another program holding the file open for writing: no digest, where a lease tells it. (Files
// read whole in a batch take no lease: it would cost more than the read itself.)
TEST(ScanRacesTest, FileOpenForWritingElsewhereGetsNoDigest) {
  for (const std::int64_t size : {kMiB / 8, 3 * kMiB}) {
    TempDir dir;
    const std::string path = dir.writeFile("written", bytesOf(size, 4));
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const Outcome run = scan(1, {path});
    ::close(writer);
    ASSERT_EQ(run.rows, 1);
    EXPECT_EQ(run.md5s[0], "");
    EXPECT_EQ(run.failures.at(path), uiText(UiText::ReasonOthersWriting));
    // Closed again, the same file is read.
    const Outcome again = scan(1, {path});
    EXPECT_NE(again.md5s[0], "");
  }
}

// A lookup refused inside a folder that may not be searched says so, not that the file
// vanished.
TEST(ScanRacesTest, FileInAnUnsearchableFolderSaysPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  fs::create_directory(dir.path() / "closed");
  const std::string path = (dir.path() / "closed" / "f").string();
  writeBytes(path, "x");
  fs::permissions(dir.path() / "closed", fs::perms::owner_read);
  const std::string gone = (dir.path() / "gone").string();
  const Outcome run = scan(1, {path, gone});
  fs::permissions(dir.path() / "closed", fs::perms::owner_all);
  EXPECT_EQ(run.skipped.at(path), SkipReason::NoPermission);
  EXPECT_EQ(run.skipped.at(gone), SkipReason::Vanished);
}

}  // namespace
}  // namespace tessvar

namespace tessvar {
namespace {

// Runs `scanAndCheck` in a child process under `limit` lowered to `value` (plus what the
// process holds already, when `aboveCurrent`); true when the child ended normally with 0.
template <typename Body>
bool inChildUnderLimit(int resource, rlim_t value, Body scanAndCheck) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit lowered{value, value};
    if (::setrlimit(resource, &lowered) != 0) ::_exit(3);
    ::_exit(scanAndCheck() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Many files, many threads asked for, a low open-file limit: concurrency is lowered instead of
// files failing with "Too many open files".
TEST(ScanLimitsTest, LowOpenFileLimitLowersConcurrencyAndEveryRowIsRight) {
  TempDir dir;
  std::vector<std::string> paths;
  std::vector<std::string> md5s;
  for (int i = 0; i < 600; ++i) {
    const std::string bytes = bytesOf(i * 37 % 5000 + (i % 50 == 0 ? 200 * 1024 : 0), char(i));
    paths.push_back(dir.writeFile("d" + std::to_string(i % 7) + "_" + std::to_string(i), bytes));
  }
  const Outcome reference = scan(1, paths);
  ASSERT_EQ(reference.failures.size(), 0u);
  for (const rlim_t limit : {rlim_t{16}, rlim_t{32}, rlim_t{64}}) {
    EXPECT_TRUE(inChildUnderLimit(RLIMIT_NOFILE, limit,
                                  [&] {
                                    const Outcome run = scan(16, paths);
                                    return run.failures.empty() && run.md5s == reference.md5s;
                                  }))
        << "limit " << limit;
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Too little address space for the threads and buffers asked for: fewer threads or none, and
// a file that cannot get its buffer says so; never an abort.
TEST(ScanLimitsTest, TooLittleMemoryForThreadsGivesFewerThreadsAndNoAbort) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 200; ++i) {
    paths.push_back(dir.writeFile("f" + std::to_string(i), bytesOf(i * 997 % 300000, char(i))));
  }
  const Outcome reference = scan(1, paths);
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  for (const rlim_t extra : {rlim_t{2} << 20, rlim_t{12} << 20, rlim_t{40} << 20}) {
    EXPECT_TRUE(inChildUnderLimit(
        RLIMIT_AS, now + extra,
        [&] {
          const Outcome run = scan(8, paths);
          if (run.rows != reference.rows) return false;
          for (std::size_t r = 0; r < run.md5s.size(); ++r) {
            const bool told = run.failures.count(paths[r]) == 1 &&
                              run.failures.at(paths[r]) == uiText(UiText::ReasonOutOfMemory);
            if (run.md5s[r] != reference.md5s[r] && !(run.md5s[r].empty() && told)) return false;
          }
          return true;
        }))
        << "extra " << (extra >> 20) << " MiB";
  }
}
#endif

}  // namespace
}  // namespace tessvar

namespace tessvar {
namespace {

// The desktop programs name the command-line paths they pass over as ffp does.
TEST(PassedOverReasonTest, NamesMissingPathsFoldersAndSpecialFiles) {
  TempDir dir;
  const std::string file = dir.writeFile("文件 #1%", "x");
  fs::create_directory(dir.path() / "folder");
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {file, ""},
      {(dir.path() / "missing").string(), "No such file or directory"},
      {(dir.path() / "folder").string(), "is a folder"},
      {fifo, "not a regular file"},
      {file + "/below", "Not a directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(passedOverReason(c.path), c.reason) << c.path;
}

}  // namespace
}  // namespace tessvar
