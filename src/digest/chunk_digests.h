#pragma once
// Every wanted digest of one byte stream that arrives in chunks (a file read once), reused from
// file to file.

#include <array>
#include <cstddef>
#include <optional>

#include "digest/digest_kind.h"
#include "digest/digest_stream.h"
#include "digest/md5_context.h"

namespace tessvar {

// MD5 goes through Md5Context (the platform's MD5 routines), every other kind through a
// DigestStream of the backend. Made and begun on one thread; between begin and finish each kind
// may be fed from a thread of its own (a big file's MD5 beside the others), one thread per kind.
class ChunkDigests {
 public:
  explicit ChunkDigests(DigestBackend& backend = systemDigestBackend());

  // Starts one new message for every kind in `wanted`; the others are not computed.
  void begin(DigestKindSet wanted);
  DigestKindSet wanted() const { return wanted_; }

  // Takes in `length` bytes for every wanted kind.
  void update(const void* data, std::size_t length);
  // Takes in `length` bytes for `kind` alone; nothing when it is not wanted.
  void update(DigestKind kind, const void* data, std::size_t length);

  // The digest of `kind` over every byte since begin; nothing when it is not wanted or its
  // backend failed.
  std::optional<DigestBytes> finish(DigestKind kind);

 private:
  DigestBackend& backend_;
  DigestKindSet wanted_;
  Md5Context md5_;
  std::array<std::optional<DigestStream>, kDigestKindCount> streams_;
};

}  // namespace tessvar
