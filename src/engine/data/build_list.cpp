/*
 * Reads the scene names from build.json in the data folder, keeping their order. The first problem
 * found ends the read with an error naming the file and, for a bad entry, its index.
 */
#include "engine/data/build_list.h"

#include <algorithm>

#include "engine/data/json_text.h"

namespace engine {
namespace {

// A list of scene names is a few hundred bytes.
constexpr std::size_t kMaxBuildListBytes = 1u << 20;

}  // namespace

Result<std::vector<std::string>> ReadBuildList(const std::filesystem::path& dataFolder) {
  std::filesystem::path path = dataFolder / "build.json";
  std::string place = path.string();
  Result<nlohmann::json> doc = ReadJsonFile(path, kMaxBuildListBytes, place);
  if (!doc) return doc.error();
  auto scenes = doc->is_object() ? doc->find("scenes") : doc->end();
  // With scenes found, a size of 1 means no other key is present. An empty array passes and gives
  // an empty list.
  if (!doc->is_object() || scenes == doc->end() || !scenes->is_array() || doc->size() != 1)
    return MakeError("a build list holds {\"scenes\": [\"SceneName\", ...]} and nothing else",
                     place);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& s = (*scenes)[i];
    std::string at = "scenes[" + std::to_string(i) + "]";
    if (!s.is_string() || s.get_ref<const std::string&>().empty())
      return MakeError(at + ": expected a scene name", place);
    // Compared exactly, case included: ["A", "B", "A"] fails at scenes[2].
    if (std::find(names.begin(), names.end(), s.get<std::string>()) != names.end())
      return MakeError(at + ": \"" + s.get<std::string>() + "\" is listed twice", place);
    names.push_back(s.get<std::string>());
  }
  return names;
}

}  // namespace engine
