// Random mutations of a good image, run with the ordinary tests so the sanitizer builds see
// every path the mutations reach. The generator starts from a fixed value: a failure repeats,
// and its case number tells which mutation to replay.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scan/pe_test_image.h"
#include "scan/pe_version.h"

namespace tessvar {
namespace {

using testing::buildPeImage;
using testing::isEmptyOrVersionText;
using testing::memoryReader;
using testing::PeImage;
using testing::put32;

constexpr int kMutationCount = 20000;
constexpr std::uint32_t kSeed = 0x7E55BA25;

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  // One to three mutations of `image`, each of a randomly chosen kind.
  std::string mutate(const PeImage& image) {
    std::string bytes = image.bytes;
    const int rounds = pick(1, 3);
    for (int round = 0; round < rounds; ++round) {
      switch (pick(0, 3)) {
        case 0:
          flipBytes(bytes);
          break;
        case 1:
          truncate(bytes);
          break;
        case 2:
          insertFfRun(bytes);
          break;
        default:
          setHugeValue(bytes, image);
          break;
      }
    }
    return bytes;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::size_t position(const std::string& bytes) {
    return static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()) - 1));
  }

  void flipBytes(std::string& bytes) {
    if (bytes.empty()) return;
    for (int count = pick(1, 8); count > 0; --count) {
      bytes[position(bytes)] ^= static_cast<char>(pick(1, 255));
    }
  }

  void truncate(std::string& bytes) {
    bytes.resize(static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()))));
  }

  void insertFfRun(std::string& bytes) {
    const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size())));
    bytes.insert(at, static_cast<std::size_t>(pick(1, 64)), static_cast<char>(0xFF));
  }

  // Mostly the offset and size fields the parser follows, sometimes any aligned word.
  void setHugeValue(std::string& bytes, const PeImage& image) {
    const std::array<std::size_t, 16> fields = {
        0x3C,
        image.ntOffset + 4 + 2,   // section count
        image.ntOffset + 4 + 16,  // optional header size
        image.directoryCount,
        image.resourceDirectory,
        image.resourceDirectory + 4,
        image.rsrcSectionHeader + 8,   // virtual size
        image.rsrcSectionHeader + 12,  // virtual address
        image.rsrcSectionHeader + 16,  // raw size
        image.rsrcSectionHeader + 20,  // raw offset
        image.root + 12,               // named and numbered entry counts
        image.versionTypeEntry + 4,
        image.nameEntry + 4,
        image.languageEntry + 4,
        image.dataEntry,
        image.dataEntry + 4,
    };
    const std::array<std::uint32_t, 6> values = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000,
                                                 0xFFFFFFF0, 0x00010000, 0x80000010};
    std::size_t at = fields[static_cast<std::size_t>(pick(0, static_cast<int>(fields.size()) - 1))];
    if (pick(0, 3) == 0) at = position(bytes) & ~std::size_t{3};
    if (at + 4 > bytes.size()) return;
    put32(bytes, at,
          values[static_cast<std::size_t>(pick(0, static_cast<int>(values.size()) - 1))]);
  }

  std::mt19937 random_;
};

TEST(PeVersionFuzzTest, MutatedImagesGiveEmptyTextOrAVersion) {
  const std::vector<PeImage> images = {buildPeImage(), buildPeImage({.pe32Plus = false})};
  Mutator mutator(kSeed);
  int versions = 0;
  for (int i = 0; i < kMutationCount; ++i) {
    const std::string bytes = mutator.mutate(images[static_cast<std::size_t>(i) % images.size()]);
    const Text text = readPeFileVersion(memoryReader(bytes));
    ASSERT_TRUE(isEmptyOrVersionText(text)) << "case " << i << ": " << text;
    if (!text.empty()) ++versions;
  }
  // Mutations that all stopped at the headers would leave the deeper paths untried.
  EXPECT_GT(versions, kMutationCount / 20);
}

}  // namespace
}  // namespace tessvar
