/*
 * Turns the JSON text of an animator controller into a ready AnimatorController. The file loader
 * reads the text and hands it to the parser, which lets a ControllerReader fill the controller in
 * place: parameters first, then the names of layers and states, then their contents, with
 * parameter and state names resolved to indices on the way. A broken rule ends the read through
 * Fail, and the parser turns the exception into an error Result, so a caller gets a complete
 * controller or an error.
 */
#include "engine/anim/animator_controller_loader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"

namespace engine {

using detail::JsonFields;
using detail::Quoted;
using json = nlohmann::json;

namespace {

// Gives the spelling that the "type" field of a parameter uses, for error messages. The return
// after the switch covers a value outside the enum.
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Fills a controller owned by the caller, which must outlive the reader. A failed read leaves it
// half filled, so it must then be dropped.
class ControllerReader {
 public:
  explicit ControllerReader(AnimatorController& c) : c_(c) {}

  void Read(const json& root) {
    JsonFields top(root, "");
    const json& params = top.Array("parameters");
    for (size_t i = 0; i < params.size(); ++i) ReadParameter(params[i], i);
    // ReadLayer resolves parameter names through FindParameter, which needs this index. No layers
    // exist yet, so the state hashes have to wait for the second call.
    c_.BuildIndex();
    const json& layers = top.Array("layers");
    if (layers.empty()) top.Fail("a controller needs at least one layer in \"layers\"");
    // Names first: transitions may lead to states listed after them.
    c_.layers.resize(layers.size());
    // Two full passes: once each state name has its index, a transition in the first state can
    // lead to the last one.
    for (size_t i = 0; i < layers.size(); ++i) DeclareLayer(layers[i], i);
    for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], i);
    top.RejectUnknown();
    // Now that names and root motion are in place, this fills the state hashes and hasRootMotion.
    c_.BuildIndex();
  }

 private:
  // The parameter is known by its position until its name has been read; after that, messages use
  // the name. The second reader reads "name" again so that its RejectUnknown counts the field as
  // known.
  void ReadParameter(const json& value, size_t index) {
    JsonFields f(value, "parameter " + std::to_string(index));
    AnimatorParameter p;
    p.name = f.String("name");
    JsonFields named(value, "parameter " + Quoted(p.name));
    named.String("name");
    if (p.name.empty()) named.Fail("the name is empty");
    // Names must be unique, since the index keeps one position for each name.
    for (const auto& other : c_.parameters)
      if (other.name == p.name) named.Fail("a second parameter has this name");
    std::string type = named.String("type");
    if (type == "float") {
      p.type = AnimatorParameterType::Float;
      p.defaultFloat = named.Float("default", 0);
    } else if (type == "int") {
      p.type = AnimatorParameterType::Int;
      p.defaultInt = named.Int("default", 0);
    } else if (type == "bool") {
      p.type = AnimatorParameterType::Bool;
      p.defaultBool = named.Bool("default", false);
    } else if (type == "trigger") {
      p.type = AnimatorParameterType::Trigger;
      // Fails even for a default of false: the presence of the field counts, not its value.
      if (named.Has("default")) named.Fail("a trigger has no default (it always starts reset)");
    } else {
      named.Fail("unknown type " + Quoted(type) + " (float, int, bool or trigger)");
    }
    named.RejectUnknown();
    c_.parameters.push_back(std::move(p));
  }

