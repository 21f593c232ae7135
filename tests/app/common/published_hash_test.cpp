// A digest taken out of pasted text, and the answer the status bar gives for it.

#include "app/common/published_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_convert.h"
#include "reserving_memory_table.h"

namespace tessvar {
namespace {

// The digests of the empty message, as md5sum, sha1sum and sha256sum print them.
const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
// The three kinds differ in length, 32, 40 and 64 hex digits, which lets a bare digest be
// recognised without a label.
const std::string kSha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// The MD5 of "a".
const std::string kOtherMd5 = "0cc175b9c0f1b6a831c399e269772661";

// Digits pass through std::toupper unchanged, so only the letters a to f of a digest differ.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// `problem` is compared only when `kind` is empty; its default means nothing for a case that
// yields a digest.
struct PastedCase {
  const char* what;
  std::string text;
  std::optional<DigestKind> kind;  // nothing: a problem
  std::string hex;                 // the digest, lowercase
  PastedHashProblem problem = PastedHashProblem::Empty;
};

// Covers both outcomes: one digest with its kind, or the reason why none could be taken.
TEST(PastedHashTest, TakesTheDigestOutOfWhatPeoplePaste) {
  using P = PastedHashProblem;
  const auto md5 = DigestKind::md5;
  const auto sha1 = DigestKind::sha1;
  const auto sha256 = DigestKind::sha256;
  // A run of hex digits counts as a whole: 30 digits are too few, and two SHA-256 digests joined
  // into 128 are no digest rather than two. Repeating one digest in another case is still one,
  // while two different ones are refused. A label must agree with the length, yet "md5" inside the
  // file name list.md5 or the word md5sum is no label, or the SHA256 tag for that file would end
  // in a mismatch.
  const PastedCase cases[] = {
      {"bare", kMd5, md5, kMd5},
      {"upper case, blanks and CR LF", "  \t" + upper(kSha1) + "\r\n", sha1, kSha1},
      {"md5 label with colon", "MD5: " + kMd5, md5, kMd5},
      {"md5 label with spaced equals", "md5 = " + kMd5, md5, kMd5},
      {"bare sha1 label", "SHA1 " + kSha1, sha1, kSha1},
      {"hyphenated sha-1", "SHA-1:" + upper(kSha1), sha1, kSha1},
      {"sha256 label", "sha256: " + kSha256, sha256, kSha256},
      {"sha-256 label on its own line", "SHA-256\r\n" + kSha256 + "\r\n", sha256, kSha256},
      {"OpenSSL tag", "SHA2-256(ubuntu.iso)= " + kSha256, sha256, kSha256},
      {"BSD tag naming a .md5 file", "SHA256 (list.md5) = " + kSha256, sha256, kSha256},
      {"sum line", kSha256 + "  ubuntu-24.04.iso\n", sha256, kSha256},
      {"sum line with a binary mark", kSha1 + " *setup.exe", sha1, kSha1},
      {"Chinese label and full-width colon", "MD5值：" + kMd5 + "（请核对）", md5, kMd5},
      {"Chinese right before the digits", "校验值" + kMd5, md5, kMd5},
      // In GBK "乤" is 0x81 'a': its second byte must not join the digits after it.
      {"a double-byte letter whose second byte is a hex digit", "乤" + kMd5, md5, kMd5},
      {"a file name holding other hex", kMd5 + "  build 2024 cafe.zip", md5, kMd5},
      {"the same digest twice, in two cases", "MD5: " + kMd5 + "\n" + upper(kMd5) + "  a.bin", md5,
       kMd5},
      {"md5sum is a tool, not a label", "md5sum output: " + kMd5, md5, kMd5},
      {"nothing", "", std::nullopt, "", P::Empty},
      {"blanks only", " \r\n\t ", std::nullopt, "", P::Empty},
      {"words only", "no digest here", std::nullopt, "", P::NoDigest},
      {"too short", "d41d8cd98f00b204e9800998ecf842", std::nullopt, "", P::NoDigest},
      {"128 hex digits", kSha256 + kSha256, std::nullopt, "", P::NoDigest},
      {"inside a word", "x" + kMd5, std::nullopt, "", P::NoDigest},
      {"followed by an underscore", kMd5 + "_old", std::nullopt, "", P::NoDigest},
      {"with a 0x prefix", "0x" + kMd5, std::nullopt, "", P::NoDigest},
      {"a non-hex letter in it", kMd5.substr(0, 31) + "g", std::nullopt, "", P::NoDigest},
      {"two different digests", "MD5: " + kMd5 + "\nSHA1: " + kSha1, std::nullopt, "",
       P::SeveralDigests},
      {"two md5 lines", kMd5 + "  a\n" + kOtherMd5 + "  b\n", std::nullopt, "", P::SeveralDigests},
      {"an MD5 label on SHA-256 digits", "MD5: " + kSha256, std::nullopt, "", P::LabelMismatch},
      {"a SHA1 label on MD5 digits", "SHA1 = " + kMd5, std::nullopt, "", P::LabelMismatch},
  };
  for (const PastedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // In the system code page: on Windows the Chinese letters are double-byte characters.
    const PastedHash pasted = readPastedHash(utf8ToSystemText(c.text));
    if (c.kind) {
      // Stops the test here on failure, since the next lines dereference the optional.
      ASSERT_TRUE(pasted.digest.has_value());
      EXPECT_EQ(pasted.digest->kind(), *c.kind);
      // Comes back in lower case even when the pasted digits were upper case.
      EXPECT_EQ(pasted.digest->hex(), c.hex);
    } else {
      EXPECT_FALSE(pasted.digest.has_value());
      EXPECT_EQ(pasted.problem, c.problem);
    }
  }
}

// Three rows as a scan leaves them: digests shown in upper case, SHA256 not computed.
struct ListFixture {
  // Rows 0 and 2 share an MD5, row 1 has another, and only row 0 shows a SHA1, so a search can
  // meet one match, several or none.
  ListFixture() {
    addRow("a.txt", upper(kMd5), upper(kSha1));
    addRow("b.txt", upper(kOtherMd5), "");
    addRow("c.txt", upper(kMd5), "");
  }
  // Leaves the SHA256 column unwritten, which the status must tell apart from a SHA256 that was
  // computed and didn't match.
  void addRow(const std::string& name, const std::string& md5, const std::string& sha1) {
    const RowKey key = table.appendKeyedRow().key;
    table.setKeyedCellText(key, columnIndex(ResultColumn::Name), name);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Md5), md5);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Sha1), sha1);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Path), "/d/" + name);
  }
  // Follows a paste from text to status: read the digest, look for it in the table, word the
  // answer. Without a digest the search is skipped and empty matches are passed on, so the status
  // has to come from the problem held in `pasted`. The text goes in unconverted, which works
  // because the pasted strings used with it are plain ASCII.
  std::pair<std::vector<std::int32_t>, Text> answer(const std::string& pastedText) const {
    const PastedHash pasted = readPastedHash(pastedText);
    const HashMatches matches =
        pasted.digest ? findRowsWithDigest(table, *pasted.digest) : HashMatches{};
    return {matches.rows, pastedHashStatus(pasted, matches, table)};
  }
  testing::ReservingMemoryTable table;
};

