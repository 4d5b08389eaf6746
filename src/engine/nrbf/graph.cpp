/*
 * Keeps the objects of a graph in insertion order and finds them by id. Insert appends to objects_
 * and records the position in a table for small positive ids or a map for the others; Position
 * reads it back, and the Find and Resolve calls build on that. Libraries sit in a short list
 * searched from the front, and Claim moves the shared id counter for both.
 */
#include "engine/nrbf/graph.h"

#include <algorithm>

namespace engine::nrbf {

// Returns the first match and stops at the shorter of the two lists, so a partly filled object is
// not read past its end.
const Value* ClassObject::Member(std::string_view name) const {
  if (!layout) return nullptr;
  for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i) {
    if (layout->memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

bool ArrayObject::HasPrimitiveElements() const {
  return kind == ArrayKind::SinglePrimitive ||
         (kind == ArrayKind::Binary && elementType.binaryType == BinaryType::Primitive);
}

// Keeps fresh ids above those already used: inserting id 40 moves the counter to 41. INT32_MAX is
// left out because adding one would overflow.
void Graph::Claim(std::int32_t id) {
  if (id >= nextId_ && id < INT32_MAX) nextId_ = id + 1;
}

std::int32_t Graph::AddLibrary(std::string name) {
  while (FindLibrary(nextId_) || Find(nextId_)) ++nextId_;
  std::int32_t id = nextId_++;
  libraries_.emplace_back(id, std::move(name));
  return id;
}

bool Graph::InsertLibrary(std::int32_t id, std::string name) {
  if (FindLibrary(id)) return false;
  libraries_.emplace_back(id, std::move(name));
  Claim(id);
  return true;
}

const std::string* Graph::FindLibrary(std::int32_t id) const {
  for (const auto& [libraryId, name] : libraries_) {
    if (libraryId == id) return &name;
  }
  return nullptr;
}

ObjectId Graph::Add(StreamObject object) {
  while (Position(nextId_) >= 0 || FindLibrary(nextId_)) ++nextId_;
  ObjectId id = nextId_;
  Insert(id, std::move(object));
  return id;
}

bool Graph::Insert(ObjectId id, StreamObject object) {
  if (Position(id) >= 0) return false;
  const auto position = static_cast<std::int32_t>(objects_.size());
  if (id > 0 && id < kDenseIds) {
    // At least doubling keeps rising ids cheap: id 8 in a table of 8 grows it to 16.
    if (dense_.size() <= static_cast<std::size_t>(id))
      dense_.resize(std::max<std::size_t>(static_cast<std::size_t>(id) + 1, dense_.size() * 2));
    dense_[static_cast<std::size_t>(id)] = position + 1;
  } else {
    sparse_.emplace(id, static_cast<std::size_t>(position));
  }
  objects_.emplace_back(id, std::move(object));
  Claim(id);
  return true;
}

void Graph::Reserve(std::size_t count) {
  objects_.reserve(objects_.size() + count);
}

std::ptrdiff_t Graph::Position(ObjectId id) const {
  if (id > 0 && id < kDenseIds) {
    auto at = static_cast<std::size_t>(id);
    return at < dense_.size() ? static_cast<std::ptrdiff_t>(dense_[at]) - 1 : -1;
  }
  auto it = sparse_.find(id);
  return it == sparse_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

// The pointer leads into objects_, so a later Add or Insert may invalidate it.
const StreamObject* Graph::Find(ObjectId id) const {
  std::ptrdiff_t at = Position(id);
  return at < 0 ? nullptr : &objects_[static_cast<std::size_t>(at)].second;
}

StreamObject* Graph::Find(ObjectId id) {
  std::ptrdiff_t at = Position(id);
  return at < 0 ? nullptr : &objects_[static_cast<std::size_t>(at)].second;
}

const StreamObject* Graph::Resolve(const Value& value) const {
  const ObjectRef* ref = std::get_if<ObjectRef>(&value);
  return ref ? Find(ref->id) : nullptr;
}

}  // namespace engine::nrbf