  // First pass over a layer: checks its name and creates its states with nothing but their names.
  // Other fields are left for ReadLayer, so unknown ones are not rejected here.
  void DeclareLayer(const json& value, size_t index) {
    JsonFields f(value, "layer " + std::to_string(index));
    AnimatorLayer& layer = c_.layers[index];
    layer.name = f.String("name");
    if (layer.name.empty()) f.Fail("the name is empty");
    // Comparing with earlier layers is enough, because each later layer makes the same check
    // against this one.
    for (size_t i = 0; i < index; ++i)
      if (c_.layers[i].name == layer.name) f.Fail("a second layer is named " + Quoted(layer.name));
    JsonFields named(value, "layer " + Quoted(layer.name));
    const json& states = named.Array("states");
    if (states.empty()) named.Fail("a layer needs at least one state in \"states\"");
    for (size_t i = 0; i < states.size(); ++i) {
      JsonFields s(states[i], named.where() + " state " + std::to_string(i));
      std::string name = s.String("name");
      if (name.empty()) s.Fail("the name is empty");
      for (const auto& other : layer.states)
        if (other.name == name) s.Fail("a second state is named " + Quoted(name));
      // Added after the duplicate check, so a name is not compared with itself. States keep the
      // file's order, which ReadLayer relies on.
      layer.states.emplace_back().name = std::move(name);
    }
  }

  // Second pass over a layer. It needs the states of DeclareLayer and the parameter index.
  void ReadLayer(const json& value, size_t index) {
    AnimatorLayer& layer = c_.layers[index];
    JsonFields f(value, "layer " + Quoted(layer.name));
    f.String("name");
    layer.weight = f.Float("weight", 1);
    if (layer.weight < 0 || layer.weight > 1) f.Fail("\"weight\" must be within 0..1");
    layer.ikPass = f.Bool("ikPass", index == 0);
    // The first state is the default one; front() is valid because DeclareLayer refuses a layer
    // without states.
    std::string def = f.String("defaultState", layer.states.front().name);
    layer.defaultState = StateIndex(layer, def, f);
    const json& states = f.Array("states");
    // Entry i of the file belongs to state i, as DeclareLayer added one state per entry in the
    // same order.
    for (size_t i = 0; i < states.size(); ++i) ReadState(layer, layer.states[i], states[i]);
    const json& any = f.Array("anyState");
    for (size_t i = 0; i < any.size(); ++i) {
      layer.anyStateTransitions.push_back(
          ReadTransition(layer, any[i], f.where() + " any-state transition " + std::to_string(i),
                         /*fromAnyState=*/true));
    }
    f.RejectUnknown();
  }

  // Searches within one layer, so a transition cannot name a state of another. Fail does not
  // return, hence no value after it.
  int StateIndex(const AnimatorLayer& layer, const std::string& name, const JsonFields& f) {
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    f.Fail("no state named " + Quoted(name) + " in this layer");
  }

  int ParameterIndex(const std::string& name, const JsonFields& f) {
    int index = c_.FindParameter(name);
    if (index < 0) f.Fail("no parameter named " + Quoted(name));
    return index;
  }