// Checks the rows found and the wording together, since one status can name a single file while
// several rows match.
TEST(PastedHashTest, StatusNamesTheMatchingFileAndDigestOrSaysWhyNone) {
  struct Case {
    std::string pasted;
    std::vector<std::int32_t> rows;
    std::string status;
  };
  // The shared MD5 finds rows 0 and 2: the status names the first, a.txt, and gives the total of
  // 2, whereas a single match is named without a count. An MD5 found in no row is reported as
  // unmatched, but a SHA256 gets the advice to tick its option, because no row shows one.
  const Case cases[] = {
      {"SHA1: " + kSha1, {0}, "与 a.txt 的SHA1一致"},
      {kMd5, {0, 2}, "与 a.txt 等2个文件的MD5一致"},
      {upper(kOtherMd5), {1}, "与 b.txt 的MD5一致"},
      {"900150983cd24fb0d6963f7d28e17f72", {}, "列表中没有文件的MD5与之一致"},
      {kSha256, {}, "列表中的文件还没有SHA256，请勾选“SHA256获取”后再检测"},
      {"", {}, "校验值为空，请粘贴要对比的MD5、SHA1或SHA256摘要"},
      {"hello", {}, "没有找到MD5、SHA1或SHA256的摘要"},
      {kMd5 + " " + kOtherMd5, {}, "找到多个不同的摘要，请只粘贴一个"},
      {"MD5 " + kSha1, {}, "摘要的位数与所注明的算法不符"},
  };
  // One list serves all cases; answer() is const and leaves it unchanged.
  ListFixture fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    const auto [rows, status] = fixture.answer(c.pasted);
    EXPECT_EQ(rows, c.rows);
    // The expected text is UTF-8 in the source, while the status is in the system code page.
    EXPECT_EQ(status, utf8ToSystemText(c.status));
  }
  // A valid digest against a list without rows gets a message of its own, not the one for a digest
  // that matches nothing.
  testing::ReservingMemoryTable empty;
  const PastedHash pasted = readPastedHash(kMd5);
  // Dereferencing without a check relies on a bare MD5 giving a digest, as the first test's "bare"
  // case establishes.
  EXPECT_EQ(pastedHashStatus(pasted, findRowsWithDigest(empty, *pasted.digest), empty),
            utf8ToSystemText("列表中还没有文件"));
}

}  // namespace
}  // namespace tessvar
