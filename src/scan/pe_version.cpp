#include "scan/pe_version.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tessvar {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Layout of the image headers (little-endian throughout).
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kDosLfanewAt = 0x3C;
constexpr std::size_t kPeSignatureSize = 4;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kCoffSectionCountAt = 2;
constexpr std::size_t kCoffOptionalHeaderSizeAt = 16;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kPe32DirectoryCountAt = 92;
constexpr std::size_t kPe32PlusDirectoryCountAt = 108;
constexpr std::size_t kDataDirectorySize = 8;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
// The optional header up to and including the resource data directory of a PE32+ image, the
// longer of the two kinds.
constexpr std::size_t kOptionalHeaderNeededMax =
    kPe32PlusDirectoryCountAt + 4 + (kResourceDirectoryIndex + 1) * kDataDirectorySize;
constexpr std::size_t kNtHeadersReadSize =
    kPeSignatureSize + kCoffHeaderSize + kOptionalHeaderNeededMax;

constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kMaxSections = 96;

// Layout of the resource tree.
constexpr std::size_t kResourceDirectoryHeaderSize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kResourceHighBit = 0x80000000u;
constexpr std::uint32_t kResourceTypeVersion = 16;
// Real type directories hold a few dozen entries; a longer scan only serves a hostile file.
constexpr std::size_t kMaxTypeEntriesScanned = 4096;
constexpr std::size_t kTypeEntriesPerRead = 64;

// Layout of the version block: wLength, wValueLength, wType, the key, padding, the value.
constexpr std::size_t kVersionKeyAt = 6;
constexpr std::size_t kFixedFileInfoSize = 52;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedFileVersionMsAt = 8;
constexpr std::size_t kFixedFileVersionLsAt = 12;
// Real version blocks are a few KiB; the size field of a hostile file may say anything.
constexpr std::size_t kMaxVersionBlockSize = 64 * 1024;

