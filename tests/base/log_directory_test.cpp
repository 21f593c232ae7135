// Where the log files go: the program's folder when it takes a new file, else the user's
// documents folder; the probe leaves nothing behind, and says why a folder takes no file.

#include "base/log_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "base/new_file.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

TEST(LogDirectoryTest, TheProgramFolderWhenWritableElseTheDocumentsFolder) {
  TempDir program;
  TempDir documents;
  // A folder that does not exist takes no file, whoever the tests run as.
  const Text missing = program.pathOf("missing");
  const Text programFolder = program.path().string();
  const Text documentsFolder = documents.path().string();
  struct Case {
    const char* what;
    Text program;
    Text documents;
    Text expected;
  };
  const Case cases[] = {
      {"portable copy", programFolder, documentsFolder, programFolder},
      {"installed program", missing, documentsFolder, documentsFolder},
      {"no documents folder", missing, "", missing},
      {"neither takes a file", missing, documents.pathOf("missing"), missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logDirectoryFor(c.program, c.documents), c.expected) << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_empty(program.path()));
  EXPECT_TRUE(std::filesystem::is_empty(documents.path()));
}

// The probe says why a folder takes no file, in the system's code and words, and a folder that
// takes one is left as it was.
TEST(LogDirectoryTest, TheProbeGivesTheSystemsReasonOrLeavesNothing) {
  TempDir dir;
  EXPECT_TRUE(probeNewFileIn(dir.path().string()).has_value());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  const Expected<void> missing = probeNewFileIn(dir.pathOf("missing"));
  ASSERT_FALSE(missing.has_value());
#ifdef _WIN32
  EXPECT_NE(missing.error().code, 0);
  EXPECT_FALSE(missing.error().reason.empty());
#else
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(missing.error().reason, std::string(std::strerror(ENOENT)));
#endif
}

std::string readAll(const Text& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new file is written whole, or the caller learns which way it failed: a taken name (left as
// it was) apart from a folder that takes no file, each with the system's reason.
TEST(NewFileTest, WritesWholeOrSaysHowItFailed) {
  TempDir dir;
  const Text path = dir.pathOf("new file.txt");
  ASSERT_TRUE(writeNewFile(path, "first"));
  EXPECT_EQ(readAll(path), "first");

  const Expected<void, NewFileFailure> taken = writeNewFile(path, "second");
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().trouble, NewFileTrouble::NameTaken);
  EXPECT_EQ(readAll(path), "first") << "a taken name is never written over";

  const Expected<void, NewFileFailure> missing = writeNewFile(dir.pathOf("missing/x.txt"), "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().trouble, NewFileTrouble::Failed);
  EXPECT_FALSE(missing.error().failure.reason.empty());
#ifndef _WIN32
  EXPECT_EQ(taken.error().failure.code, EEXIST);
  EXPECT_EQ(missing.error().failure.code, ENOENT);
#else
  EXPECT_NE(missing.error().failure.code, 0);
#endif
}

#ifndef _WIN32
// A file cut short by the file-size limit is removed, and the failure says so with the reason.
TEST(NewFileTest, AFileCutShortIsRemoved) {
  TempDir dir;
  const Text path = dir.pathOf("cut.txt");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &small);
  const Expected<void, NewFileFailure> written = writeNewFile(path, std::string(100, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().trouble, NewFileTrouble::PartRemoved);
  EXPECT_EQ(written.error().failure.code, EFBIG);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
#endif

}  // namespace
}  // namespace tessvar::testing
