/*
 * Keeps the process-wide table of types that scene data can name, and finds their fields and
 * operations. Registration adds an entry, then fills it in through the returned pointer. Lookups
 * scan the table in order and climb from a type to its base.
 */
#include "engine/data/registry.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The base is kept as a type index and looked up on each walk, so it may be registered after the
  // derived type. An unregistered base ends the walk.
  for (const TypeInfo* t = this; t;) {
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
    t = t->base ? Registry::Get().Find(*t->base) : nullptr;
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
  for (const TypeInfo* t = this; t;) {
    for (const OpInfo& o : t->ops)
      if (o.name == op) return &o;
    t = t->base ? Registry::Get().Find(*t->base) : nullptr;
  }
  return nullptr;
}

// Unlike FindField, this hides nothing: a name declared in both a type and its base is visited
// twice.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  for (const TypeInfo* t = this; t;) {
    for (const FieldInfo& f : t->fields) fn(f);
    t = t->base ? Registry::Get().Find(*t->base) : nullptr;
  }
}

Registry& Registry::Get() {
  // Built on first use, so static initialisers in other source files can register types whatever
  // order they run in.
  static Registry registry;
  return registry;
}

Result<TypeInfo*> Registry::Add(std::string name, std::type_index type) {
  for (auto& t : types_) {
    if (t->name == name)
      return MakeError("\"" + name + "\" is already the name of another registered type",
                       "registering " + std::string(type.name()));
    if (t->type == type)
      return MakeError("the type is already registered as \"" + t->name + "\"",
                       "registering \"" + name + "\"");
  }
  // Each entry has its own allocation, so owner pointers to it stay valid when the vector grows.
  types_.push_back(std::make_unique<TypeInfo>(TypeInfo{std::move(name), type, {}, {}, {}, {}, {}}));
  return types_.back().get();
}

const TypeInfo* Registry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

const TypeInfo* Registry::FindFor(const Component& component) const {
  return Find(std::type_index(typeid(component)));
}

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->name);
  return out;
}

void* FieldInstance(const FieldInfo& field, Component& component) {
  // The accessors cast back to the declaring type, whose address within the component can differ
  // under multiple inheritance.
  return field.owner->downcast(&component);
}

bool CallOperation(Component& component, std::string_view name, const OpArgs& args) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  const OpInfo* op = type ? type->FindOp(name) : nullptr;
  std::string where = component.gameObject().name();
  if (!op) {
    Debug::Log("No operation " + std::string(name) + " on " + where);
    return false;
  }
  void* instance = op->owner->downcast(&component);
  if (args.index() == op->argIndex) {
    op->call(instance, args);
    return true;
  }
  // An int 2 reaches a float operation as 2.0f. A float given to an int operation falls through to
  // the log line.
  if (op->argIndex == kOpArgKind<float> && std::holds_alternative<int>(args)) {
    op->call(instance, OpArgs(static_cast<float>(std::get<int>(args))));
    return true;
  }
  Debug::Log("Operation " + std::string(name) + " on " + where + " called with the wrong argument");
  return false;
}

namespace detail {

void RefuseRegistration(const Error& error) {
  std::fprintf(stderr, "Type registration refused: %s\n", error.Text().c_str());
  // abort need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace detail
}  // namespace engine
