/*
 * Streams a message through three interchangeable MD5 routines that keep their progress in one
 * working block, so a clone taken mid-message continues on its own, and formats the digest once
 * the last routine has filled it.
 */
#include "digest/md5_context.h"

#include <algorithm>
#include <limits>

#include "digest/hex_pairs.h"

namespace tessvar {

Md5Context::Md5Context(const Md5Routines& routines) : routines_(&routines) {}

std::unique_ptr<Md5Context> Md5Context::clone() const {
  return std::make_unique<Md5Context>(*this);
}

void Md5Context::reset() {
  routines_->init(&block_);
  hexDigest_.clear();
}

void Md5Context::updateRange(const void* data, std::int32_t length) {
  if (length <= 0) return;
  routines_->update(&block_, static_cast<const unsigned char*>(data),
                    static_cast<unsigned int>(length));
}

void Md5Context::updateBytes(std::string_view bytes) {
  // The routines take an unsigned int length; longer strings go in pieces.
  constexpr std::size_t kPiece = std::numeric_limits<unsigned int>::max() & ~std::size_t{63};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  // A string of 5368709120 bytes goes as 4294967232, a multiple of 64, then 1073741888. An empty
  // one still makes one call, with length 0.
  do {
    const std::size_t piece = std::min(left, kPiece);
    routines_->update(&block_, data, static_cast<unsigned int>(piece));
    data += piece;
    left -= piece;
  } while (left > 0);
}

void Md5Context::finish() {
  routines_->final(&block_);
  hexDigest_ = formatHexPairs(block_.digest, sizeof block_.digest);
}

Text Md5Context::hexText() const { return hexDigest_; }

}  // namespace tessvar
