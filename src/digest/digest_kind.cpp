/*
 * Holds a table of each digest's length and name, and builds DigestBytes from raw bytes or
 * hexadecimal text. Both ways in check their input against digestSize, and fromHex ends in the
 * constructor. A wrong length throws in the constructor but gives an empty result in fromHex.
 */
#include "digest/digest_kind.h"

#include <algorithm>
#include <stdexcept>

#include "digest/hex_pairs.h"

namespace tessvar {
namespace {

struct KindRow {
  DigestKind kind;
  std::size_t size;
  const char* name;
};

// Rows stand in the enum's order, because row() uses the kind's value as the index; the assertion
// below checks the count, not the order.
constexpr KindRow kRows[] = {
    {DigestKind::md5, 16, "MD5"},
    {DigestKind::sha1, 20, "SHA1"},
    {DigestKind::sha256, 32, "SHA256"},
};
static_assert(std::size(kRows) == kDigestKindCount);

const KindRow& row(DigestKind kind) { return kRows[static_cast<std::size_t>(kind)]; }

}  // namespace

std::size_t digestSize(DigestKind kind) { return row(kind).size; }

const char* digestName(DigestKind kind) { return row(kind).name; }

DigestBytes::DigestBytes(DigestKind kind, std::span<const std::uint8_t> bytes) : kind_(kind) {
  if (bytes.size() != digestSize(kind)) {
    throw std::invalid_argument("a digest's bytes must have its kind's length");
  }
  // Bytes past the digest's size stay zero, so the defaulted comparison of whole arrays is exact.
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

Text DigestBytes::hex() const { return formatHexPairs(data(), size()); }

std::optional<DigestBytes> DigestBytes::fromHex(DigestKind kind, std::string_view hex) {
  const auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() != 2 * digestSize(kind)) return std::nullopt;
  std::array<std::uint8_t, kMaxDigestSize> bytes{};
  for (std::size_t i = 0; i < digestSize(kind); ++i) {
    const int high = nibble(hex[2 * i]);
    const int low = nibble(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "aF", high is 10 and low is 15, giving 10 * 16 + 15 = 175.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return DigestBytes(kind, std::span<const std::uint8_t>(bytes.data(), digestSize(kind)));
}

}  // namespace tessvar
