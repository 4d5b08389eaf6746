#pragma once

// Strict reading of the animation assets' JSON (used by the loaders' .cpp files
// only). Every asset field is read through JsonFields so that a wrong type, a
// missing field or a misspelt one stops the load with a message saying where.

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/operation_call.h"
#include "engine/core/result.h"
#include "engine/math/vector3.h"

namespace engine::detail {

// Thrown inside a loader and turned into its one error message at the top.
struct AssetFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fields of one JSON object. `where` names the object for messages
// ("layer \"Base\" state \"Open\"").
class JsonFields {
 public:
  JsonFields(const nlohmann::json& value, std::string where);

  bool Has(std::string_view key) const;
  float Float(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key, int fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string fallback) const;
  Vector3 Vec3(std::string_view key, Vector3 fallback) const;
  // The array under `key` (empty when absent); each element is checked by the caller.
  const nlohmann::json& Array(std::string_view key) const;

  // The object under `key`, or none when absent.
  const nlohmann::json* Object(std::string_view key) const;

  // Stops with an error naming the first field that nobody read.
  void RejectUnknown() const;

  const std::string& where() const { return where_; }
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const nlohmann::json* Find(std::string_view key) const;

  const nlohmann::json& value_;
  std::string where_;
  mutable std::vector<std::string> read_;
};

// Reads the optional argument of an operation call from an event or a marker:
// "int", "float", "string" or "strings" (two strings); at most one of them.
OperationCall ReadOperationCall(const JsonFields& fields);

// Parses `text` as JSON, stopping with "not valid JSON" and the parser's position.
nlohmann::json ParseJson(std::string_view text);

// Reads a whole asset file through the engine's data file reader; an error (placed
// at `path`) for a folder, a file that cannot be read or one too large for an
// authored asset.
Result<std::string> ReadAssetFile(const std::string& path);

// A number for messages, without trailing zeros: 1.5, 2.
std::string Number(double value);

// Quoted for messages: "name".
std::string Quoted(std::string_view text);

}  // namespace engine::detail
