/*
 * Hands out digests that wrap the system backend's own and keep a reference to the backend that
 * opened them, so it must outlive them. Building a wrapper raises openDigests and destroying it
 * lowers it again, so the count is back at zero once the caller has released what it opened. The
 * opens count covers attempts, refused ones included.
 */
#pragma once
// A digest backend that passes everything to the system's, except the step it is told to fail,
// and counts the digests it has open.

#include <memory>

#include "digest/digest_stream.h"

namespace tessvar::testing_support {

class FailingBackend : public DigestBackend {
 public:
  enum class Fail { None, Open, SecondUpdate, Restart, Finish };
  explicit FailingBackend(Fail fail) : fail_(fail) {}

  std::unique_ptr<BackendDigest> open(DigestKind kind) override {
    ++opens;
    if (fail_ == Fail::Open) return nullptr;
    std::unique_ptr<BackendDigest> real = systemDigestBackend().open(kind);
    if (real == nullptr) return nullptr;
    return std::make_unique<Digest>(*this, std::move(real));
  }

  int opens = 0;
  int openDigests = 0;
  int updates = 0;

 private:
  class Digest : public BackendDigest {
   public:
    Digest(FailingBackend& owner, std::unique_ptr<BackendDigest> real)
        : owner_(owner), real_(std::move(real)) {
      ++owner_.openDigests;
    }
    ~Digest() override { --owner_.openDigests; }
    bool restart() override { return owner_.fail_ != Fail::Restart && real_->restart(); }
    bool update(const std::uint8_t* data, std::size_t length) override {
      // The count spans all digests of this backend and moves only in this mode. Just the call
      // that makes it 2 is refused, so later updates reach the real digest again.
      if (owner_.fail_ == Fail::SecondUpdate && ++owner_.updates == 2) return false;
      return real_->update(data, length);
    }
    bool finish(std::uint8_t* out) override {
      return owner_.fail_ != Fail::Finish && real_->finish(out);
    }

   private:
    FailingBackend& owner_;
    std::unique_ptr<BackendDigest> real_;
  };

  Fail fail_;
};

}  // namespace tessvar::testing_support
