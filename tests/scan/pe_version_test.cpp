/*
 * Checks that readPeFileVersion turns an image into its four-part file version, and anything it
 * cannot follow to the end into empty text. A test builds a good image with buildPeImage, may
 * corrupt it at the offsets the image carries, and hands the bytes to the parser through a read
 * function or a real file. Some tests look only at the answer. Others use a reader that records,
 * fails or misreports reads, to hold the parser to few and small reads whatever sizes the image
 * claims.
 */
#include "scan/pe_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/pe_test_image.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::buildPeImage;
using testing::kHighBit;
using testing::memoryReader;
using testing::PeImage;
using testing::PeImageOptions;
using testing::put16;
using testing::put32;
using testing::TempDir;

// The reader keeps a reference to the bytes. A temporary image passed in lives until the full
// expression ends, which covers the parse.
Text versionOf(const std::string& bytes) { return readPeFileVersion(memoryReader(bytes)); }

// Serves the bytes like a file, records every read and can fail one of them.
struct RecordingReader {
  // Held by reference, so the image must outlive the reader.
  const std::string& bytes;
  // Index of the read to fail, counted from 0 in the order the parser asks; empty lets them all
  // through.
  std::optional<std::size_t> failingRead;
  std::vector<std::pair<std::int64_t, std::size_t>> reads;

  // The returned function captures this object's address, so the object must stay in place while
  // the parser runs.
  ReadAtFunction function() {
    return
        [this](std::int64_t offset, void* buffer, std::size_t size) -> std::optional<std::size_t> {
          // Recorded before the failure check, so the current read's index is the list size minus
          // one and a failed read is listed too.
          reads.emplace_back(offset, size);
          if (failingRead && *failingRead == reads.size() - 1) return std::nullopt;
          return memoryReader(bytes)(offset, buffer, size);
        };
  }

  // Adds up the sizes requested, not those delivered, so a large request against a short file
  // still counts in full.
  std::size_t bytesAsked() const {
    std::size_t total = 0;
    for (const auto& read : reads) total += read.second;
    return total;
  }
};

