/*
 * Reads one wired call from JSON and checks it in two stages. Read first validates the shape of
 * the object and fills in the PersistentCall, then defers a second check that needs the referenced
 * game objects: that the operation, and the argument's component if one is named, exist on them. A
 * mistake of this kind thus stops the load instead of showing up when the event fires. Remap
 * passes the call's object references through a table.
 */
#include "engine/ui/ui_event_codec.h"

namespace engine {
namespace {

bool IsOrDerivesFrom(const TypeInfo* type, const std::string& name) {
  while (type) {
    if (type->name == name) return true;
    type = type->base ? Registry::Get().Find(*type->base) : nullptr;
  }
  return false;
}

}  // namespace

void FieldCodec<PersistentCall>::Read(const Json& j, PersistentCall& v, LoadContext& ctx) {
  if (!j.is_object())
    ctx.Fail("expected a wired call {target, operation}, got " + detail::Describe(j));
  // The closed list turns a misspelt key into an error. Without it "componet" would be ignored,
  // and the call would go to the first component that has the operation.
  static const char* const kFields[] = {"target",  "component", "operation",
                                        "int",     "float",     "string",
                                        "strings", "object",    "objectComponent"};
  int arguments = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* f : kFields) known = known || it.key() == f;
    if (!known) ctx.Fail("unknown field '" + it.key() + "' in a wired call");
    if (it.key() == "int" || it.key() == "float" || it.key() == "string" || it.key() == "strings" ||
        it.key() == "object")
      ++arguments;
  }
  // Data with both "int": 3 and "string": "a" counts 2 and fails; without this the if chain below
  // would take the int and drop the text.
  if (arguments > 1)
    ctx.Fail("a wired call takes at most one of int, float, string, strings, object");
  if (j.contains("objectComponent") && !j.contains("object"))
    ctx.Fail("\"objectComponent\" needs an \"object\" in a wired call");
  if (!j.contains("target") || j["target"].is_null()) ctx.Fail("a wired call needs a target");
  if (!j.contains("operation") || !j["operation"].is_string() ||
      j["operation"].get<std::string>().empty())
    ctx.Fail("a wired call needs an operation name");
  // Starts from defaults, since only the keys present are written below and a reused value must
  // not keep an earlier argument.
  v = PersistentCall{};
  v.operation = j["operation"].get<std::string>();
  if (j.contains("component")) FieldCodec<std::string>::Read(j["component"], v.component, ctx);
  if (j.contains("int")) {
    v.argument = PersistentCall::Argument::Int;
    FieldCodec<int>::Read(j["int"], v.intArgument, ctx);
  } else if (j.contains("float")) {
    v.argument = PersistentCall::Argument::Float;
    FieldCodec<float>::Read(j["float"], v.floatArgument, ctx);
  } else if (j.contains("string")) {
    v.argument = PersistentCall::Argument::String;
    FieldCodec<std::string>::Read(j["string"], v.stringArgument, ctx);
  } else if (j.contains("strings")) {
    const Json& s = j["strings"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_string() || !s[1].is_string())
      ctx.Fail("\"strings\" must be two texts, got " + detail::Describe(s));
    v.argument = PersistentCall::Argument::TwoStrings;
    v.stringArgument = s[0].get<std::string>();
    v.stringArgument2 = s[1].get<std::string>();
  } else if (j.contains("object")) {
    v.argument = PersistentCall::Argument::Object;
    FieldCodec<Ref<GameObject>>::Read(j["object"], v.objectArgument, ctx);
    if (j.contains("objectComponent"))
      FieldCodec<std::string>::Read(j["objectComponent"], v.objectComponent, ctx);
  }
  FieldCodec<Ref<GameObject>>::Read(j["target"], v.target, ctx);
  // Runs after the target is found: the wiring must name an operation that exists.
  std::string path = j["target"].is_string() ? j["target"].get<std::string>() : std::string();
  std::string objectPath = j.contains("object") && j["object"].is_string()
                               ? j["object"].get<std::string>()
                               : std::string();
  // Captures `v` by reference, so the call must stay at the same address until the deferred checks
  // run. The paths are copies, kept for the messages.
  ctx.Defer([&v, path, objectPath](LoadContext& c) {
    if (GameObject* arg = v.objectArgument.get(); arg && !v.objectComponent.empty()) {
      bool found = false;
      for (const auto& comp : arg->components())
        found = found || IsOrDerivesFrom(Registry::Get().FindFor(*comp), v.objectComponent);
      if (!found) c.Fail("no component '" + v.objectComponent + "' on '" + objectPath + "'");
    }
    GameObject* go = v.target.get();
    if (!go) return;
    // Same search order as FindTarget in ui_event.cpp, so the component approved here is the one
    // an invocation will call while the object's components stay the same.
    for (const auto& comp : go->components()) {
      const TypeInfo* t = Registry::Get().FindFor(*comp);
      if (!t || (!v.component.empty() && !IsOrDerivesFrom(t, v.component))) continue;
      const OpInfo* op = t->FindOp(v.operation);
      if (!op) continue;
      // The first match decides: if it takes no object the load fails, even when a later component
      // has an operation of that name that does.
      if (v.argument == PersistentCall::Argument::Object && op->argIndex != kOpArgKind<Object*>)
        c.Fail("operation '" + v.operation + "' on '" + path + "' takes no object");
      return;
    }
    c.Fail("no operation '" + v.operation + "' on '" + path + "'" +
           (v.component.empty() ? "" : " (" + v.component + ")"));
  });
}

// Only the two object references are remapped; the names and fixed values do not point at objects.
void FieldCodec<PersistentCall>::Remap(PersistentCall& v, const RemapTable& map) {
  FieldCodec<Ref<GameObject>>::Remap(v.target, map);
  FieldCodec<Ref<GameObject>>::Remap(v.objectArgument, map);
}

}  // namespace engine