std::uint16_t le16(Bytes bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t le32(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Wraps the caller's reader so every read is checked: an offset past what a file offset can
// hold, a read error and a reader claiming more than was asked all count as failures.
class CheckedReader {
 public:
  explicit CheckedReader(const ReadAtFunction& readAt) : readAt_(readAt) {}

  // The count read at `offset` (possibly short at the end of the data), or nothing.
  std::optional<std::size_t> readSome(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    constexpr auto kMaxOffset =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (offset > kMaxOffset || buffer.size() > kMaxOffset - offset) return std::nullopt;
    const std::optional<std::size_t> got =
        readAt_(static_cast<std::int64_t>(offset), buffer.data(), buffer.size());
    if (!got || *got > buffer.size()) return std::nullopt;
    return got;
  }

  // True when all of `buffer` was filled from `offset`.
  bool readExactly(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    const std::optional<std::size_t> got = readSome(offset, buffer);
    return got && *got == buffer.size();
  }

 private:
  const ReadAtFunction& readAt_;
};

struct Section {
  std::uint64_t virtualAddress = 0;
  std::uint64_t virtualSize = 0;
  std::uint64_t rawSize = 0;
  std::uint64_t rawOffset = 0;
};

// What the headers say about where the resources live.
struct ImageLayout {
  std::uint32_t resourceRva = 0;
  std::vector<Section> sections;
};

// The file offset of `size` bytes at `rva`, when they lie wholly in one section's file data.
// Bytes a section only has in memory (past its raw data) are not in the file, so they fail.
std::optional<std::uint64_t> fileOffsetOf(const ImageLayout& image, std::uint64_t rva,
                                          std::uint64_t size) {
  for (const Section& section : image.sections) {
    const std::uint64_t extent = section.virtualSize != 0 ? section.virtualSize : section.rawSize;
    if (rva < section.virtualAddress || rva - section.virtualAddress >= extent) continue;
    const std::uint64_t delta = rva - section.virtualAddress;
    if (delta > section.rawSize || size > section.rawSize - delta) return std::nullopt;
    return section.rawOffset + delta;
  }
  return std::nullopt;
}

// Reads all of `buffer` from the image at `rva`.
bool readAtRva(const CheckedReader& reader, const ImageLayout& image, std::uint64_t rva,
               std::span<std::uint8_t> buffer) {
  const std::optional<std::uint64_t> offset = fileOffsetOf(image, rva, buffer.size());
  return offset && reader.readExactly(*offset, buffer);
}

// The offset of the PE signature from the DOS header; this first read is kept small because
// it runs for every scanned file and most of them are not images.
std::optional<std::uint32_t> readNtHeadersOffset(const CheckedReader& reader) {
  std::array<std::uint8_t, kDosHeaderSize> dos{};
  if (!reader.readExactly(0, dos)) return std::nullopt;
  if (dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  return le32(dos, kDosLfanewAt);
}

// The resource directory's RVA from the optional header, and where the section table starts.
struct NtHeaders {
  std::uint32_t resourceRva = 0;
  std::uint16_t sectionCount = 0;
  std::uint64_t sectionTableOffset = 0;
};

std::optional<NtHeaders> readNtHeaders(const CheckedReader& reader, std::uint32_t ntOffset) {
  // One read covers the signature, the COFF header and the optional header up to the resource
  // directory of either kind; a shorter optional header is still fine if it holds that much.
  std::array<std::uint8_t, kNtHeadersReadSize> bytes{};
  const std::optional<std::size_t> got = reader.readSome(ntOffset, bytes);
  constexpr std::size_t kOptionalAt = kPeSignatureSize + kCoffHeaderSize;
  if (!got || *got < kOptionalAt + 2) return std::nullopt;
  if (bytes[0] != 'P' || bytes[1] != 'E' || bytes[2] != 0 || bytes[3] != 0) return std::nullopt;

  const Bytes coff = Bytes(bytes).subspan(kPeSignatureSize, kCoffHeaderSize);
  const std::uint16_t optionalSize = le16(coff, kCoffOptionalHeaderSizeAt);
  const std::uint16_t magic = le16(bytes, kOptionalAt);
  std::size_t countAt = 0;
  if (magic == kPe32Magic) {
    countAt = kPe32DirectoryCountAt;
  } else if (magic == kPe32PlusMagic) {
    countAt = kPe32PlusDirectoryCountAt;
  } else {
    return std::nullopt;
  }
  const std::size_t resourceEntryAt = countAt + 4 + kResourceDirectoryIndex * kDataDirectorySize;
  const std::size_t needed = resourceEntryAt + kDataDirectorySize;
  if (optionalSize < needed || *got < kOptionalAt + needed) return std::nullopt;

  const Bytes optional = Bytes(bytes).subspan(kOptionalAt, needed);
  if (le32(optional, countAt) <= kResourceDirectoryIndex) return std::nullopt;
  NtHeaders headers;
  headers.resourceRva = le32(optional, resourceEntryAt);
  // The size is not checked: the walk below bounds every read by the section instead.
  if (headers.resourceRva == 0) return std::nullopt;
  headers.sectionCount = le16(coff, kCoffSectionCountAt);
  headers.sectionTableOffset = std::uint64_t{ntOffset} + kOptionalAt + optionalSize;
  return headers;
}

std::optional<std::vector<Section>> readSectionTable(const CheckedReader& reader,
                                                     const NtHeaders& headers) {
  if (headers.sectionCount == 0 || headers.sectionCount > kMaxSections) return std::nullopt;
  std::array<std::uint8_t, kMaxSections * kSectionHeaderSize> table{};
  const auto used = std::span<std::uint8_t>(table).first(headers.sectionCount * kSectionHeaderSize);
  if (!reader.readExactly(headers.sectionTableOffset, used)) return std::nullopt;
  std::vector<Section> sections(headers.sectionCount);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Bytes header = Bytes(used).subspan(i * kSectionHeaderSize, kSectionHeaderSize);
    sections[i].virtualSize = le32(header, 8);
    sections[i].virtualAddress = le32(header, 12);
    sections[i].rawSize = le32(header, 16);
    sections[i].rawOffset = le32(header, 20);
  }
  return sections;
}

std::optional<ImageLayout> readImageLayout(const CheckedReader& reader) {
  const std::optional<std::uint32_t> ntOffset = readNtHeadersOffset(reader);
  if (!ntOffset) return std::nullopt;
  const std::optional<NtHeaders> headers = readNtHeaders(reader, *ntOffset);
  if (!headers) return std::nullopt;
  std::optional<std::vector<Section>> sections = readSectionTable(reader, *headers);
  if (!sections) return std::nullopt;
  return ImageLayout{headers->resourceRva, std::move(*sections)};
}

struct ResourceEntry {
  std::uint32_t name = 0;
  std::uint32_t target = 0;

  bool isSubdirectory() const { return (target & kResourceHighBit) != 0; }
  std::uint32_t targetOffset() const { return target & ~kResourceHighBit; }
};

// Walks the resource tree. Offsets inside it are relative to its root; each directory visited
// is remembered so an entry pointing back into the path taken is refused rather than followed.
class ResourceTree {
 public:
  ResourceTree(const CheckedReader& reader, const ImageLayout& image)
      : reader_(reader), image_(image) {}

  // The resource data entry's (RVA, size) of the first version resource, or nothing.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> findVersionData() {
    const std::optional<ResourceEntry> type = findTypeEntry(0, kResourceTypeVersion);
    if (!type || !type->isSubdirectory()) return std::nullopt;
    const std::optional<ResourceEntry> name = firstEntry(type->targetOffset());
    if (!name || !name->isSubdirectory()) return std::nullopt;
    const std::optional<ResourceEntry> language = firstEntry(name->targetOffset());
    if (!language || language->isSubdirectory()) return std::nullopt;
    return readDataEntry(language->targetOffset());
  }

 private:
  struct DirectoryHeader {
    std::size_t namedCount = 0;
    std::size_t idCount = 0;
  };

  bool readInTree(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    return readAtRva(reader_, image_, std::uint64_t{image_.resourceRva} + offset, buffer);
  }

  // The header of the directory at `offset`, provided it was not visited on this walk yet.
  std::optional<DirectoryHeader> enterDirectory(std::uint32_t offset) {
    if (std::find(visited_.begin(), visited_.begin() + visitedCount_, offset) !=
        visited_.begin() + visitedCount_) {
      return std::nullopt;
    }
    if (visitedCount_ == visited_.size()) return std::nullopt;
    visited_[visitedCount_++] = offset;
    std::array<std::uint8_t, kResourceDirectoryHeaderSize> bytes{};
    if (!readInTree(offset, bytes)) return std::nullopt;
    return DirectoryHeader{le16(bytes, 12), le16(bytes, 14)};
  }

  // The entry with numeric identifier `id` in the directory at `offset`; named entries come
  // first and are skipped. Read in small batches so a huge claimed count costs little.
  std::optional<ResourceEntry> findTypeEntry(std::uint32_t offset, std::uint32_t id) {
    const std::optional<DirectoryHeader> header = enterDirectory(offset);
    if (!header) return std::nullopt;
    const std::size_t idCount = std::min(header->idCount, kMaxTypeEntriesScanned);
    const std::uint64_t idsAt = std::uint64_t{offset} + kResourceDirectoryHeaderSize +
                                header->namedCount * kResourceEntrySize;
    std::array<std::uint8_t, kTypeEntriesPerRead * kResourceEntrySize> batch{};
    for (std::size_t first = 0; first < idCount; first += kTypeEntriesPerRead) {
      const std::size_t count = std::min(kTypeEntriesPerRead, idCount - first);
      const auto bytes = std::span<std::uint8_t>(batch).first(count * kResourceEntrySize);
      if (!readInTree(idsAt + first * kResourceEntrySize, bytes)) return std::nullopt;
      for (std::size_t i = 0; i < count; ++i) {
        const ResourceEntry entry = entryAt(bytes, i);
        if (entry.name == id) return entry;
      }
    }
    return std::nullopt;
  }

  // The first entry, named or numbered, of the directory at `offset`.
  std::optional<ResourceEntry> firstEntry(std::uint32_t offset) {
    const std::optional<DirectoryHeader> header = enterDirectory(offset);
    if (!header || header->namedCount + header->idCount == 0) return std::nullopt;
    std::array<std::uint8_t, kResourceEntrySize> bytes{};
    if (!readInTree(std::uint64_t{offset} + kResourceDirectoryHeaderSize, bytes)) {
      return std::nullopt;
    }
    return entryAt(bytes, 0);
  }

  std::optional<std::pair<std::uint32_t, std::uint32_t>> readDataEntry(std::uint32_t offset) {
    std::array<std::uint8_t, kResourceDataEntrySize> bytes{};
    if (!readInTree(offset, bytes)) return std::nullopt;
    return std::pair{le32(bytes, 0), le32(bytes, 4)};
  }

  static ResourceEntry entryAt(Bytes entries, std::size_t index) {
    const std::size_t at = index * kResourceEntrySize;
    return ResourceEntry{le32(entries, at), le32(entries, at + 4)};
  }

  const CheckedReader& reader_;
  const ImageLayout& image_;
  // The root, the type directory and the name directory: the walk never goes deeper.
  std::array<std::uint32_t, 3> visited_{};
  std::size_t visitedCount_ = 0;
};

// Where the value starts: after the NUL-terminated UTF-16 key, padded to 32 bits.
std::optional<std::size_t> versionValueOffset(Bytes block) {
  for (std::size_t at = kVersionKeyAt; at + 2 <= block.size(); at += 2) {
    if (le16(block, at) == 0) return (at + 2 + 3) & ~std::size_t{3};
  }
  return std::nullopt;
}

Text versionTextFrom(std::uint32_t versionMs, std::uint32_t versionLs) {
  return std::to_string(versionMs >> 16) + '.' + std::to_string(versionMs & 0xFFFF) + '.' +
         std::to_string(versionLs >> 16) + '.' + std::to_string(versionLs & 0xFFFF);
}

// The version text from the fixed file information at the head of a version block.
Text versionTextFromBlock(Bytes data) {
  if (data.size() < kVersionKeyAt) return Text();
  // The block's own length bounds the key and the value, as does the resource holding it.
  const std::size_t blockLength = std::min<std::size_t>(le16(data, 0), data.size());
  const std::uint16_t valueLength = le16(data, 2);
  const Bytes block = data.first(blockLength);
  const std::optional<std::size_t> valueAt = versionValueOffset(block);
  if (!valueAt || valueLength < kFixedFileInfoSize || *valueAt > block.size() ||
      block.size() - *valueAt < kFixedFileInfoSize) {
    return Text();
  }
  const Bytes fixed = block.subspan(*valueAt, kFixedFileInfoSize);
  if (le32(fixed, 0) != kFixedFileInfoSignature) return Text();
  return versionTextFrom(le32(fixed, kFixedFileVersionMsAt), le32(fixed, kFixedFileVersionLsAt));
}

}  // namespace

Text readPeFileVersion(const ReadAtFunction& readAt) {
  if (!readAt) return Text();
  const CheckedReader reader(readAt);
  const std::optional<ImageLayout> image = readImageLayout(reader);
  if (!image) return Text();
  ResourceTree tree(reader, *image);
  const auto versionData = tree.findVersionData();
  if (!versionData) return Text();
  const std::size_t size = std::min<std::size_t>(versionData->second, kMaxVersionBlockSize);
  std::vector<std::uint8_t> block(size);
  if (!readAtRva(reader, *image, versionData->first, block)) return Text();
  return versionTextFromBlock(block);
}

Text readPeFileVersion(ReadOnlyFile& file) {
  return readPeFileVersion([&file](std::int64_t offset, void* buffer, std::size_t size) {
    return file.readAt(offset, buffer, size);
  });
}

}  // namespace tessvar
