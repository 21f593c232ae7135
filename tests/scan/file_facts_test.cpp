/*
 * Checks what is read about a file (size, attributes, modification time, version text) and the
 * text made from paths and times. The file tests build real files in a temporary folder and
 * compare the answers with known values, including those for missing paths. On systems other than
 * Windows, a batch of looks is held against one query per path, and modification times are set in
 * UTC and read back under a chosen time zone. That zone is process-wide state, so its fixture puts
 * the old value back after each test.
 */
#include "scan/file_facts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "reading/path_looks.h"
#include "support/fault_capture.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#endif

namespace tessvar {
namespace {

using testing::TempDir;

// Without padding the texts do not sort by time: "2009-12-31" comes before "2009-7-4" as a string.
TEST(FormatModifiedTimeTest, NumbersWithoutLeadingZeros) {
  struct Case {
    LocalDateTime time;
    const char* text;
  };
  const Case cases[] = {
      {{2009, 7, 4, 9, 5, 3}, "2009-7-4 9:5:3"},
      {{2009, 12, 31, 23, 59, 59}, "2009-12-31 23:59:59"},
      {{2010, 1, 2, 3, 4, 5}, "2010-1-2 3:4:5"},
      {kFallbackModifiedTime, "100-1-1 0:0:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatModifiedTime(c.time), c.text);
}

TEST(FileNameFromPathTest, LastPartAfterThePlatformSeparator) {
  struct Case {
    const char* separator;
    std::string path;
    std::string name;
  };
  const Case cases[] = {
      {"\\", "C:\\a\\b\\c.txt", "c.txt"},
      {"\\", "c.txt", "c.txt"},
      {"\\", "\\\\server\\share\\x.bin", "x.bin"},
      {"\\", "C:/a/b.txt", "C:/a/b.txt"},
      {"\\", "C:\\a\\", "a"},
      {"\\", "\\", ""},
      {"/", "/a/b/c.txt", "c.txt"},
      {"/", "c.txt", "c.txt"},
      {"/", "/a/b\\c.txt", "b\\c.txt"},
      {"/", "/a/", "a"},
      {"/", "/", ""},
      {"/", "/\xE6\x96\x87/\xE4\xBB\xB6.txt", "\xE4\xBB\xB6.txt"},
  };
  for (const Case& c : cases) {
    // The table holds rows for both separators, and only those of the running platform are
    // checked. One trailing separator does not count as the start of an empty name, so "/a/" gives
    // "a", while "/" alone gives "".
    if (pathSeparator() != c.separator) continue;
    EXPECT_EQ(fileNameFromPath(c.path), c.name) << c.path;
  }
}

TEST(FileNameFromPathTest, DoubleByteNameWithABackslashSecondByteComesOutWhole) {
  // "\xB5\x5C" is one GBK character whose second byte is a backslash.
  const std::string name = "\xB5\x5C\xC3\xFB.txt";
  // Where the separator is "/", the path contains none, so it comes back unchanged. Where it is a
  // backslash, a plain byte search would cut inside the character and lose its first byte.
  EXPECT_EQ(fileNameFromPath("C:\\dir\\" + name, CodePage::doubleByteHighBit()),
            pathSeparator() == "\\" ? name : "C:\\dir\\" + name);
}

TEST(FileNameFromPathDeathTest, EmptyPathTakesTheFaultRoad) {
  // The statement runs in a child process, because the fault ends the process. The printing must
  // be switched on inside that child before the call, since the match on "fault 4" reads its
  // standard error.
  EXPECT_EXIT(
      {
        testing::printFaultsToStandardError();
        fileNameFromPath("");
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "fault 4");
}

TEST(FileFactsTest, SizesAttributesAndFallbacks) {
  TempDir dir;
  const std::string empty = dir.writeFile("empty", "");
  const std::string file = dir.writeFile("five", "12345");
  const std::string missing = dir.pathOf("missing");

  EXPECT_EQ(queryFileFacts(empty).size, 0);
  EXPECT_EQ(queryFileFacts(file).size, 5);
  // A size of -1 marks a path that gave no size, which keeps it apart from an empty file's 0.
  EXPECT_EQ(queryFileFacts(missing).size, -1);
  EXPECT_EQ(queryFileFacts("").size, -1);

  // Each fallback is chosen to fail its check: with no answer, 0 lacks the directory bit here, and
  // the next line's fallback has it set.
  EXPECT_NE(queryFileAttributes(dir.path().string()).value_or(0) & kAttributeDirectory, 0);
  EXPECT_EQ(queryFileAttributes(file).value_or(kAttributeDirectory) & kAttributeDirectory, 0);
  EXPECT_EQ(queryFileAttributes(missing), std::nullopt);
  EXPECT_EQ(queryModifiedTime(missing), kFallbackModifiedTime);

  const FileFacts facts = queryFileFacts(file);
  EXPECT_TRUE(facts.regularFile);
  EXPECT_FALSE(queryFileFacts(dir.path().string()).regularFile);
  ASSERT_TRUE(facts.attributes);
  EXPECT_GE(*facts.attributes, 0);
  EXPECT_LE(*facts.attributes, 55);
}

TEST(FileFactsTest, SizeBeyondFourGibibytesIsWhole) {
  TempDir dir;
  const std::string path = dir.writeFile("sparse", "");
  // The braces make the shift 64 bits wide; 4 << 30 would overflow an int. The result is
  // 4294967296 + 5, and a size cut to 32 bits would read as 5.
  std::filesystem::resize_file(path, (std::uintmax_t{4} << 30) + 5);
  EXPECT_EQ(queryFileFacts(path).size, 4294967301);
}

TEST(FileFactsTest, PlainFileHasNoVersionText) {
  TempDir dir;
  EXPECT_EQ(queryFileVersion(dir.writeFile("plain.txt", "MZ but no more")), "");
  EXPECT_EQ(queryFileVersion(dir.pathOf("missing")), "");
}

#ifndef _WIN32
// The reading threads look at many paths with one submission; whatever a path is, the facts so
// made must be those of a look at it alone, down to the state the change check compares.
TEST(FileFactsTest, BatchLooksGiveTheFactsOfALookAlone) {
  TempDir dir;
  // The order matters: later lines pick entries 3 and 5 to 8 by index. The last three are only
  // names until the links and the fifo are created below.
  std::vector<Text> paths{
      dir.writeFile("普通 文件 100% #1.txt", "12345"),
      dir.writeFile(testing::toGbk("国标码名字.dat"), std::string(70000, 'x')),
      dir.writeFile(".hidden", ""),
      dir.writeFile("read-only", "r"),
      dir.path().string(),
      dir.pathOf("missing"),
      dir.pathOf("link"),
      dir.pathOf("broken link"),
      dir.pathOf("fifo"),
  };
  ASSERT_EQ(::chmod(paths[3].c_str(), 0444), 0);
  std::filesystem::create_symlink(paths[0], paths[6]);
  std::filesystem::create_symlink(dir.pathOf("nowhere"), paths[7]);
  ASSERT_EQ(::mkfifo(paths[8].c_str(), 0600), 0);

  PathLooks batch;
  if (!batch.available()) GTEST_SKIP() << "io_uring is refused here";
  ASSERT_TRUE(batch.start(paths));
  const std::span<const PathLook> looks = batch.finish();
  ASSERT_EQ(looks.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const FileFacts alone = queryFileFacts(paths[i]);
    const FileFacts batched = factsFromLook(paths[i], looks[i]);
    EXPECT_EQ(batched.attributes, alone.attributes);
    EXPECT_EQ(batched.regularFile, alone.regularFile);
    EXPECT_EQ(batched.size, alone.size);
    EXPECT_EQ(batched.modified, alone.modified);
    EXPECT_TRUE(batched.state.sameAs(alone.state));
    EXPECT_EQ(skipReason(batched), skipReason(alone));
  }
  // A failed look keeps its own error as a positive errno value and does not spoil the other
  // entries of the batch.
  EXPECT_EQ(looks[5].error, ENOENT);
}
#endif

#ifndef _WIN32
// Sets the local time zone for one test and restores it afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // Runs even when an assertion ended the test body early, so the zone does not leak into later
  // tests.
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Filled when the fixture is constructed, before the body can call useZone. The text is copied
  // because setenv may invalidate the pointer from getenv, and nullopt keeps an unset TZ apart
  // from an empty one.
  std::optional<std::string> saved_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// Sets the file's modification time to a UTC moment.
void setModified(const std::string& path, int year, int month, int day, int hour,
                 std::chrono::milliseconds fraction) {
  using namespace std::chrono;
  const sys_days date = std::chrono::year{year} / month / day;
  const auto moment = date + hours(hour) + fraction;
  const auto sinceEpoch = duration_cast<nanoseconds>(moment.time_since_epoch());
  struct timespec times[2];
  // Access and modification time get the same moment, split into whole seconds and leftover
  // nanoseconds: 12:00:00.9 leaves 900000000. With a fraction, the moment must not lie before
  // 1970, or the nanoseconds would be negative and the call would fail.
  times[0].tv_sec = times[1].tv_sec =
      static_cast<time_t>(duration_cast<seconds>(sinceEpoch).count());
  times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((sinceEpoch % seconds(1)).count());
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(ZoneTest, FractionOfASecondNeverRoundsUp) {
  // POSIX zone strings count westward, so "CST-8" is eight hours ahead of UTC. 12:00:00.9 UTC
  // becomes 20:0:0, where rounding would show 20:0:1.
  useZone("CST-8");
  TempDir dir;
  const std::string path = dir.writeFile("noon", "x");
  setModified(path, 2020, 6, 1, 12, std::chrono::milliseconds(900));
  EXPECT_EQ(formatModifiedTime(queryModifiedTime(path)), "2020-6-1 20:0:0");
}

TEST_F(ZoneTest, EachDateGetsTheOffsetInForceAtThatDate) {
  // Summer time runs from the last Sunday of March to the last Sunday of October. Noon UTC is
  // therefore 13:0:0 in January and 14:0:0 in July, and applying one offset to both dates would
  // fail one of the checks.
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  TempDir dir;
  const std::string winter = dir.writeFile("winter", "x");
  const std::string summer = dir.writeFile("summer", "x");
  setModified(winter, 2021, 1, 15, 12, std::chrono::milliseconds(0));
  setModified(summer, 2021, 7, 15, 12, std::chrono::milliseconds(0));
  EXPECT_EQ(formatModifiedTime(queryModifiedTime(winter)), "2021-1-15 13:0:0");
  EXPECT_EQ(formatModifiedTime(queryModifiedTime(summer)), "2021-7-15 14:0:0");
}
#endif

}  // namespace
}  // namespace tessvar
