/*
 * Fans one stream of bytes out to every wanted digest: begin picks the kinds and restarts them,
 * update feeds them, and finish closes one kind at a time.
 */
#include "digest/chunk_digests.h"

#include <string_view>

#include "digest/digest_meter.h"

namespace tessvar {

ChunkDigests::ChunkDigests(DigestBackend& backend) : backend_(backend) {}

void ChunkDigests::begin(DigestKindSet wanted) {
  wanted_ = wanted;
  for (DigestKind kind : kEveryDigestKind) {
    if (!wanted.has(kind)) continue;
    if (kind == DigestKind::md5) {
      md5_.reset();
      continue;
    }
    std::optional<DigestStream>& stream = streams_[static_cast<std::size_t>(kind)];
    // A stream is made the first time its kind is wanted and restarted after that, so later
    // messages reuse it.
    if (stream) {
      stream->begin();
    } else {
      stream.emplace(kind, backend_);
    }
  }
}

void ChunkDigests::update(const void* data, std::size_t length) {
  for (DigestKind kind : kEveryDigestKind) update(kind, data, length);
}

void ChunkDigests::update(DigestKind kind, const void* data, std::size_t length) {
  // This test also guards the access below: a kind that was never wanted has an empty optional,
  // which must not be dereferenced.
  if (!wanted_.has(kind)) return;
  meterDigestBytes(kind, length);
  if (kind == DigestKind::md5) {
    md5_.updateBytes(std::string_view(static_cast<const char*>(data), length));
  } else {
    streams_[static_cast<std::size_t>(kind)]->update(data, length);
  }
}

std::optional<DigestBytes> ChunkDigests::finish(DigestKind kind) {
  if (!wanted_.has(kind)) return std::nullopt;
  if (kind == DigestKind::md5) {
    md5_.finish();
    return DigestBytes(kind, md5_.block().digest);
  }
  return streams_[static_cast<std::size_t>(kind)]->finish();
}

}  // namespace tessvar
