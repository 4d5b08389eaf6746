#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// A small scene the scene check passes: a floor, the player on it, a storyline whose book
// holds the intro's two quests and one quest with a target across the floor, its cars, and
// the hint table with the three quests' descriptions. Tests break one thing in it at a time.
nlohmann::json CleanCheckScene();

// The object named `name` among the scene's roots; throws when there is none.
nlohmann::json& RootNamed(nlohmann::json& scene, const std::string& name);

// Writes a game data folder at `folder`: build.json listing "Menu", "Check" (index 1, the
// scene New Game opens, so the intro's needs are checked) and "TestRoom", `scene` as `as`,
// the other two as empty scenes when missing, and the hint table the clean scene needs.
void WriteCheckData(const std::filesystem::path& folder, const nlohmann::json& scene,
                    const std::string& as = "Check");

}  // namespace testing_support
