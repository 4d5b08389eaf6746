/*
 * Builds a mixer from JSON and answers lookups on it. Parse checks the document, has MixerBuilder
 * add the groups recursively from the master down, and then binds exposed parameters, which need
 * the finished tree because they find their group by full path. Format errors travel as exceptions
 * inside Parse and leave it as an error result. Afterwards parameters are read and written through
 * the groups themselves, so no second copy of a volume exists.
 */
#include "engine/audio/audio_mixer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/file_read.h"

namespace engine {
namespace {

using nlohmann::json;

// Authored mixers have a handful of groups; these bounds only stop a broken file from
// building something absurd.
constexpr std::size_t kMaxGroups = 256;
// The master is depth 0, so a chain of 17 groups still loads.
constexpr int kMaxDepth = 16;

// Thrown by the format checks at any depth of the recursion and caught in Parse.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Refusing unknown fields turns a misspelt key such as "volum" into a load error instead of a
// silently ignored setting.
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
  if (!object.is_object()) throw LoadError(where + " is not an object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) throw LoadError(where + " has unknown field '" + key + "'");
  }
}

std::string RequireString(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    throw LoadError(where + " needs a string '" + key + "'");
  return it->get<std::string>();
}

// The parts are views into path and are valid only as long as its text. Empty parts are kept:
// "SFX/" gives "SFX" and "", and the latter matches no group, since group names are never empty.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

// Sits outside the unnamed namespace because AudioMixer names it as a friend, which gives it
// access to the private group list.
class MixerBuilder {
 public:
  static void AddGroup(AudioMixer& mixer, AudioMixerGroup* parent, const json& node,
                       const std::string& where, int depth) {
    CheckKeys(node, {"name", "volume", "children"}, where);
    std::string name = RequireString(node, "name", where);
    if (name.empty() || name.find('/') != std::string::npos)
      throw LoadError(where + " has an empty name or one containing '/'");
    if (depth > kMaxDepth) throw LoadError(where + " is nested too deeply");
    if (mixer.groups_.size() >= kMaxGroups) throw LoadError("more than 256 groups");
    if (parent) {
      // Unique names among siblings, together with the ban on '/', make each full path name
      // exactly one group.
      for (AudioMixerGroup* sibling : parent->children_)
        if (sibling->name() == name)
          throw LoadError(where + " repeats the group name '" + name + "'");
    }
    auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(&mixer, parent, name));
    AudioMixerGroup* raw = group.get();
    // Added before its children are visited, which puts the master first, where master() expects
    // it, and the rest in depth-first order.
    mixer.groups_.push_back(std::move(group));
    if (parent) parent->children_.push_back(raw);
    if (auto v = node.find("volume"); v != node.end()) {
      if (!v->is_number()) throw LoadError(where + " 'volume' is not a number");
      raw->volumeDb_ = 0;
      // The setter clamps, so an authored 35 is stored as 20.
      raw->volume(v->get<float>());
    }
    if (auto c = node.find("children"); c != node.end()) {
      if (!c->is_array()) throw LoadError(where + " 'children' is not an array");
      for (std::size_t i = 0; i < c->size(); ++i)
        AddGroup(mixer, raw, (*c)[i], "group '" + raw->path() + "' child " + std::to_string(i),
                 depth + 1);
    }
  }
};

AudioMixer::~AudioMixer() = default;

MixerResult AudioMixer::Parse(std::string_view text, const std::string& name) {
  auto mixer = std::shared_ptr<AudioMixer>(new AudioMixer());
  try {
    json doc = json::parse(text);
    CheckKeys(doc, {"name", "master", "exposedParameters"}, "the document");
    mixer->name_ = doc.contains("name") ? RequireString(doc, "name", "the document") : name;
    auto master = doc.find("master");
    if (master == doc.end()) throw LoadError("the document needs a 'master' group");
    MixerBuilder::AddGroup(*mixer, nullptr, *master, "the master group", 0);
    if (auto ex = doc.find("exposedParameters"); ex != doc.end()) {
      if (!ex->is_array()) throw LoadError("'exposedParameters' is not an array");
      for (std::size_t i = 0; i < ex->size(); ++i) {
        std::string where = "exposed parameter " + std::to_string(i);
        const json& p = (*ex)[i];
        CheckKeys(p, {"name", "group", "property"}, where);
        std::string pname = RequireString(p, "name", where);
        std::string path = RequireString(p, "group", where);
        std::string property = RequireString(p, "property", where);
        if (property != "volume")
          throw LoadError(where + " exposes unknown property '" + property + "'");
        AudioMixerGroup* target = nullptr;
        // Compares the whole path from the root: "Master/SFX" is found, while "SFX" alone is not,
        // unlike in FindMatchingGroups.
        for (const auto& g : mixer->groups_)
          if (g->path() == path) target = g.get();
        if (!target) throw LoadError(where + " names no group '" + path + "'");
        for (const Exposed& e : mixer->exposed_)
          if (e.name == pname) throw LoadError(where + " repeats the name '" + pname + "'");
        mixer->exposed_.push_back({pname, target});
      }
    }
  } catch (const json::exception& e) {
    // Returning here releases the only handle on the partly built mixer, so its groups go with it.
    return MakeError(e.what(), "mixer '" + name + "'");
  } catch (const LoadError& e) {
    return MakeError(e.what(), "mixer '" + name + "'");
  }
  // Setting authored volumes may have raised the count; a loaded mixer starts from 0.
  mixer->revision_ = 0;
  return mixer;
}

MixerResult AudioMixer::Load(const std::filesystem::path& file, const std::string& name) {
  Result<std::string> text = ReadDataFile(file, kMaxDataFileBytes, "mixer '" + name + "'");
  if (!text) return text.error();
  return Parse(*text, name);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup& group) const {
  // Shares ownership of the mixer while pointing at the group, so the group is never deleted on
  // its own. The mixer must itself be held by a shared_ptr.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), &group);
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  if (subPath.empty()) {
    for (const auto& g : groups_) found.push_back(Share(*g));
    return found;
  }
  std::vector<std::string_view> wanted = Split(subPath);
  for (const auto& g : groups_) {
    // Walk up from the group: it matches if the wanted names sit on consecutive levels of
    // its own chain of ancestors, with the last wanted name at the group or above it.
    std::vector<const AudioMixerGroup*> chain;
    for (const AudioMixerGroup* a = g.get(); a; a = a->parent()) chain.insert(chain.begin(), a);
    bool match = false;
    // For "SFX" and the chain Master, SFX, Jump, start 0 fails and start 1 matches, so Jump is
    // included. A path longer than the chain never enters the loop.
    for (std::size_t start = 0; !match && start + wanted.size() <= chain.size(); ++start) {
      match = true;
      for (std::size_t k = 0; match && k < wanted.size(); ++k)
        match = chain[start + k]->name() == wanted[k];
    }
    if (match) found.push_back(Share(*g));
  }
  return found;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  for (Exposed& e : exposed_) {
    if (e.name == parameter) {
      // The group clamps the value, so GetFloat may give back a different number than was set: 30
      // reads as 20.
      e.group->volume(value);
      return true;
    }
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  for (const Exposed& e : exposed_) {
    if (e.name == parameter) {
      value = e.group->volume();
      return true;
    }
  }
  return false;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const Exposed& e : exposed_) names.push_back(e.name);
  return names;
}

}  // namespace engine
