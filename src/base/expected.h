#pragma once
// Recoverable failures as values: a routine that may fail gives either what was asked for or a
// Failure with the system's code and reason. Shaped as C++23's std::expected, which the C++20
// toolchains of this project do not offer, so that moving to it later changes no caller.

#include <utility>
#include <variant>

#include "base/text.h"

namespace tessvar {

// Why something could not be done: the system's error number (errno values on POSIX, the
// GetLastError value on Windows; 0 when the system gave none) and its words for it.
struct Failure {
  int code = 0;
  Text reason;
  bool operator==(const Failure&) const = default;
};

// What a failure is made from, to give it back where a value of any type is asked for.
template <typename E = Failure>
struct Unexpected {
  E failure;
};
template <typename E>
Unexpected(E) -> Unexpected<E>;

// Either a value of `T` or the failure `E` that kept it from being made (a Failure unless a
// routine has more to say). Reading the value of a failure, or the failure of a value, is a
// broken invariant and ends in the fault road (the exception of std::get). Used by one thread
// at a time.
template <typename T, typename E = Failure>
class Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Expected(Unexpected<E> failure)                                          // NOLINT: implicit
      : state_(std::in_place_index<1>, std::move(failure.failure)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  const E& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// Done, or the failure that kept it from being done; the error of a success is an empty `E`.
template <typename E>
class Expected<void, E> {
 public:
  Expected() = default;
  Expected(Unexpected<E> failure)
      : failure_(std::move(failure.failure)), failed_(true) {}  // NOLINT

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const E& error() const { return failure_; }

 private:
  E failure_{};
  bool failed_ = false;
};

}  // namespace tessvar
