#pragma once
// Small PE images built byte by byte for the version reader's tests: a .text and a .rsrc
// section, a resource tree type -> name -> language -> data, and one version block. The field
// offsets are kept so a test can corrupt exactly the field it is about.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/pe_version.h"

namespace tessvar::testing {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint32_t get32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

struct PeImageOptions {
  bool pe32Plus = true;
  std::uint32_t ntOffset = 0x80;
  std::uint32_t fileVersionMs = 0x00010002;
  std::uint32_t fileVersionLs = 0x00030004;
  // Numeric type entries of the root directory; 16 is the version type.
  std::vector<std::uint32_t> typeIds = {16};
  // Named type entries placed before the numeric ones, as the format orders them.
  std::uint16_t namedTypeCount = 0;
  // The version resource's name entry is a string rather than the usual identifier 1.
  bool namedVersionName = false;
  // Sections besides .text and .rsrc.
  std::size_t extraSectionCount = 0;
};

struct PeImage {
  std::string bytes;
  // File offsets of fields and structures the tests corrupt.
  std::size_t ntOffset = 0;
  std::size_t sectionCount = 0;
  std::size_t optionalHeaderSize = 0;
  std::size_t optionalHeader = 0;
  std::size_t directoryCount = 0;
  std::size_t resourceDirectory = 0;  // the data directory entry: RVA, size
  std::size_t sectionTable = 0;
  std::size_t rsrcSectionHeader = 0;
  std::size_t text = 0;  // start of the .text section's data
  std::size_t rsrc = 0;  // start of the .rsrc section's data
  std::uint32_t rsrcRva = 0;
  std::size_t root = 0;
  std::size_t versionTypeEntry = 0;
  std::size_t nameDirectory = 0;
  std::size_t nameEntry = 0;
  std::size_t languageDirectory = 0;
  std::size_t languageEntry = 0;
  std::size_t dataEntry = 0;
  std::size_t versionBlock = 0;
  std::size_t versionBlockEnd = 0;
  std::size_t fixedFileInfo = 0;
};

inline constexpr std::uint32_t kHighBit = 0x80000000u;
inline constexpr std::size_t kVersionBlockSize = 92;
inline constexpr std::uint32_t kTextRva = 0x1000;
inline constexpr std::uint32_t kRsrcRva = 0x2000;
inline constexpr std::size_t kFileAlignment = 0x200;

namespace detail {

inline std::size_t alignUp(std::size_t value, std::size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Appends `size` zero bytes and gives where they start.
inline std::size_t grow(std::string& bytes, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + size, '\0');
  return at;
}

inline void putUtf16(std::string& bytes, std::size_t at, std::string_view ascii) {
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    put16(bytes, at + 2 * i, static_cast<std::uint8_t>(ascii[i]));
  }
}

// Offsets below are relative to the start of .rsrc.
struct ResourceLayout {
  std::string bytes;
  std::size_t versionTypeEntry = 0;
  std::size_t nameDirectory = 0;
  std::size_t nameEntry = 0;
  std::size_t languageDirectory = 0;
  std::size_t languageEntry = 0;
  std::size_t dataEntry = 0;
  std::size_t versionBlock = 0;
};

inline std::size_t putDirectory(std::string& bytes, std::uint16_t named, std::uint16_t ids) {
  const std::size_t at = grow(bytes, 16 + 8 * (named + ids));
  put16(bytes, at + 12, named);
  put16(bytes, at + 14, ids);
  return at;
}

inline void putEntry(std::string& bytes, std::size_t directory, std::size_t index,
                     std::uint32_t name, std::uint32_t target) {
  put32(bytes, directory + 16 + 8 * index, name);
  put32(bytes, directory + 16 + 8 * index + 4, target);
}

inline std::size_t putVersionBlock(std::string& bytes, const PeImageOptions& options) {
  const std::size_t at = grow(bytes, kVersionBlockSize);
  put16(bytes, at, kVersionBlockSize);  // wLength
  put16(bytes, at + 2, 52);             // wValueLength
  put16(bytes, at + 4, 0);              // wType: binary
  putUtf16(bytes, at + 6, "VS_VERSION_INFO");
  const std::size_t fixed = at + 40;  // 6 + 32 bytes of key, padded to 32 bits
  put32(bytes, fixed, 0xFEEF04BDu);
  put32(bytes, fixed + 4, 0x00010000);  // structure version
  put32(bytes, fixed + 8, options.fileVersionMs);
  put32(bytes, fixed + 12, options.fileVersionLs);
  // A product version unlike the file version, so reading the wrong field shows.
  put32(bytes, fixed + 16, 0x00090009);
  put32(bytes, fixed + 20, 0x00090009);
  put32(bytes, fixed + 24, 0x3F);     // flags mask
  put32(bytes, fixed + 32, 0x40004);  // NT, 32-bit Windows
  put32(bytes, fixed + 36, 1);        // application
  return at;
}

inline ResourceLayout buildResources(const PeImageOptions& options) {
  ResourceLayout layout;
  std::string& r = layout.bytes;
  const auto typeCount = static_cast<std::uint16_t>(options.typeIds.size());
  const std::size_t root = putDirectory(r, options.namedTypeCount, typeCount);
  layout.nameDirectory =
      putDirectory(r, options.namedVersionName ? 1 : 0, options.namedVersionName ? 0 : 1);
  layout.languageDirectory = putDirectory(r, 0, 1);
  layout.dataEntry = grow(r, 16);
  const std::size_t name = grow(r, 2 + 2 * 6);
  put16(r, name, 6);
  putUtf16(r, name + 2, "CUSTOM");
  grow(r, (4 - r.size() % 4) % 4);  // the block starts on a 32-bit boundary
  layout.versionBlock = putVersionBlock(r, options);

  // Every type points at the one name directory; only the version type is followed.
  const auto nameDirectoryTarget = kHighBit | static_cast<std::uint32_t>(layout.nameDirectory);
  for (std::uint16_t i = 0; i < options.namedTypeCount; ++i) {
    putEntry(r, root, i, kHighBit | static_cast<std::uint32_t>(name), nameDirectoryTarget);
  }
  for (std::size_t i = 0; i < options.typeIds.size(); ++i) {
    const std::size_t index = options.namedTypeCount + i;
    putEntry(r, root, index, options.typeIds[i], nameDirectoryTarget);
    if (options.typeIds[i] == 16) layout.versionTypeEntry = root + 16 + 8 * index;
  }
  putEntry(r, layout.nameDirectory, 0,
           options.namedVersionName ? kHighBit | static_cast<std::uint32_t>(name) : 1,
           kHighBit | static_cast<std::uint32_t>(layout.languageDirectory));
  layout.nameEntry = layout.nameDirectory + 16;
  putEntry(r, layout.languageDirectory, 0, 0x409, static_cast<std::uint32_t>(layout.dataEntry));
  layout.languageEntry = layout.languageDirectory + 16;
  put32(r, layout.dataEntry, kRsrcRva + static_cast<std::uint32_t>(layout.versionBlock));
  put32(r, layout.dataEntry + 4, kVersionBlockSize);
  return layout;
}

inline void putSectionHeader(std::string& bytes, std::size_t at, std::string_view name,
                             std::uint32_t rva, std::size_t virtualSize, std::size_t fileOffset,
                             std::size_t rawSize, std::uint32_t characteristics) {
  bytes.replace(at, name.size(), name);
  put32(bytes, at + 8, static_cast<std::uint32_t>(virtualSize));
  put32(bytes, at + 12, rva);
  put32(bytes, at + 16, static_cast<std::uint32_t>(rawSize));
  put32(bytes, at + 20, static_cast<std::uint32_t>(fileOffset));
  put32(bytes, at + 36, characteristics);
}

}  // namespace detail

