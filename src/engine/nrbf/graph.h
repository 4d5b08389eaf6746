#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/nrbf/types.h"

// The in-memory form of one MS-NRBF message: every object of the stream by id, the libraries the
// classes belong to, and the root. Strings, class instances and arrays are all objects; members
// and elements point at them with ObjectRef values, so shared and cyclic graphs need no special
// case.
namespace engine::nrbf {

// The metadata of a class: shared by every instance of it, as the stream itself shares it.
struct ClassLayout {
  std::string name;
  // A class of the platform's own library: written without a library id.
  bool systemClass = false;
  std::int32_t libraryId = 0;  // the library of a non-system class
  // False for classes whose records carry member names but no member types; their values are
  // then all written as records.
  bool typed = true;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // one per member name when typed, else empty

  bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;  // one per member, in the layout's member order

  // The value of the member called `name`, or nullptr when the class has no such member.
  const Value* Member(std::string_view name) const;
};

// Which array record an array travels as.
enum class ArrayKind : std::uint8_t {
  SingleObject,     // object[]: any element record
  SingleString,     // string[]
  SinglePrimitive,  // a one-dimensional array of one primitive kind, values raw
  Binary,           // any shape, rank and element type
};

struct ArrayObject {
  ArrayKind kind = ArrayKind::SingleObject;
  BinaryArrayType shape = BinaryArrayType::Single;  // Binary only
  std::vector<std::int32_t> lengths;                // one per dimension (single arrays: one)
  std::vector<std::int32_t> lowerBounds;            // offset shapes only, one per dimension
  // SingleObject: Object; SingleString: String; SinglePrimitive: Primitive(kind);
  // Binary: the declared element type.
  MemberType elementType;
  std::vector<Value> elements;  // row-major; as many as the lengths multiply to

  // True when the elements are raw primitive values rather than records.
  bool HasPrimitiveElements() const;
};

struct StringObject {
  std::string value;  // UTF-8
};

using StreamObject = std::variant<ClassObject, ArrayObject, StringObject>;

class Graph {
 public:
  // Adds a library under a fresh id and returns the id.
  std::int32_t AddLibrary(std::string name);
  // Adds a library under the given id; false when the id is taken.
  bool InsertLibrary(std::int32_t id, std::string name);
  // The name of library `id`, or nullptr.
  const std::string* FindLibrary(std::int32_t id) const;
  const std::vector<std::pair<std::int32_t, std::string>>& libraries() const { return libraries_; }

  // Adds an object under a fresh id and returns the id.
  ObjectId Add(StreamObject object);
  // Adds an object under the given id; false when the id is taken.
  bool Insert(ObjectId id, StreamObject object);
  // Reserves `count` more objects (a hint, like vector::reserve).
  void Reserve(std::size_t count);

  const StreamObject* Find(ObjectId id) const;
  StreamObject* Find(ObjectId id);
  // Where object `id` stands in objects(), or -1 when there is none.
  std::ptrdiff_t Position(ObjectId id) const;
  template <class T>
  const T* FindAs(ObjectId id) const {
    const StreamObject* o = Find(id);
    return o ? std::get_if<T>(o) : nullptr;
  }
  // The object an ObjectRef value points at; nullptr for anything else or a dangling id.
  const StreamObject* Resolve(const Value& value) const;
  template <class T>
  const T* ResolveAs(const Value& value) const {
    const StreamObject* o = Resolve(value);
    return o ? std::get_if<T>(o) : nullptr;
  }

  ObjectId root() const { return root_; }
  void root(ObjectId id) { root_ = id; }

  // Every object with its id, in the order they were added.
  const std::vector<std::pair<ObjectId, StreamObject>>& objects() const { return objects_; }

 private:
  void Claim(std::int32_t id);

  std::vector<std::pair<ObjectId, StreamObject>> objects_;
  // Ids are mostly small and dense (1, 2, 3...): those are found through a plain table, the
  // rest through the map.
  static constexpr ObjectId kDenseIds = 1 << 16;
  std::vector<std::int32_t> dense_;  // position + 1 by id, 0 for none
  std::unordered_map<ObjectId, std::size_t> sparse_;
  std::vector<std::pair<std::int32_t, std::string>> libraries_;
  ObjectId root_ = 0;
  std::int32_t nextId_ = 1;  // libraries and objects share one id space, as in a stream
};

}  // namespace engine::nrbf
