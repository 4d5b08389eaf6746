/*
 * Answers questions about the format's kinds: which raw bytes name a value's primitive kind, what
 * a kind is called, which kind a decoded Value has and whether two declared types are equal.
 */
#include "engine/nrbf/types.h"

namespace engine::nrbf {

// Takes the raw byte instead of the enum, so that a byte from a stream can be tested before it is
// cast.
bool IsValuePrimitive(std::uint8_t raw) {
  return raw >= 1 && raw <= 16 && raw != 4;
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
  }
  // Reached only for a number that has no enumerator, such as 4. With no default in the switch,
  // compilers can warn when a new kind is left out.
  return "?";
}

std::optional<PrimitiveType> PrimitiveTypeOf(const Value& value) {
  // Has one exact overload for each alternative of Value, and a new alternative needs its own.
  // Without it an implicit conversion may pick the wrong kind: an int16_t would be promoted and
  // reported as Int32, a float as Double. String is never returned, since strings are held as
  // ObjectRef.
  struct Visitor {
    std::optional<PrimitiveType> operator()(const Null&) const { return std::nullopt; }
    std::optional<PrimitiveType> operator()(const ObjectRef&) const { return std::nullopt; }
    std::optional<PrimitiveType> operator()(bool) const { return PrimitiveType::Boolean; }
    std::optional<PrimitiveType> operator()(std::uint8_t) const { return PrimitiveType::Byte; }
    std::optional<PrimitiveType> operator()(const Char&) const { return PrimitiveType::Char; }
    std::optional<PrimitiveType> operator()(const Decimal&) const { return PrimitiveType::Decimal; }
    std::optional<PrimitiveType> operator()(double) const { return PrimitiveType::Double; }
    std::optional<PrimitiveType> operator()(std::int16_t) const { return PrimitiveType::Int16; }
    std::optional<PrimitiveType> operator()(std::int32_t) const { return PrimitiveType::Int32; }
    std::optional<PrimitiveType> operator()(std::int64_t) const { return PrimitiveType::Int64; }
    std::optional<PrimitiveType> operator()(std::int8_t) const { return PrimitiveType::SByte; }
    std::optional<PrimitiveType> operator()(float) const { return PrimitiveType::Single; }
    std::optional<PrimitiveType> operator()(const TimeSpan&) const {
      return PrimitiveType::TimeSpan;
    }
    std::optional<PrimitiveType> operator()(const DateTime&) const {
      return PrimitiveType::DateTime;
    }
    std::optional<PrimitiveType> operator()(std::uint16_t) const { return PrimitiveType::UInt16; }
    std::optional<PrimitiveType> operator()(std::uint32_t) const { return PrimitiveType::UInt32; }
    std::optional<PrimitiveType> operator()(std::uint64_t) const { return PrimitiveType::UInt64; }
  };
  return std::visit(Visitor{}, value);
}

bool MemberType::operator==(const MemberType& other) const {
  // The kinds must match before any detail counts. Two Class types with the same name but library
  // ids 2 and 3 differ, while two String types are equal whatever their other fields hold.
  if (binaryType != other.binaryType) return false;
  switch (binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      return primitiveType == other.primitiveType;
    case BinaryType::SystemClass:
      return className == other.className;
    case BinaryType::Class:
      return className == other.className && libraryId == other.libraryId;
    // String, Object, ObjectArray and StringArray carry no details, so equal kinds are enough.
    default:
      return true;
  }
}

}  // namespace engine::nrbf
