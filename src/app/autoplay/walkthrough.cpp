/*
 * Turns a walkthrough file into a list of WalkStep values, or into one error that says where it
 * went wrong. LoadWalkthrough reads and parses the whole text, then passes each entry of "steps"
 * to ReadStep, which checks the names against the two tables before it converts a value. The first
 * bad step ends the load, so a caller gets the full list or none of it. Describe turns a step back
 * into a short line of text.
 */
#include "walkthrough.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr std::array kActions = {"newGame", "section", "go",         "look",        "interact",
                                 "grab",    "talk",    "wait",       "waitQuest",   "code",
                                 "key",     "climb",   "select",     "click",       "hold",
                                 "menu",    "read",    "readShapes", "matchShapes", "drag",
                                 "crouch",  "stand",   "waitClear",  "waitIndoor",  "ghost"};
// Every key that ReadStep reads must be listed here too, or a step using it is refused. "note" is
// accepted but not read, which leaves room for remarks.
constexpr std::array kFields = {
    "do",        "to",   "at",  "within", "started", "finished", "skipIfStarted", "skipIfFinished",
    "seconds",   "text", "key", "up",     "aim",     "as",       "from",          "onlyIfIn",
    "onlyIfOut", "note"};

template <class List>
bool Known(const List& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// `index` counts from 0 while messages and `line` count from 1, so the first entry is "step 1".
// `line` is thus a position in the list, not a text line.
engine::Result<WalkStep> ReadStep(const nlohmann::json& j, int index) {
  const std::string where = "step " + std::to_string(index + 1);
  if (!j.is_object()) return engine::MakeError(where + " is not an object");
  // Checked before anything is read: a misspelt optional field would otherwise just fall back to
  // its default.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!Known(kFields, it.key())) return engine::MakeError(where + ": unknown field " + it.key());
  WalkStep s;
  s.line = index + 1;
  try {
    // "do" is the one required field: at() throws when it is absent, and the catch below turns
    // that into an error.
    s.action = j.at("do").get<std::string>();
    if (!Known(kActions, s.action))
      return engine::MakeError(where + ": unknown action " + s.action);
    s.target = j.value("to", std::string());
    if (j.contains("at")) {
      const auto& a = j.at("at");
      if (!a.is_array() || a.size() != 3) return engine::MakeError(where + ": at is not [x, y, z]");
      s.at = engine::Vector3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    }
    // The default is passed in from the struct, so it is set only in WalkStep.
    s.within = j.value("within", s.within);
    // Both rectangles share one check. [0, -2, 4, 6] spans x 0 to 4 and z -2 to 6; an absent one
    // leaves its optional empty.
    for (auto [name, box] :
         {std::pair{"onlyIfIn", &s.onlyIfIn}, std::pair{"onlyIfOut", &s.onlyIfOut}}) {
      if (!j.contains(name)) continue;
      const auto& r = j.at(name);
      if (!r.is_array() || r.size() != 4)
        return engine::MakeError(where + ": " + name + " is not [xMin, zMin, xMax, zMax]");
      *box = std::array<float, 4>{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                                  r[3].get<float>()};
    }
    s.started = j.value("started", std::string());
    s.finished = j.value("finished", std::string());
    s.skipIfStarted = j.value("skipIfStarted", std::string());
    s.skipIfFinished = j.value("skipIfFinished", std::string());
    s.seconds = j.value("seconds", 0.0);
    s.text = j.value("text", std::string());
    s.as = j.value("as", std::string());
    s.from = j.value("from", std::string());
    s.key = j.value("key", std::string());
    s.up = j.value("up", true);
    s.aim = j.value("aim", 0.0f);
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong type, such as text for "within", ends here and gains the step's number.
    return engine::MakeError(where + ": " + e.what());
  }
  return s;
}

}  // namespace

std::string WalkStep::Describe() const {
  // Empty parts are left out: step 3 with action "go" and target "Door" gives "step 3 go Door".
  std::string d = "step " + std::to_string(line) + " " + action;
  if (!target.empty()) d += " " + target;
  if (at) {
    char p[64];
    std::snprintf(p, sizeof p, " (%.1f, %.1f, %.1f)", at->x, at->y, at->z);
    d += p;
  }
  if (!started.empty()) d += " started " + started;
  if (!finished.empty()) d += " finished " + finished;
  if (!text.empty()) d += " " + text;
  if (!from.empty()) d += " " + from;
  if (!key.empty()) d += " " + key;
  return d;
}

engine::Result<std::vector<WalkStep>> LoadWalkthrough(const std::string& path) {
  std::ifstream in(path);
  if (!in) return engine::MakeError("cannot read the walkthrough " + path);
  std::stringstream text;
  text << in.rdbuf();
  // The last two arguments turn exceptions off and let comments through, so bad text yields a
  // discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (doc.is_discarded()) return engine::MakeError("the walkthrough " + path + " is not JSON");
  // The order matters: contains() must pass before doc["steps"], which would add a null entry for
  // a missing key.
  if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
    return engine::MakeError("the walkthrough " + path + " has no \"steps\" list");
  std::vector<WalkStep> steps;
  int index = 0;
  for (const nlohmann::json& j : doc["steps"]) {
    engine::Result<WalkStep> step = ReadStep(j, index++);
    if (!step) return engine::MakeError(path + ": " + step.error().message);
    steps.push_back(std::move(*step));
  }
  return steps;
}

}  // namespace app