// A complete image: the headers, then .text, then .rsrc, each on a file alignment boundary.
// Extra sections (no file data, above .rsrc in memory) sit between the two in the table, so
// finding .rsrc needs the whole table.
inline PeImage buildPeImage(const PeImageOptions& options = {}) {
  const detail::ResourceLayout resources = detail::buildResources(options);
  const std::size_t optionalSize = options.pe32Plus ? 240 : 224;
  const std::size_t sectionCount = 2 + options.extraSectionCount;
  const std::size_t nt = options.ntOffset;
  const std::size_t opt = nt + 4 + 20;
  const std::size_t sectionTable = opt + optionalSize;
  const std::size_t headersSize = detail::alignUp(sectionTable + 40 * sectionCount, kFileAlignment);
  const std::size_t rsrcRawSize = detail::alignUp(resources.bytes.size(), kFileAlignment);

  PeImage image;
  std::string& b = image.bytes;
  image.text = headersSize;
  image.rsrc = image.text + kFileAlignment;
  b.assign(image.rsrc + rsrcRawSize, '\0');

  b[0] = 'M';
  b[1] = 'Z';
  image.ntOffset = nt;
  put32(b, 0x3C, options.ntOffset);

  b.replace(nt, 4, std::string_view("PE\0\0", 4));
  const std::size_t coff = nt + 4;
  put16(b, coff, options.pe32Plus ? 0x8664 : 0x14C);  // machine
  image.sectionCount = coff + 2;
  put16(b, image.sectionCount, static_cast<std::uint16_t>(sectionCount));
  image.optionalHeaderSize = coff + 16;
  put16(b, image.optionalHeaderSize, static_cast<std::uint16_t>(optionalSize));
  put16(b, coff + 18, options.pe32Plus ? 0x22 : 0x102);  // executable image

  image.optionalHeader = opt;
  put16(b, opt, options.pe32Plus ? 0x20B : 0x10B);
  put32(b, opt + 16, kTextRva);  // entry point
  put32(b, opt + 32, 0x1000);    // section alignment
  put32(b, opt + 36, kFileAlignment);
  put32(b, opt + 56, kRsrcRva + 0x1000 * static_cast<std::uint32_t>(sectionCount));
  put32(b, opt + 60, static_cast<std::uint32_t>(headersSize));
  put16(b, opt + 68, 2);  // GUI subsystem
  const std::size_t directories = opt + (options.pe32Plus ? 112 : 96);
  image.directoryCount = directories - 4;
  put32(b, image.directoryCount, 16);
  image.resourceDirectory = directories + 2 * 8;
  put32(b, image.resourceDirectory, kRsrcRva);
  put32(b, image.resourceDirectory + 4, static_cast<std::uint32_t>(resources.bytes.size()));

  image.sectionTable = sectionTable;
  detail::putSectionHeader(b, sectionTable, ".text", kTextRva, 0x10, image.text, kFileAlignment,
                           0x60000020);
  for (std::size_t i = 0; i < options.extraSectionCount; ++i) {
    const auto rva = kRsrcRva + 0x1000 * static_cast<std::uint32_t>(i + 1);
    detail::putSectionHeader(b, sectionTable + 40 * (i + 1), ".bss", rva, 0x1000, 0, 0, 0xC0000080);
  }
  image.rsrcSectionHeader = sectionTable + 40 * (sectionCount - 1);
  detail::putSectionHeader(b, image.rsrcSectionHeader, ".rsrc", kRsrcRva, resources.bytes.size(),
                           image.rsrc, rsrcRawSize, 0x40000040);
  b[image.text] = static_cast<char>(0xC3);  // ret

  b.replace(image.rsrc, resources.bytes.size(), resources.bytes);
  image.rsrcRva = kRsrcRva;
  image.root = image.rsrc;
  image.versionTypeEntry = image.rsrc + resources.versionTypeEntry;
  image.nameDirectory = image.rsrc + resources.nameDirectory;
  image.nameEntry = image.rsrc + resources.nameEntry;
  image.languageDirectory = image.rsrc + resources.languageDirectory;
  image.languageEntry = image.rsrc + resources.languageEntry;
  image.dataEntry = image.rsrc + resources.dataEntry;
  image.versionBlock = image.rsrc + resources.versionBlock;
  image.versionBlockEnd = image.versionBlock + kVersionBlockSize;
  image.fixedFileInfo = image.versionBlock + 40;
  return image;
}

// A reader over bytes in memory, short at their end like a file.
inline ReadAtFunction memoryReader(const std::string& bytes) {
  return
      [&bytes](std::int64_t offset, void* buffer, std::size_t size) -> std::optional<std::size_t> {
        if (offset < 0) return std::nullopt;
        if (static_cast<std::uint64_t>(offset) >= bytes.size()) return 0;
        const std::size_t count = std::min(size, bytes.size() - static_cast<std::size_t>(offset));
        bytes.copy(static_cast<char*>(buffer), count, static_cast<std::size_t>(offset));
        return count;
      };
}

// True for the empty text or four decimal numbers of at most 65535 joined by dots.
inline bool isEmptyOrVersionText(const std::string& text) {
  if (text.empty()) return true;
  int parts = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t dot = std::min(text.find('.', at), text.size());
    const std::string_view part(text.data() + at, dot - at);
    if (part.empty() || part.size() > 5) return false;
    unsigned value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFF || (part.size() > 1 && part[0] == '0')) return false;
    ++parts;
    at = dot + 1;
  }
  return parts == 4;
}

}  // namespace tessvar::testing