  // Fills a state that already has its name. The layer is passed along for resolving the
  // destinations of its transitions.
  void ReadState(const AnimatorLayer& layer, AnimatorState& state, const json& value) {
    JsonFields f(value, "layer " + Quoted(layer.name) + " state " + Quoted(state.name));
    f.String("name");
    state.length = f.Float("length", 1);
    // Written as a negated comparison so that a NaN length would fail too.
    if (!(state.length >= kMinStateLength))
      f.Fail("\"length\" must be at least " + detail::Number(kMinStateLength) + " s");
    state.loop = f.Bool("loop", false);
    state.speed = f.Float("speed", 1);
    if (state.speed < 0) f.Fail("\"speed\" must not be negative");
    if (state.speed > kMaxStateSpeed)
      f.Fail("\"speed\" must be at most " + detail::Number(kMaxStateSpeed));
    if (f.Has("rootMotion")) ReadRootMotion(state.rootMotion, f);
    const json& behaviours = f.Array("behaviours");
    for (size_t i = 0; i < behaviours.size(); ++i) {
      JsonFields b(behaviours[i], f.where() + " behaviour " + std::to_string(i));
      StateBehaviour sb;
      std::string when = b.String("when");
      if (when == "enter") {
        sb.when = StateBehaviour::When::Enter;
      } else if (when == "exit") {
        sb.when = StateBehaviour::When::Exit;
      } else {
        b.Fail("\"when\" must be \"enter\" or \"exit\"");
      }
      sb.parameter = ParameterIndex(b.String("setBool"), b);
      // The index is valid here, since ParameterIndex fails on an unknown name. Triggers are
      // refused along with numbers.
      if (c_.parameters[sb.parameter].type != AnimatorParameterType::Bool)
        b.Fail("\"setBool\" names a " + std::string(TypeName(c_.parameters[sb.parameter].type)) +
               " parameter");
      sb.value = b.Bool("value", false);
      b.RejectUnknown();
      state.behaviours.push_back(sb);
    }
    const json& events = f.Array("events");
    for (size_t i = 0; i < events.size(); ++i) {
      JsonFields e(events[i], f.where() + " event " + std::to_string(i));
      AnimationEvent ev;
      ev.time = e.Float("time");
      if (ev.time < 0 || ev.time > 1) e.Fail("\"time\" is a normalised time within 0..1");
      ev.call = detail::ReadOperationCall(e);
      e.RejectUnknown();
      state.events.push_back(std::move(ev));
    }
    // Playback expects events in time order, while the file may list them freely. The stable sort
    // keeps the file's order for equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(
        state.events.begin(), state.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    const json& transitions = f.Array("transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
      state.transitions.push_back(ReadTransition(
          layer, transitions[i], f.where() + " transition " + std::to_string(i), false));
    }
    f.RejectUnknown();
  }

  // The caller must have checked that "rootMotion" is present, because the object is dereferenced
  // at once.
  void ReadRootMotion(RootMotionModel& model, const JsonFields& state) {
    JsonFields f(*state.Object("rootMotion"), state.where() + " root motion");
    auto readTerms = [&](const char* key, std::vector<RootMotionTerm>& out, bool withDirection) {
      const json& terms = f.Array(key);
      for (size_t i = 0; i < terms.size(); ++i) {
        JsonFields t(terms[i], f.where() + " " + key + " term " + std::to_string(i));
        RootMotionTerm term;
        // Without this field the index stays -1 and the term is constant: a scale of 2 alone
        // contributes 2.
        if (t.Has("parameter")) {
          term.parameter = ParameterIndex(t.String("parameter"), t);
          if (c_.parameters[term.parameter].type != AnimatorParameterType::Float)
            t.Fail("a root motion term reads a float parameter");
        }
        term.scale = t.Float("scale", 1);
        // A turn term has no direction. The field then stays unread, and RejectUnknown refuses it.
        if (withDirection) term.direction = t.Vec3("direction", Vector3::forward());
        t.RejectUnknown();
        out.push_back(term);
      }
    };
    readTerms("velocity", model.velocity, true);
    readTerms("turn", model.turn, false);
    f.RejectUnknown();
  }

  // Reads a state's own transition or an any-state one; fromAnyState decides which fields are
  // allowed.
  AnimatorTransition ReadTransition(const AnimatorLayer& layer, const json& value,
                                    const std::string& where, bool fromAnyState) {
    JsonFields f(value, where);
    AnimatorTransition t;
    t.destination = StateIndex(layer, f.String("to"), f);
    // Presence alone switches the exit time on, so a written 0 counts. There is no upper limit:
    // 2.5 is accepted and means halfway through the third loop of a looping state.
    t.hasExitTime = f.Has("exitTime");
    if (t.hasExitTime) {
      if (fromAnyState) f.Fail("an any-state transition has no exit time");
      t.exitTime = f.Float("exitTime");
      if (t.exitTime < 0) f.Fail("\"exitTime\" must not be negative");
    }
    t.duration = f.Float("duration", 0);
    if (t.duration < 0) f.Fail("\"duration\" must not be negative");
    t.offset = f.Float("offset", 0);
    if (t.offset < 0 || t.offset > 1) f.Fail("\"offset\" is a normalised time within 0..1");
    // Read for any-state transitions alone, so on a state's own transition RejectUnknown refuses
    // the field.
    if (fromAnyState) t.canTransitionToSelf = f.Bool("canTransitionToSelf", false);
    const json& conditions = f.Array("conditions");
    for (size_t i = 0; i < conditions.size(); ++i)
      t.conditions.push_back(
          ReadCondition(conditions[i], where + " condition " + std::to_string(i)));
    // Without either it would fire on every frame, which is never what an author means.
    if (t.conditions.empty() && !t.hasExitTime)
      f.Fail("a transition needs conditions or an exit time");
    f.RejectUnknown();
    return t;
  }

