#pragma once
// The digests this program computes, and the bytes of one finished digest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/text.h"

namespace tessvar {

// A further digest is one more name here and one more row in digest_kind.cpp.
enum class DigestKind : std::uint8_t { md5, sha1, sha256 };
inline constexpr std::size_t kDigestKindCount = 3;
inline constexpr DigestKind kEveryDigestKind[kDigestKindCount] = {DigestKind::md5, DigestKind::sha1,
                                                                  DigestKind::sha256};

// Room for the longest digest a kind may ever have (SHA-512).
inline constexpr std::size_t kMaxDigestSize = 64;

// The digest's length in bytes: 16, 20, 32. Any thread.
std::size_t digestSize(DigestKind kind);

// The digest's common name, "MD5", "SHA1", "SHA256". Any thread.
const char* digestName(DigestKind kind);

// The bytes of one finished digest of a known kind; a plain value. Any thread.
class DigestBytes {
 public:
  // `bytes` must hold digestSize(kind) bytes.
  DigestBytes(DigestKind kind, std::span<const std::uint8_t> bytes);

  DigestKind kind() const { return kind_; }
  std::size_t size() const { return digestSize(kind_); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size()}; }
  // Two lowercase hexadecimal digits per byte.
  Text hex() const;
  // The digest that `hex` spells, two hexadecimal digits per byte in either case; nothing for
  // a text of another length or with another character.
  static std::optional<DigestBytes> fromHex(DigestKind kind, std::string_view hex);

  friend bool operator==(const DigestBytes&, const DigestBytes&) = default;

 private:
  DigestKind kind_;
  std::array<std::uint8_t, kMaxDigestSize> bytes_{};
};

// A set of kinds: which digests one read computes. Any thread.
class DigestKindSet {
 public:
  constexpr DigestKindSet() = default;
  constexpr DigestKindSet(std::initializer_list<DigestKind> kinds) {
    for (DigestKind kind : kinds) add(kind);
  }
  constexpr void add(DigestKind kind) { bits_ |= bit(kind); }
  constexpr void remove(DigestKind kind) { bits_ &= static_cast<std::uint8_t>(~bit(kind)); }
  constexpr bool has(DigestKind kind) const { return (bits_ & bit(kind)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  friend constexpr bool operator==(DigestKindSet, DigestKindSet) = default;

 private:
  static constexpr std::uint8_t bit(DigestKind kind) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
  }
  std::uint8_t bits_ = 0;
};

}  // namespace tessvar
