/*
 * Builds a small, valid game data folder that tests can damage on purpose. The scene is returned
 * as editable JSON, RootNamed reaches into it to change one object, and WriteCheckData puts the
 * result on disk with the build list and a hint table. The quest names in the scene and in the
 * hint table are the same three, so a quest added or renamed on one side needs the other side
 * changed too.
 */
#include "support/check_scenes.h"

#include <stdexcept>

#include "support/test_paths.h"

namespace testing_support {

namespace {

nlohmann::json Hint(const std::string& name, const std::string& en, const std::string& ru,
                    const std::string& es) {
  // The texts are stored by position as en, ru, es, the order HintsXml uses for its language
  // names.
  return {{"name", name}, {"texts", {en, ru, es}}};
}

std::string HintsXml() {
  const nlohmann::json hints = {
      Hint("Arrival", "You arrive in town.", "Вы приезжаете в город.", "Llegas a la ciudad."),
      Hint("FindInfo", "Find out more.", "Узнайте больше.", "Averigua más."),
      Hint("GoThere", "Go over there.", "Идите туда.", "Ve hacia allí.")};
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfPopUp>\n";
  const char* languages[] = {"en", "ru", "es"};
  for (const nlohmann::json& h : hints) {
    // Names and texts go in without XML escaping, so a hint containing & or < would break the
    // table.
    xml += "  <PopUp name=\"" + h["name"].get<std::string>() + "\">\n    <Hints>\n";
    for (int i = 0; i < 3; ++i)
      xml += std::string("      <Hint language=\"") + languages[i] + "\">" +
             h["texts"][i].get<std::string>() + "</Hint>\n";
    xml += "    </Hints>\n  </PopUp>\n";
  }
  return xml + "</ArrayOfPopUp>\n";
}

}  // namespace

nlohmann::json CleanCheckScene() {
  // The story refers to its cars and hint target by object name, so renaming PlayerCar, ParkedCar
  // or Target means changing the reference as well.
  return nlohmann::json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.25, 0], "scale": [40, 0.5, 40],
     "components": [{"type": "BoxCollider", "walkable": true}]},
    {"name": "Player", "tag": "Player", "position": [0, 0, 0]},
    {"name": "Target", "position": [8, 1, 8]},
    {"name": "PlayerCar", "position": [-5, 0, -5]},
    {"name": "ParkedCar", "position": [-5, 0, -8]},
    {"name": "Hints", "components": [{"type": "PopUpMassages"}]},
    {"name": "Story", "components": [{"type": "Storyline", "playerCar": "PlayerCar",
      "staticPlayerCar": "ParkedCar", "questList": [
        {"questName": "Arrival", "singleTimes": true},
        {"questName": "FindInfo", "singleTimes": true},
        {"questName": "GoThere", "objectsForHint": ["Target"]}]}]}
  ]})");
}

nlohmann::json& RootNamed(nlohmann::json& scene, const std::string& name) {
  // The result points into `scene`, so adding objects afterwards may leave it dangling. An object
  // without a name counts as "".
  for (nlohmann::json& o : scene["objects"])
    if (o.value("name", "") == name) return o;
  throw std::runtime_error("no root object " + name);
}

void WriteCheckData(const std::filesystem::path& folder, const nlohmann::json& scene,
                    const std::string& as) {
  WriteFile(folder / "build.json", R"({"scenes": ["Menu", "Check", "TestRoom"]})");
  for (const char* other : {"Menu", "Check", "TestRoom"})
    if (!std::filesystem::exists(folder / "scenes" / (std::string(other) + ".json")))
      WriteFile(folder / "scenes" / (std::string(other) + ".json"), R"({"objects": []})");
  // Written after the placeholders, so it replaces the empty scene of the same name. The JSON is
  // dumped unchecked, which lets a test store an array such as [1, 2] as a scene.
  WriteFile(folder / "scenes" / (as + ".json"), scene.dump(1));
  WriteFile(folder / "hints_multilanguage.xml", HintsXml());
}

}  // namespace testing_support
