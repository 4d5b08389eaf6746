#include "engine/nrbf/graph.h"

namespace engine::nrbf {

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

ObjectId Graph::Add(Object object) {
  while (index_.count(nextId_) || FindLibrary(nextId_)) ++nextId_;
  ObjectId id = nextId_++;
  index_.emplace(id, objects_.size());
  objects_.emplace_back(id, std::move(object));
  return id;
}

bool Graph::Insert(ObjectId id, Object object) {
  if (!index_.emplace(id, objects_.size()).second) return false;
  objects_.emplace_back(id, std::move(object));
  Claim(id);
  return true;
}

void Graph::Reserve(std::size_t count) {
  objects_.reserve(objects_.size() + count);
  index_.reserve(index_.size() + count);
}

const Object* Graph::Find(ObjectId id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second].second;
}

Object* Graph::Find(ObjectId id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second].second;
}

const Object* Graph::Resolve(const Value& value) const {
  const Ref* ref = std::get_if<Ref>(&value);
  return ref ? Find(ref->id) : nullptr;
}

}  // namespace engine::nrbf
