#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why a load or a build failed: a message a person can act on, and where
// (a file, an object path and field, a line), so that one line in the log
// says what to fix. `place` may be empty when there is nowhere to point.
struct Error {
  std::string message;
  std::string place;

  // "place: message", or the message alone.
  std::string Text() const { return place.empty() ? message : place + ": " + message; }
};

// What every loader and builder returns: the value, or the error that stopped
// it. Exceptions may be thrown inside a parser but never cross this boundary.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// A load or build that yields nothing but success or an error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

inline Error MakeError(std::string message, std::string place = {}) {
  return Error{std::move(message), std::move(place)};
}

}  // namespace engine