TEST(PeVersionTest, GoodImagesGiveTheFileVersion) {
  struct Case {
    const char* what;
    PeImageOptions options;
    const char* version;
  };
  // The high half of each 32-bit word comes first: 0xFFFF0000 and 0x000A0007 read as 65535.0 and
  // 10.7. The 94 extra sections join .text and .rsrc to make 96, the most accepted here, since 97
  // is refused in the malformed cases.
  const Case cases[] = {
      {"PE32+", {}, "1.2.3.4"},
      {"PE32, largest and zero parts",
       {.pe32Plus = false, .fileVersionMs = 0xFFFF0000, .fileVersionLs = 0x000A0007},
       "65535.0.10.7"},
      {"all zero", {.fileVersionMs = 0, .fileVersionLs = 0}, "0.0.0.0"},
      {"headers right after the DOS header", {.ntOffset = 0x40}, "1.2.3.4"},
      {"other types before and after the version type", {.typeIds = {3, 14, 16, 24}}, "1.2.3.4"},
      {"named types come first and are skipped", {.typeIds = {16}, .namedTypeCount = 3}, "1.2.3.4"},
      {"version resource named by a string", {.namedVersionName = true}, "1.2.3.4"},
      {"resources in the last of 96 sections", {.extraSectionCount = 94}, "1.2.3.4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(versionOf(buildPeImage(c.options).bytes), c.version) << c.what;
  }
}

TEST(PeVersionTest, MalformedImagesGiveEmptyText) {
  struct Case {
    const char* what;
    // Gets the whole image, so a case can change one field or rebuild it with other options.
    std::function<void(PeImage&)> corrupt;
  };
  const Case cases[] = {
      {"empty data", [](PeImage& i) { i.bytes.clear(); }},
      {"MZ alone", [](PeImage& i) { i.bytes = "MZ"; }},
      {"a text file", [](PeImage& i) { i.bytes = std::string(4096, 'x'); }},
      {"no MZ", [](PeImage& i) { i.bytes[1] = 'X'; }},
      {"bad PE signature", [](PeImage& i) { i.bytes[i.ntOffset + 3] = 1; }},
      {"e_lfanew past the end", [](PeImage& i) { put32(i.bytes, 0x3C, 0x7FFFFFF0); }},
      {"e_lfanew at the largest value", [](PeImage& i) { put32(i.bytes, 0x3C, 0xFFFFFFFF); }},
      {"e_lfanew at the very end",
       [](PeImage& i) { put32(i.bytes, 0x3C, static_cast<std::uint32_t>(i.bytes.size() - 2)); }},
      {"ROM optional header", [](PeImage& i) { put16(i.bytes, i.optionalHeader, 0x107); }},
      {"optional header too short for the resource directory",
       [](PeImage& i) { put16(i.bytes, i.optionalHeaderSize, 96 + 16); }},
      {"only two data directories", [](PeImage& i) { put32(i.bytes, i.directoryCount, 2); }},
      {"no resource directory", [](PeImage& i) { put32(i.bytes, i.resourceDirectory, 0); }},
      {"resource directory in no section",
       [](PeImage& i) { put32(i.bytes, i.resourceDirectory, 0x9000); }},
      {"resource directory at a huge RVA",
       [](PeImage& i) { put32(i.bytes, i.resourceDirectory, 0xFFFFFFF8); }},
      {"no sections", [](PeImage& i) { put16(i.bytes, i.sectionCount, 0); }},
      {"97 sections, all readable",
       [](PeImage& i) { i = buildPeImage({.extraSectionCount = 95}); }},
      {"section table past the end",
       [](PeImage& i) { put16(i.bytes, i.optionalHeaderSize, 0xFFFF); }},
      {"resource section's file data past the end",
       [](PeImage& i) { put32(i.bytes, i.rsrcSectionHeader + 20, 0xFFFFFF00); }},
      {"resource section shorter in memory than its structures",
       [](PeImage& i) { put32(i.bytes, i.rsrcSectionHeader + 8, 0x10); }},
      {"resource section holds no file data",
       [](PeImage& i) { put32(i.bytes, i.rsrcSectionHeader + 16, 0); }},
      {"no version type",
       [](PeImage& i) {
         // The type list is fixed when the image is built, so leaving out 16 takes a rebuild.
         i = buildPeImage({.typeIds = {3, 14, 24}});
       }},
      {"version only as a named type",
       [](PeImage& i) { put32(i.bytes, i.versionTypeEntry, kHighBit | 16); }},
      {"root claims 65535 types past the section",
       [](PeImage& i) { put16(i.bytes, i.root + 14, 0xFFFF); }},
      {"version type not marked as a directory, though it leads to one",
       [](PeImage& i) {
         // The target is the correct offset, made relative to the section by subtracting rsrc.
         // Only the high bit that marks a directory is missing, so that alone must cause the
         // refusal.
         put32(i.bytes, i.versionTypeEntry + 4,
               static_cast<std::uint32_t>(i.nameDirectory - i.rsrc));
       }},
      {"name not marked as a directory, though it leads to one",
       [](PeImage& i) {
         put32(i.bytes, i.nameEntry + 4, static_cast<std::uint32_t>(i.languageDirectory - i.rsrc));
       }},
      {"version type leads back to the root",
       [](PeImage& i) { put32(i.bytes, i.versionTypeEntry + 4, kHighBit); }},
      {"name entry leads to its own directory",
       [](PeImage& i) {
         // The walk would find the same entry again at the language level, where its high bit
         // announces a directory although a data entry is due.
         put32(i.bytes, i.nameEntry + 4,
               kHighBit | static_cast<std::uint32_t>(i.nameDirectory - i.rsrc));
       }},
      {"language entry marked as a directory, though it leads to the data entry",
       [](PeImage& i) {
         // The offset is right, but a language entry must lead to data, so the set high bit has to
         // end the walk.
         put32(i.bytes, i.languageEntry + 4,
               kHighBit | static_cast<std::uint32_t>(i.dataEntry - i.rsrc));
       }},
      {"version type leads back to the root, whose first entry would complete the path",
       [](PeImage& i) {
         i = buildPeImage({.namedTypeCount = 1});
         put32(i.bytes, i.root + 16 + 4,
               kHighBit | static_cast<std::uint32_t>(i.languageDirectory - i.rsrc));
         put32(i.bytes, i.versionTypeEntry + 4, kHighBit);
       }},
      {"empty name directory", [](PeImage& i) { put16(i.bytes, i.nameDirectory + 14, 0); }},
      {"subdirectory offset past the section",
       [](PeImage& i) { put32(i.bytes, i.versionTypeEntry + 4, kHighBit | 0x7FFFFFF0); }},
      {"data entry offset past the section",
       [](PeImage& i) { put32(i.bytes, i.languageEntry + 4, 0x7FFFFFF0); }},
      {"version data in no section", [](PeImage& i) { put32(i.bytes, i.dataEntry, 0x8000); }},
      {"version data at a huge RVA", [](PeImage& i) { put32(i.bytes, i.dataEntry, 0xFFFFFFF0); }},
      {"version data larger than the section",
       [](PeImage& i) { put32(i.bytes, i.dataEntry + 4, 0xFFFFFFFF); }},
      {"version data too small for the fixed information",
       [](PeImage& i) { put32(i.bytes, i.dataEntry + 4, 60); }},
      {"empty version data", [](PeImage& i) { put32(i.bytes, i.dataEntry + 4, 0); }},
      {"bad fixed information signature",
       [](PeImage& i) { put32(i.bytes, i.fixedFileInfo, 0xFEEF04BC); }},
      {"block too short for the fixed information",
       [](PeImage& i) { put16(i.bytes, i.versionBlock, 80); }},
      {"block carries no value", [](PeImage& i) { put16(i.bytes, i.versionBlock + 2, 0); }},
      {"key without its terminating NUL",
       [](PeImage& i) { i.bytes.replace(i.versionBlock + 6, 86, 86, 'A'); }},
  };
  for (const Case& c : cases) {
    // A fresh image for each case keeps one corruption from carrying over to the next.
    PeImage image = buildPeImage();
    c.corrupt(image);
    EXPECT_EQ(versionOf(image.bytes), "") << c.what;
  }
}

TEST(PeVersionTest, EveryTruncationGivesEmptyTextUntilTheVersionBlockIsWhole) {
  for (const bool pe32Plus : {true, false}) {
    const PeImage image = buildPeImage({.pe32Plus = pe32Plus});
    // The version block is the last structure in the file and only padding follows it. In both
    // formats it spans bytes 1128 to 1220 of 1536, so a length of 1219 must give empty text and
    // 1220 the version.
    for (std::size_t length = 0; length <= image.bytes.size(); ++length) {
      const std::string prefix = image.bytes.substr(0, length);
      const char* expected = length >= image.versionBlockEnd ? "1.2.3.4" : "";
      ASSERT_EQ(versionOf(prefix), expected) << "pe32Plus " << pe32Plus << " length " << length;
    }
  }
}

TEST(PeVersionTest, AnyFailedReadGivesEmptyText) {
  const PeImage image = buildPeImage();
  // A first run without failures tells how many reads there are to fail.
  RecordingReader counting{image.bytes, std::nullopt, {}};
  ASSERT_EQ(readPeFileVersion(counting.function()), "1.2.3.4");
  // Keeps the loop below from passing with little tested, should the parser stop after the
  // headers.
  ASSERT_GT(counting.reads.size(), 3u);
  // Each read is needed: failing any one of them must not leave a half-read answer.
  for (std::size_t failing = 0; failing < counting.reads.size(); ++failing) {
    RecordingReader reader{image.bytes, failing, {}};
    EXPECT_EQ(readPeFileVersion(reader.function()), "") << "failing read " << failing;
  }
  // A default-made function has no reader behind it, so the parser must notice that before it
  // calls.
  EXPECT_EQ(readPeFileVersion(ReadAtFunction()), "");
}

TEST(PeVersionTest, ReaderClaimingMoreThanAskedGivesEmptyText) {
  // Claims one byte more than the buffer holds and writes nothing. Using that count as a length
  // would run past the buffer.
  const ReadAtFunction boastful = [](std::int64_t, void*, std::size_t size) {
    return std::optional<std::size_t>(size + 1);
  };
  EXPECT_EQ(readPeFileVersion(boastful), "");
}

TEST(PeVersionTest, NonImagesCostOneSmallRead) {
  // Covers a large file, one that ends right after the magic, an empty one, and one with a full
  // 64-byte header but no magic.
  const std::string cases[] = {std::string(1 << 20, 'x'), "MZ", "", std::string(64, '\0')};
  for (const std::string& bytes : cases) {
    RecordingReader reader{bytes, std::nullopt, {}};
    EXPECT_EQ(readPeFileVersion(reader.function()), "");
    // Must hold before reads[0] is used below, hence an assertion that stops the test.
    ASSERT_EQ(reader.reads.size(), 1u) << bytes.size();
    EXPECT_EQ(reader.reads[0].first, 0);
    // 64 bytes is the size of the DOS header, which is enough to turn all of these away.
    EXPECT_LE(reader.reads[0].second, 64u);
  }
}

TEST(PeVersionTest, HostileSizesKeepReadsBounded) {
  // A reader over a 2 GiB file whose bytes past the image are zero, with a resource section
  // claiming all of it, so only the parser's own limits stop it reading.
  struct Case {
    const char* what;
    std::function<void(PeImage&)> corrupt;
    const char* version;
  };
  const Case cases[] = {
      {"65535 type entries, none of them the version",
       [](PeImage& i) {
         // 65535 entries of 8 bytes are 524280 bytes, well over the total allowed below, so the
         // parser has to give up before reading the whole table. Type 17 replaces 16 so that no
         // early match ends the search.
         put16(i.bytes, i.root + 14, 0xFFFF);
         put32(i.bytes, i.versionTypeEntry, 17);
       },
       ""},
      {"version data claiming 4 GiB",
       [](PeImage& i) { put32(i.bytes, i.dataEntry + 4, 0xFFFFFFFF); }, "1.2.3.4"},
  };
  for (const Case& c : cases) {
    PeImage image = buildPeImage();
    // Both sizes are raised, so neither the section's extent in memory nor its extent in the file
    // stops a read early.
    put32(image.bytes, image.rsrcSectionHeader + 8, 0x7FFFFFFF);   // virtual size
    put32(image.bytes, image.rsrcSectionHeader + 16, 0x7FFFFFFF);  // raw size
    c.corrupt(image);
    std::size_t largest = 0;
    std::size_t total = 0;
    const ReadAtFunction zeroExtended = [&](std::int64_t offset, void* buffer,
                                            std::size_t size) -> std::optional<std::size_t> {
      // Measured on what is asked, before anything is copied, so an oversized request shows even
      // if its result goes unused.
      largest = std::max(largest, size);
      total += size;
      // Zeros go in first and the image's bytes over them, so a read crossing the image's end gets
      // real bytes followed by zeros.
      std::fill_n(static_cast<char*>(buffer), size, '\0');
      // std::string::copy throws when the start lies past the end, so reads wholly beyond the
      // image skip it and stay zero.
      if (static_cast<std::uint64_t>(offset) < image.bytes.size()) {
        image.bytes.copy(static_cast<char*>(buffer), size, static_cast<std::size_t>(offset));
      }
      // Reports a full read every time, so the parser never meets an end of file that would stop
      // it.
      return size;
    };
    EXPECT_EQ(readPeFileVersion(zeroExtended), c.version) << c.what;
    EXPECT_LE(largest, 64u * 1024) << c.what;
    EXPECT_LE(total, 128u * 1024) << c.what;
  }
}

TEST(PeVersionTest, ReadsOnlyHeadersAndResourceStructures) {
  // The code section is never needed: the parser must go from the headers straight to the
  // resource structures and read little on the way.
  const PeImage image = buildPeImage();
  RecordingReader reader{image.bytes, std::nullopt, {}};
  ASSERT_EQ(readPeFileVersion(reader.function()), "1.2.3.4");
  for (const auto& [offset, size] : reader.reads) {
    // The .text data lies between the headers and .rsrc, so these two offsets bound the range in
    // which no read may start.
    const bool inText = offset >= static_cast<std::int64_t>(image.text) &&
                        offset < static_cast<std::int64_t>(image.rsrc);
    EXPECT_FALSE(inText) << offset;
  }
  // The image is 1536 bytes, so this also fails a parser that simply loads the whole file.
  EXPECT_LT(reader.bytesAsked(), 1024u);
}

TEST(PeVersionTest, ReadsThroughAFile) {
  TempDir dir;
  // The words split into 7 and 0, then 0 and 65535, giving 7.0.0.65535.
  const PeImage image =
      buildPeImage({.pe32Plus = false, .fileVersionMs = 0x00070000, .fileVersionLs = 0x0000FFFF});
  struct Case {
    const char* what;
    std::string path;
    const char* version;
  };
  // The cut image lacks only the block's last byte. The text file starts with the right magic but
  // has just 17 bytes, too few for a DOS header.
  const Case cases[] = {
      {"whole image", dir.writeFile("good.dll", image.bytes), "7.0.0.65535"},
      {"image cut inside the version block",
       dir.writeFile("cut.dll", image.bytes.substr(0, image.versionBlockEnd - 1)), ""},
      {"text file", dir.writeFile("notes.txt", "MZ is not enough\n"), ""},
      {"missing file", dir.pathOf("missing.exe"), ""},
  };
  for (const Case& c : cases) {
    // The missing path goes through the same steps as the others, so a file that did not open must
    // also end in empty text.
    ReadOnlyFile file(c.path);
    EXPECT_EQ(readPeFileVersion(file), c.version) << c.what;
  }
}

}  // namespace
}  // namespace tessvar
