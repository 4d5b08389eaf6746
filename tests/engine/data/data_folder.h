#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/data/assets.h"
#include "support/world_fixture.h"

namespace testing_support {

// A headless world whose data folder is a fresh temporary one, with the
// folders scenes/ and prefabs/ and a build list naming `scenes`.
class DataFolderTest : public WorldTest {
 protected:
  explicit DataFolderTest(const std::string& buildList = R"({"scenes": ["Menu", "Broken"]})")
      : dir(FreshTempDir("data")) {
    engine::Application::dataPath(dir);
    engine::Assets::Clear();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    Write("build.json", buildList);
    Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
  }
  ~DataFolderTest() override {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    engine::Assets::Clear();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::remove_all(dir / rel);
    std::ofstream(dir / rel, std::ios::binary) << text;
  }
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
