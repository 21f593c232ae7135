// Where the log files go: the program's folder when it takes a new file, else the user's
// documents folder; the probe leaves nothing behind, and says why a folder takes no file.

#include "base/log_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace tessvar::testing
