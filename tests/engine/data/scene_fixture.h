#pragma once

#include <filesystem>
#include <string>

#include "support/data_folder.h"
#include "support/world_fixture.h"

namespace testing_support {

// A headless world with a data folder of its own holding a build list and
// the scene "Menu" ({"objects": [{"name": "MenuRoot"}]}).
class SceneFileTest : public WorldTest {
 protected:
  explicit SceneFileTest(const std::string& buildList = R"({"scenes": ["Menu", "Broken"]})")
      : data("data"), dir(data.path()) {
    Write("build.json", buildList);
    Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
  }
  void Write(const std::string& rel, const std::string& text) { data.Write(rel, text); }
  DataFolder data;
  std::filesystem::path dir;
};

// `depth` objects, each the only child of the one before, around `inner`.
inline std::string NestedAround(int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}
inline std::string NestedChildren(int depth) {
  return NestedAround(depth, R"({"name": "leaf"})");
}

}  // namespace testing_support
