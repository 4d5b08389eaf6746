#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The vocabulary of MS-NRBF, the binary object-graph format of the .NET serializer: record
// kinds, member type kinds, primitive kinds and the values a member or array element holds.
namespace engine::nrbf {

// Identifies an object (class instance, array or string) within one stream.
using ObjectId = std::int32_t;

// The first byte of every record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member's (or an array element's) declared type is described.
enum class BinaryType : std::uint8_t {
  Primitive = 0,       // followed by a PrimitiveType
  String = 1,          //
  Object = 2,          //
  SystemClass = 3,     // followed by the class name
  Class = 4,           // followed by the class name and its library id
  ObjectArray = 5,     //
  StringArray = 6,     //
  PrimitiveArray = 7,  // followed by the element's PrimitiveType
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Shape of a BinaryArray record.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// True for the primitive kinds a value may have (everything but Null, String and the unused 4).
bool IsValuePrimitive(std::uint8_t raw);
// "Int32", "Boolean"...: for dumps and error texts.
const char* PrimitiveTypeName(PrimitiveType type);

struct Null {
  bool operator==(const Null&) const = default;
};
// A reference to another object of the stream (a string, a class instance or an array).
struct ObjectRef {
  ObjectId id = 0;
  bool operator==(const ObjectRef&) const = default;
};
// One character, kept as the UTF-8 bytes it travels as.
struct Char {
  std::string utf8;
  bool operator==(const Char&) const = default;
};
// A decimal number in its invariant text form ("-12.50").
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};
// 100-nanosecond ticks.
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, the kind (unspecified, UTC, local) in the top two; kept raw.
struct DateTime {
  std::uint64_t raw = 0;
  bool operator==(const DateTime&) const = default;
};

// What a member or an array element holds: null, a reference, or a primitive value.
using Value = std::variant<Null, ObjectRef, bool, std::uint8_t, Char, Decimal, double, std::int16_t,
                           std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                           std::uint16_t, std::uint32_t, std::uint64_t>;

// The primitive kind of a value, or nothing for Null and ObjectRef.
std::optional<PrimitiveType> PrimitiveTypeOf(const Value& value);

// A declared member or element type with its additional information.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
  std::string className;                               // for SystemClass and Class
  std::int32_t libraryId = 0;                          // for Class

  static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
  static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, 0}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
  }
  static MemberType Class(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
  }
  static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, 0}; }
  static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, 0}; }
  static MemberType PrimitiveArray(PrimitiveType type) {
    return {BinaryType::PrimitiveArray, type, {}, 0};
  }

  // Compares only what the kind carries, so unused fields never make two types differ.
  bool operator==(const MemberType& other) const;
};

}  // namespace engine::nrbf
