/*
 * Turns the JSON text of the input bindings into an InputBindings. LoadInputBindings reads the
 * whole file and passes it to ParseInputBindings, which checks field names and types level by
 * level through the helpers. A helper reports a problem by throwing BindError through Fail, and
 * ParseInputBindings catches it and returns it as text, so the helpers must run inside its try
 * block.
 */
#include "engine/input/input_bindings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Holds the message without the file name; ParseInputBindings puts that in front.
struct BindError {
  std::string text;
};

[[noreturn]] void Fail(std::string text) {
  throw BindError{std::move(text)};
}

// An empty list is accepted and yields no names. `where` is the place in the file that an error
// message quotes.
std::vector<std::string> Names(const json& j, const std::string& where) {
  if (!j.is_array()) Fail(where + " must be a list of names");
  std::vector<std::string> out;
  for (const json& e : j) {
    if (!e.is_string()) Fail(where + " must be a list of names");
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<Key> Keys(const json& j, const std::string& where) {
  std::vector<Key> out;
  for (const std::string& n : Names(j, where)) {
    auto k = KeyFromName(n);
    if (!k) Fail(where + ": unknown key \"" + n + "\"");
    out.push_back(*k);
  }
  return out;
}

float Number(const json& j, const std::string& where) {
  if (!j.is_number()) Fail(where + " must be a number");
  return j.get<float>();
}

// Names must match exactly, including case. A misspelt field is an error here, where it would
// otherwise silently leave the default in force.
void CheckFields(const json& obj, std::initializer_list<std::string_view> allowed,
                 const std::string& where) {
  if (!obj.is_object()) Fail(where + " must be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (!known) Fail(where + ": unknown field \"" + it.key() + "\"");
  }
}

AxisKeys ReadAxis(const json& j, const std::string& where) {
  CheckFields(j, {"positive", "negative"}, where);
  // Starts with no keys, not with the default ones: an axis given as {"positive": ["D"]} has no
  // negative key at all.
  AxisKeys a;
  if (j.contains("positive")) a.positive = Keys(j["positive"], where + ".positive");
  if (j.contains("negative")) a.negative = Keys(j["negative"], where + ".negative");
  return a;
}

ActionBinding ReadAction(const json& j, const std::string& where) {
  CheckFields(j, {"name", "keys", "mouse", "gamepad", "buttons"}, where);
  ActionBinding a;
  // The type is tested before get, because on a non-string get throws the JSON library's own
  // exception, which the BindError handler does not catch.
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    Fail(where + " needs a \"name\"");
  a.name = j["name"].get<std::string>();
  // Once the name is known, errors quote it in place of the position: action "Jump" keys, not
  // actions[2].
  std::string at = "action \"" + a.name + "\"";
  if (j.contains("keys")) a.keys = Keys(j["keys"], at + " keys");
  if (j.contains("mouse"))
    for (const std::string& n : Names(j["mouse"], at + " mouse")) {
      auto b = MouseButtonFromName(n);
      if (!b) Fail(at + ": unknown mouse button \"" + n + "\"");
      a.mouseButtons.push_back(*b);
    }
  if (j.contains("gamepad"))
    for (const std::string& n : Names(j["gamepad"], at + " gamepad")) {
      auto b = GamepadButtonFromName(n);
      if (!b) Fail(at + ": unknown gamepad button \"" + n + "\"");
      a.gamepadButtons.push_back(*b);
    }
  if (j.contains("buttons")) a.buttons = Names(j["buttons"], at + " buttons");
  return a;
}

}  // namespace

// The pointer leads into `actions` and is valid only until that vector changes.
const ActionBinding* InputBindings::FindAction(std::string_view name) const {
  for (const ActionBinding& a : actions)
    if (a.name == name) return &a;
  return nullptr;
}

std::string ParseInputBindings(std::string_view text, std::string_view source, InputBindings& out) {
  std::string prefix = std::string(source) + ": ";
  // The last argument turns exceptions off, so bad syntax gives a discarded value to test for.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return prefix + "not valid JSON";
  try {
    CheckFields(root,
                {"horizontal", "vertical", "keyboardSensitivity", "keyboardGravity", "keyboardSnap",
                 "gamepadDeadZone", "gamepadLookSpeed", "mouseLookScale", "touchLookScale",
                 "lookMouseButton", "actions"},
                "the file");
    // Filled apart from `out` and starting from the defaults, so fields missing from the file keep
    // them.
    InputBindings b;
    if (root.contains("horizontal")) b.horizontal = ReadAxis(root["horizontal"], "horizontal");
    if (root.contains("vertical")) b.vertical = ReadAxis(root["vertical"], "vertical");
    auto num = [&](const char* field, float& into) {
      if (root.contains(field)) into = Number(root[field], field);
    };
    num("keyboardSensitivity", b.keyboardSensitivity);
    num("keyboardGravity", b.keyboardGravity);
    num("gamepadDeadZone", b.gamepadDeadZone);
    num("gamepadLookSpeed", b.gamepadLookSpeed);
    num("mouseLookScale", b.mouseLookScale);
    num("touchLookScale", b.touchLookScale);
    // A zone of 0.2 leaves 0.8 of the stick's travel to rescale; a zone of 1 would leave none.
    if (b.gamepadDeadZone < 0 || b.gamepadDeadZone >= 1)
      Fail("gamepadDeadZone must be at least 0 and below 1");
    if (root.contains("keyboardSnap")) {
      if (!root["keyboardSnap"].is_boolean()) Fail("keyboardSnap must be true or false");
      b.keyboardSnap = root["keyboardSnap"].get<bool>();
    }
    if (root.contains("lookMouseButton")) {
      const json& m = root["lookMouseButton"];
      // A value that is not a string becomes nullopt, so it shares the error for an unknown name.
      auto mb = m.is_string() ? MouseButtonFromName(m.get<std::string>()) : std::nullopt;
      if (!mb) Fail("lookMouseButton must name a mouse button");
      b.lookMouseButton = *mb;
    }
    if (root.contains("actions")) {
      if (!root["actions"].is_array()) Fail("actions must be a list");
      int i = 0;
      for (const json& a : root["actions"]) {
        ActionBinding binding = ReadAction(a, "actions[" + std::to_string(i++) + "]");
        // Looked up before the new binding is added, so it can only match an earlier action.
        if (b.FindAction(binding.name)) Fail("action \"" + binding.name + "\" is bound twice");
        b.actions.push_back(std::move(binding));
      }
    }
    // Reached only when every check has passed.
    out = std::move(b);
    return {};
  } catch (const BindError& e) {
    return prefix + e.text;
  }
}

std::string LoadInputBindings(const std::filesystem::path& path, InputBindings& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path.string() + ": input bindings file not found";
  std::ostringstream text;
  // An empty file leaves the text empty, which the parser then reports as not valid JSON.
  text << in.rdbuf();
  return ParseInputBindings(text.str(), path.string(), out);
}

}  // namespace engine
