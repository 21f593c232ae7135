// The version text through the system's scripting file-system object (Windows only).

#include "scan/scripting_version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "base/new_file.h"
#include "reading/read_only_file.h"
#include "scan/com_scope.h"
#include "scan/file_facts.h"
#include "scan/pe_test_image.h"
#include "scan/pe_version.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::buildPeImage;
using testing::PeImageOptions;
using testing::TempDir;
using testing::toGbk;

Text peReaderVersion(const Text& path) {
  ReadOnlyFile file(path);
  return readPeFileVersion(file);
}

Text systemFile(const char* name) {
  char directory[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  return Text(directory, length) + "\\" + name;
}

// A 16-bit (NE) executable with a version resource of 7.8.9.10: the object reads those, the PE
// reader does not.
std::string neImageWithVersion() {
  using testing::put16;
  using testing::put32;
  std::string bytes(0x200, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  put32(bytes, 0x3C, 0x40);
  const std::size_t ne = 0x40;
  bytes[ne] = 'N';
  bytes[ne + 1] = 'E';
  put16(bytes, ne + 0x24, 0x40);  // resource table, from the NE header
  put16(bytes, ne + 0x26, 0x60);  // resident names, where the resource table ends
  const std::size_t table = ne + 0x40;
  put16(bytes, table, 4);                // offsets and lengths in 16-byte units
  put16(bytes, table + 2, 0x8010);       // type: version
  put16(bytes, table + 4, 1);            // one resource of that type
  put16(bytes, table + 10, 0x100 >> 4);  // at 0x100
  put16(bytes, table + 12, 0x50 >> 4);
  put16(bytes, table + 16, 0x8001);  // identifier 1
  // A 16-bit version block: ANSI key, then the fixed information.
  const std::size_t block = 0x100;
  put16(bytes, block, 72);
  put16(bytes, block + 2, 52);
  bytes.replace(block + 4, 15, "VS_VERSION_INFO");
  const std::size_t fixed = block + 20;
  put32(bytes, fixed, 0xFEEF04BDu);
  put32(bytes, fixed + 4, 0x00010000);
  put32(bytes, fixed + 8, 0x00070008);
  put32(bytes, fixed + 12, 0x0009000A);
  return bytes;
}

// Every case runs on a thread with COM initialised, as the scan's threads are.
class ScriptingVersionTest : public ::testing::Test {
 protected:
  // Writes `bytes` under `name` (system code page) through the ANSI file functions, which
  // std::filesystem does not use for narrow names.
  Text write(const Text& name, const std::string& bytes) {
    const Text path = dir_.path().string() + "\\" + name;
    const Expected<void, NewFileFailure> written = writeNewFile(path, bytes);
    EXPECT_TRUE(written) << path << ": " << written.error().failure.reason;
    return path;
  }

  Text versionedImage(const Text& name) {
    return write(name,
                 buildPeImage({.fileVersionMs = 0x00070008, .fileVersionLs = 0x0009000A}).bytes);
  }

  ComScope com_;
  TempDir dir_;
};

TEST_F(ScriptingVersionTest, ObjectAgreesWithThePeReaderOnImagesWithAVersion) {
  const Text cases[] = {
      versionedImage("built.dll"),
      // A Chinese name reaches the object only if the path is widened from the ANSI code page.
      versionedImage(toGbk("版本信息.dll")),
      systemFile("kernel32.dll"),
      systemFile("scrrun.dll"),
  };
  for (const Text& path : cases) {
    const std::optional<Text> version = queryScriptingFileVersion(path);
    ASSERT_TRUE(version.has_value()) << path;
    EXPECT_FALSE(version->empty()) << path;
    EXPECT_EQ(*version, peReaderVersion(path)) << path;
    EXPECT_EQ(queryFileVersion(path), *version) << path;
  }
  EXPECT_EQ(queryScriptingFileVersion(cases[0]), "7.8.9.10");
}

TEST_F(ScriptingVersionTest, TheObjectsAnswerComesBeforeThePeReader) {
  const Text path = write("sixteen-bit.exe", neImageWithVersion());
  EXPECT_EQ(peReaderVersion(path), "");
  EXPECT_EQ(queryScriptingFileVersion(path), "7.8.9.10");
  EXPECT_EQ(queryFileVersion(path), "7.8.9.10");
}

TEST_F(ScriptingVersionTest, FilesWithoutAVersionGiveEmptyText) {
  PeImageOptions noVersionType;
  noVersionType.typeIds = {3, 14};
  const Text cases[] = {
      write("plain.txt", "MZ but no more"),
      write("empty.bin", ""),
      write("no-version.dll", buildPeImage(noVersionType).bytes),
      write(toGbk("无版本.txt"), "text"),
      dir_.path().string() + "\\missing.dll",
      toGbk("C:\\没有这个目录\\文件.dll"),
      "",
  };
  for (const Text& path : cases) {
    // The object may answer with nothing or raise; either way no version is shown.
    EXPECT_EQ(queryScriptingFileVersion(path).value_or(""), "") << path;
    EXPECT_EQ(queryFileVersion(path), "") << path;
  }
}

TEST_F(ScriptingVersionTest, AThreadWithoutComStillGetsTheVersion) {
  const Text path = versionedImage("no-com.dll");
  Text version = "not asked";
  // A fresh thread has not initialised COM: the object cannot be had there, the reader answers.
  std::thread([&] { version = queryFileVersion(path); }).join();
  EXPECT_EQ(version, "7.8.9.10");
}

}  // namespace
}  // namespace tessvar
