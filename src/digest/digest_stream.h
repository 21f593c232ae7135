#pragma once
// One streaming digest of any kind (begin, update, finish), over the platform's cryptographic
// library: libcrypto on Linux, the system's providers on Windows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "digest/digest_kind.h"

namespace tessvar {

// A backend's digest of one message at a time. Used by one thread at a time.
class BackendDigest {
 public:
  virtual ~BackendDigest() = default;
  // Starts a new message; false when the backend cannot.
  virtual bool restart() = 0;
  // Takes in `length` bytes; false when the backend refused them.
  virtual bool update(const std::uint8_t* data, std::size_t length) = 0;
  // Completes the message and writes digestSize(kind) bytes to `out`; false on failure.
  virtual bool finish(std::uint8_t* out) = 0;
};

// Where digests come from; tests put failing ones in its place. Any thread.
class DigestBackend {
 public:
  virtual ~DigestBackend() = default;
  // A digest of `kind` with its message started, or null when the backend cannot give one.
  virtual std::unique_ptr<BackendDigest> open(DigestKind kind) = 0;
};

// The platform's backend: libcrypto's EVP digests on Linux; on Windows the base provider for
// MD5 and SHA-1 and the AES provider for SHA-256. Any thread.
DigestBackend& systemDigestBackend();

// One digest of `kind`, begun when made and again by every `begin`. A failed step of the
// backend makes `finish` give nothing, so no digest of part of a message is ever given. Reusing
// one stream for many messages keeps the backend's context. Used by one thread at a time.
class DigestStream {
 public:
  explicit DigestStream(DigestKind kind, DigestBackend& backend = systemDigestBackend());
  ~DigestStream();
  DigestStream(DigestStream&&) noexcept;
  DigestStream& operator=(DigestStream&&) noexcept;

  DigestKind kind() const { return kind_; }
  // False once a step failed (or after finish): the message can no longer give a digest.
  bool good() const { return good_; }
  // Starts a new message, whatever came before.
  void begin();
  // Takes in `length` bytes at `data`.
  void update(const void* data, std::size_t length);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // The digest of every byte since the last begin; nothing when any step failed. The stream
  // must be begun again before the next message.
  std::optional<DigestBytes> finish();

 private:
  DigestKind kind_;
  DigestBackend* backend_;
  std::unique_ptr<BackendDigest> digest_;
  bool good_ = false;
};

// The digest of `bytes` in one go; nothing when the backend fails. Any thread.
std::optional<DigestBytes> digestOf(DigestKind kind, std::string_view bytes,
                                    DigestBackend& backend = systemDigestBackend());

}  // namespace tessvar