  // The parameter is resolved first, because its type decides the default mode, the modes allowed
  // and whether a threshold is read.
  AnimatorCondition ReadCondition(const json& value, const std::string& where) {
    JsonFields f(value, where);
    AnimatorCondition c;
    c.parameter = ParameterIndex(f.String("parameter"), f);
    AnimatorParameterType type = c_.parameters[c.parameter].type;
    std::string mode = f.String(
        "mode",
        type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger ? "if" : "");
    using Mode = AnimatorCondition::Mode;
    bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    // Records whether the mode suits the type, so that one message below serves all mismatches. A
    // trigger takes "if" but not "ifNot", and a float has no equality tests.
    bool ok = false;
    if (mode == "if") {
      c.mode = Mode::If;
      ok = !numeric;
    } else if (mode == "ifNot") {
      c.mode = Mode::IfNot;
      ok = type == AnimatorParameterType::Bool;
    } else if (mode == "greater") {
      c.mode = Mode::Greater;
      ok = numeric;
    } else if (mode == "less") {
      c.mode = Mode::Less;
      ok = numeric;
    } else if (mode == "equals") {
      c.mode = Mode::Equals;
      ok = type == AnimatorParameterType::Int;
    } else if (mode == "notEqual") {
      c.mode = Mode::NotEqual;
      ok = type == AnimatorParameterType::Int;
    } else {
      f.Fail("unknown mode " + Quoted(mode) + " (if, ifNot, greater, less, equals or notEqual)");
    }
    if (!ok)
      f.Fail("mode " + Quoted(mode) + " does not apply to a " + TypeName(type) + " parameter");
    if (numeric) {
      c.threshold = type == AnimatorParameterType::Int ? static_cast<float>(f.Int("threshold", 0))
                                                       : f.Float("threshold");
      // An absent threshold reads as 0 above, so Has is what tells it from a written 0 and makes
      // the field required.
      if (type == AnimatorParameterType::Int && !f.Has("threshold"))
        f.Fail("missing field \"threshold\"");
    }
    f.RejectUnknown();
    return c;
  }

  AnimatorController& c_;
};

}  // namespace

// The file name is not opened here; it supplies the controller's name and labels errors.
// "animators/eyelids.json" gives the name "eyelids".
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(std::string_view text,
                                                                    std::string_view fileName) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::filesystem::path(std::string(fileName)).stem().string();
  try {
    // Syntax errors and failed checks both arrive as exceptions and leave as an error; the
    // unfinished controller is released.
    ControllerReader(*controller).Read(detail::ParseJson(text));
  } catch (const std::exception& e) {
    return MakeError(e.what(), std::string(fileName));
  }
  return controller;
}

Result<std::shared_ptr<AnimatorController>> AssetLoader<AnimatorController>::Load(
    const std::filesystem::path& file) {
  return LoadAnimatorControllerFile(file.string());
}

// A read error is returned as it is, before any parsing.
Result<std::shared_ptr<AnimatorController>> LoadAnimatorControllerFile(const std::string& path) {
  Result<std::string> text = detail::ReadAssetFile(path);
  if (!text) return text.error();
  return ParseAnimatorController(*text, path);
}

}  // namespace engine
