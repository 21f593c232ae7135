// A file replaced whole keeps what its owner gave it: mode, owner and group, the link that
// names it, the other names it has; and a replacement that fails leaves the old text.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/new_file.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

// Gives the stat record of what the path leads to, or with followLink false the record of the link
// itself. A failing call is reported without stopping the test and leaves the record zeroed, so
// later comparisons then run against zeros.
struct stat factsOf(const std::string& path, bool followLink = true) {
  struct stat facts {};
  EXPECT_EQ((followLink ? ::stat : ::lstat)(path.c_str(), &facts), 0) << path;
  return facts;
}

TEST(ReplaceFileWholeTest, TheReplacedFileKeepsItsModeAndOwner) {
  for (const mode_t mode : {0600, 0640, 0604, 0755}) {
    testing::TempDir dir;
    const std::string list = dir.writeFile("list.md5", "old\n");
    ASSERT_EQ(::chmod(list.c_str(), mode), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
      // Giving a file to another user takes root, so ownership is checked only then. The two ids
      // differ from root's own, so a replacement created afresh and not handed over would show up
      // as uid 0.
      ASSERT_EQ(::chown(list.c_str(), 4321, 8765), 0);
    }
    const ino_t oldInode = factsOf(list).st_ino;

    ASSERT_TRUE(replaceFileWhole(list, "new text\n").has_value());
    const struct stat facts = factsOf(list);
    EXPECT_EQ(testing::readWholeFile(list), "new text\n");
    // The mask drops the file type bits that st_mode also carries: a regular file of mode 0640
    // reads 0100640, and masked gives 0640.
    EXPECT_EQ(facts.st_mode & 07777, mode) << std::oct << mode;
    if (root) {
      EXPECT_EQ(facts.st_uid, 4321u);
      EXPECT_EQ(facts.st_gid, 8765u);
    }
    EXPECT_NE(facts.st_ino, oldInode) << "an unshared file is replaced by a rename";
    EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"list.md5"});
  }
}

TEST(ReplaceFileWholeTest, ALinkStaysALinkAndItsTargetTakesTheText) {
  struct Case {
    const char* what;
    std::string linkText;  // where list.md5 points; "@" stands for the folder
  };
  // A relative link is resolved from the folder holding it, not from the working directory. In the
  // last case list.md5 leads to sums/hop.md5, whose text "real.md5" must in turn be resolved
  // inside sums.
  const Case cases[] = {
      {"relative link", "sums/real.md5"},
      {"absolute link", "@/sums/real.md5"},
      {"link to a link", "sums/hop.md5"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sums");
    const std::string real = dir.writeFile("sums/real.md5", "old\n");
    ::chmod(real.c_str(), 0600);
    ::symlink("real.md5", dir.pathOf("sums/hop.md5").c_str());
    std::string linkText = c.linkText;
    // Only the "@" is cut off, so the slash after it joins the folder to the rest:
    // "@/sums/real.md5" becomes the folder's path plus "/sums/real.md5".
    if (linkText.starts_with('@')) linkText = dir.path().string() + linkText.substr(1);
    const std::string list = dir.pathOf("list.md5");
    ASSERT_EQ(::symlink(linkText.c_str(), list.c_str()), 0);

    ASSERT_TRUE(replaceFileWhole(list, "new text\n").has_value()) << c.what;
    EXPECT_TRUE(S_ISLNK(factsOf(list, false).st_mode)) << c.what;
    EXPECT_EQ(testing::readWholeFile(real), "new text\n") << c.what;
    EXPECT_EQ(factsOf(real).st_mode & 07777, 0600u) << c.what;
    EXPECT_EQ(testing::namesIn(dir.path() / "sums"),
              (std::vector<std::string>{"hop.md5", "real.md5"}))
        << c.what;
  }
}

TEST(ReplaceFileWholeTest, ADanglingLinkGetsItsTargetAndALoopIsRefused) {
  testing::TempDir dir;
  const std::string dangling = dir.pathOf("dangling.md5");
  ASSERT_EQ(::symlink("made.md5", dangling.c_str()), 0);
  ASSERT_TRUE(replaceFileWhole(dangling, "text\n").has_value());
  EXPECT_TRUE(S_ISLNK(factsOf(dangling, false).st_mode));
  EXPECT_EQ(testing::readWholeFile(dir.pathOf("made.md5")), "text\n");

  const std::string loop = dir.pathOf("loop.md5");
  // The link names itself, so following it never reaches a file and must end in ELOOP.
  ASSERT_EQ(::symlink("loop.md5", loop.c_str()), 0);
  const Expected<void> written = replaceFileWhole(loop, "text\n");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().code, ELOOP);
  EXPECT_TRUE(S_ISLNK(factsOf(loop, false).st_mode));
}

TEST(ReplaceFileWholeTest, AHardLinkedFileKeepsItsNames) {
  testing::TempDir dir;
  const std::string list = dir.writeFile("list.md5", "a longer old text than the new one\n");
  const std::string other = dir.pathOf("other name.md5");
  ASSERT_EQ(::link(list.c_str(), other.c_str()), 0);
  ::chmod(list.c_str(), 0600);
  const ino_t inode = factsOf(list).st_ino;

  // The first text, 6 bytes, is shorter than the 35 old ones, so an overwrite that did not cut the
  // file would leave an old tail. The second, 200001 bytes, makes the same file grow.
  for (const std::string& text : {std::string("short\n"), std::string(200000, 'x') + "\n"}) {
    ASSERT_TRUE(replaceFileWhole(other, text).has_value());
    EXPECT_EQ(testing::readWholeFile(list), text);
    EXPECT_EQ(testing::readWholeFile(other), text);
    const struct stat facts = factsOf(list);
    // A rename would put a new inode under one name and leave the other with the old text, so here
    // the inode must stay and the link count remain 2.
    EXPECT_EQ(facts.st_ino, inode);
    EXPECT_EQ(facts.st_nlink, 2u);
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
  }
  EXPECT_EQ(testing::namesIn(dir.path()), (std::vector<std::string>{"list.md5", "other name.md5"}));
}

// A file-size limit makes the write fail part way, as a full disk would.
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
  // error the code under test can return.
  explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without privileges.
    const struct rlimit lowered { bytes, old_.rlim_max };
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  struct rlimit old_ {};
  void (*oldSignal_)(int);
};

TEST(ReplaceFileWholeTest, AFailedReplacementLeavesTheOldTextWhole) {
  const std::string oldText = "old text of the list\n";
  const std::string newText(64 * 1024, 'n');
  for (const bool hardLinked : {false, true}) {
    testing::TempDir dir;
    const std::string list = dir.writeFile("list.md5", oldText);
    if (hardLinked) ::link(list.c_str(), dir.pathOf("second.md5").c_str());
    Expected<void> written;
    {
      // The limit covers the whole process, so the block ends it before any result is checked. The
      // new text, 65536 bytes, is sixteen times what it allows.
      const FileSizeLimit limit(4096);
      written = replaceFileWhole(list, newText);
    }
    EXPECT_FALSE(written.has_value()) << "hard-linked: " << hardLinked;
    EXPECT_EQ(testing::readWholeFile(list), oldText) << "hard-linked: " << hardLinked;
    EXPECT_EQ(testing::namesIn(dir.path()).size(), hardLinked ? 2u : 1u)
        << "no part is left beside the list";
  }
}

}  // namespace
}  // namespace tessvar
