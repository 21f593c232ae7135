// Where the log files go: the program's folder when it takes a new file, else the user's
// documents folder; the probe leaves nothing behind.

#include "base/log_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace tessvar::testing
