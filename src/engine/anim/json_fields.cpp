/*
 * Reads typed values out of parsed JSON and stops at the first fault by throwing AssetFormatError.
 * A JsonFields wraps one object; its readers go through Find, which notes each key it finds, and
 * RejectUnknown later compares those notes with the keys present. ReadOperationCall is built on
 * the same readers, while ParseJson turns the library's own exception into this error type.
 * ReadAssetFile reports through its Result instead.
 */
#include "engine/anim/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"

namespace engine::detail {

namespace {

// One shared array that lives on, so Array can return a reference even for an absent key.
const nlohmann::json& EmptyArray() {
  static const nlohmann::json empty = nlohmann::json::array();
  return empty;
}

}  // namespace

// %g keeps six significant digits, so 1234567 reads as 1.23457e+06.
std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Only a reference to the JSON value is kept, so that value must outlive this object. Anything but
// an object is refused here, which lets the other methods look up keys without checking.
JsonFields::JsonFields(const nlohmann::json& value, std::string where)
    : value_(value), where_(std::move(where)) {
  if (!value_.is_object()) Fail("expected an object");
}

void JsonFields::Fail(const std::string& what) const {
  throw AssetFormatError(where_.empty() ? what : where_ + ": " + what);
}

// Records a key once, and only when it is present. The list is mutable so that the const readers
// can add to it.
const nlohmann::json* JsonFields::Find(std::string_view key) const {
  auto it = value_.find(key);
  if (it == value_.end()) return nullptr;
  if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
  return &*it;
}

// Does not count as reading: a key that is only tested here is still reported by RejectUnknown.
bool JsonFields::Has(std::string_view key) const {
  return value_.contains(key);
}

float JsonFields::Float(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (!v) Fail("missing field " + Quoted(key));
  if (!v->is_number()) Fail("field " + Quoted(key) + " must be a number");
  double d = v->get<double>();
  // The limit lies well inside the range of float, so the cast below gives a finite value.
  if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail("field " + Quoted(key) + " is out of range");
  return static_cast<float>(d);
}

// The fallback covers an absent key only; a present one of the wrong type, null included, still
// fails.
float JsonFields::Float(std::string_view key, float fallback) const {
  return Has(key) ? Float(key) : fallback;
}

int JsonFields::Int(std::string_view key, int fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  // A number written as 2.0 is refused too, because the parser stores it as floating point.
  if (!v->is_number_integer()) Fail("field " + Quoted(key) + " must be a whole number");
  auto i = v->get<int64_t>();
  // Checked in 64 bits before narrowing, so 2147483648 is reported rather than wrapped. The range
  // is symmetric, so -2147483648 is refused as well.
  if (i < -2147483647 || i > 2147483647) Fail("field " + Quoted(key) + " is out of range");
  return static_cast<int>(i);
}

bool JsonFields::Bool(std::string_view key, bool fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail("field " + Quoted(key) + " must be true or false");
  return v->get<bool>();
}

std::string JsonFields::String(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (!v) Fail("missing field " + Quoted(key));
  if (!v->is_string()) Fail("field " + Quoted(key) + " must be a string");
  return v->get<std::string>();
}

std::string JsonFields::String(std::string_view key, std::string fallback) const {
  return Has(key) ? String(key) : fallback;
}

Vector3 JsonFields::Vec3(std::string_view key, Vector3 fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 3) Fail("field " + Quoted(key) + " must be [x, y, z]");
  float c[3];
  for (size_t i = 0; i < 3; ++i) {
    const auto& e = (*v)[i];
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > 1e30)
      Fail("field " + Quoted(key) + " must be [x, y, z]");
    c[i] = static_cast<float>(e.get<double>());
  }
  return {c[0], c[1], c[2]};
}

const nlohmann::json& JsonFields::Array(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return EmptyArray();
  if (!v->is_array()) Fail("field " + Quoted(key) + " must be a list");
  return *v;
}

const nlohmann::json* JsonFields::Object(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (v && !v->is_object()) Fail("field " + Quoted(key) + " must be an object");
  return v;
}

// Call this after all the reads, including optional ones, since a key not yet looked up counts as
// unknown. A misspelt optional field, whose reader quietly took its fallback, is caught here.
void JsonFields::RejectUnknown() const {
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
      Fail("unknown field " + Quoted(it.key()));
    }
  }
}

// Each argument present is read and checked before the count is judged, so a wrong type is
// reported ahead of too many arguments. With none given the call keeps its default argument.
// Rejecting unknown fields is left to the caller, which may have more of its own to read.
OperationCall ReadOperationCall(const JsonFields& fields) {
  OperationCall call;
  call.operation = fields.String("operation");
  if (call.operation.empty()) fields.Fail("field \"operation\" is empty");
  int given = 0;
  if (fields.Has("int")) {
    call.argument = OperationCall::Argument::Int;
    call.intValue = fields.Int("int", 0);
    ++given;
  }
  if (fields.Has("float")) {
    call.argument = OperationCall::Argument::Float;
    call.floatValue = fields.Float("float");
    ++given;
  }
  if (fields.Has("string")) {
    call.argument = OperationCall::Argument::String;
    call.stringValue = fields.String("string");
    ++given;
  }
  if (fields.Has("strings")) {
    const auto& list = fields.Array("strings");
    if (list.size() != 2 || !list[0].is_string() || !list[1].is_string())
      fields.Fail("field \"strings\" must be two strings");
    call.argument = OperationCall::Argument::TwoStrings;
    call.stringValue = list[0].get<std::string>();
    call.stringValue2 = list[1].get<std::string>();
    ++given;
  }
  if (given > 1) fields.Fail("give at most one of \"int\", \"float\", \"string\", \"strings\"");
  return call;
}

}  // namespace engine::detail

namespace engine::detail {

nlohmann::json ParseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message carries the line and column of the fault.
    std::string what = e.what();
    // Drops the library's bracketed exception tag in front of these words; if they are not found,
    // the whole message is kept.
    auto pos = what.find("parse error");
    throw AssetFormatError("not valid JSON: " +
                           (pos == std::string::npos ? what : what.substr(pos)));
  }
}

Result<std::string> ReadAssetFile(const std::string& path) {
  // Authored assets are small; a huge file is a mistake, not something to load.
  return ReadDataFile(path, kMaxDataFileBytes);
}

}  // namespace engine::detail
