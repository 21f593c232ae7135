#pragma once
// MD5 of a byte stream that arrives in pieces, with the finished digest as text.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/text.h"
#include "digest/md5_state.h"

namespace tessvar {

// One message at a time: reset, any number of updates, finish, then hexText. Used by one
// thread at a time.
class Md5Context {
 public:
  // A new context: every byte of the block zero, no digest text. `reset` must come first.
  explicit Md5Context(const Md5Routines& routines = platformMd5Routines());
  virtual ~Md5Context() = default;

  // A deep copy: the block and the digest text.
  virtual std::unique_ptr<Md5Context> clone() const;
  // Starts a new message and empties the digest text.
  virtual void reset();
  // Takes in `length` bytes at `data`; a length of 0 or less takes nothing.
  virtual void updateRange(const void* data, std::int32_t length);
  // Takes in the bytes of `bytes` (not kept).
  virtual void updateBytes(std::string_view bytes);
  // Completes the message and sets the digest text (32 lowercase digits).
  virtual void finish();
  // The digest text: empty unless `finish` came after the last `reset`.
  virtual Text hexText() const;

  // The working block as the routines left it.
  const Md5State& block() const { return block_; }

 private:
  const Md5Routines* routines_;
  Md5State block_{};
  Text hexDigest_;
};

}  // namespace tessvar
