/*
 * Checks how layer names are loaded from JSON and looked up in both directions, by number and by
 * name. FromFile and FromText return a Result, so each test looks at success before it touches the
 * names or the error. The last test turns to LayerMask, which makes bit masks out of the same kind
 * of names.
 */
#include "engine/core/layers.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_paths.h"

namespace engine {
namespace {

TEST(LayerNames, GameFileNamesTheBuiltInAndGameLayers) {
  // This reads the game's own data file, so renaming or moving one of the layers checked below has
  // to be matched here.
  const Result<LayerNames> s =
      LayerNames::FromFile(std::string(HUSHTOWN_SOURCE_DIR) + "/data/layers.json");
  ASSERT_TRUE(s) << s.error().Text();
  EXPECT_EQ(s->Name(0), "Default");
  EXPECT_EQ(s->Name(1), "TransparentFX");
  EXPECT_EQ(s->Name(2), "Ignore Raycast");
  EXPECT_EQ(s->Name(4), "Water");
  EXPECT_EQ(s->Name(5), "UI");
  EXPECT_EQ(s->Name(8), "Player");
  EXPECT_EQ(s->Index("Player"), 8);
  EXPECT_EQ(s->Index("Nothing"), -1);
  // A number beyond the last layer gives an empty name, just as an unknown name gives -1 above.
  EXPECT_EQ(s->Name(40), "");
}

TEST(LayerNames, AFileThatListsNamesReplacesTheBuiltInOnes) {
  const Result<LayerNames> s =
      LayerNames::FromText(R"({"layers": {"0": "Default", "8": "Player", "12": "Props"}})", "t");
  ASSERT_TRUE(s) << s.error().Text();
  EXPECT_EQ(s->Index("Props"), 12);
  // The listed names are not merged with the built-in ones: layer 4 is left out of the text, so it
  // has no name.
  EXPECT_EQ(s->Name(4), "");
  const Result<LayerNames> none = LayerNames::FromText("{}", "t");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Name(2), "Ignore Raycast") << "no names: the built-in ones";
}

TEST(LayerNames, BadFilesAreOneErrorNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"not json", "{", "not a JSON object"},
      {"array", "[]", "not a JSON object"},
      {"layers not a map", R"({"layers": [1]})", "must map layer numbers to names"},
      {"layer out of range", R"({"layers": {"32": "Far"}})", "layer \"32\" is not a number"},
      {"layer not a number", R"({"layers": {"x": "Far"}})", "layer \"x\" is not a number"},
      {"name not a string", R"({"layers": {"3": 7}})", "name of layer 3 is not a string"},
      {"duplicate name", R"({"layers": {"3": "A", "6": "A"}})", "both named \"A\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<LayerNames> s = LayerNames::FromText(c.text, "bad.json");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().place, "bad.json");
    // Each expected message is a fragment that may stand anywhere in the error; the file name is
    // checked apart, in place.
    EXPECT_NE(s.error().message.find(c.message), std::string::npos) << s.error().message;
  }
  auto dir = testing_support::FreshTempDir("layer_names");
  const Result<LayerNames> missing = LayerNames::FromFile((dir / "none.json").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("cannot be read"), std::string::npos);
}

TEST(LayerNames, MasksByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // The unknown name adds no bit, so the mask is 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "NoSuchLayer"}), (1 << 0) | (1 << 8));
  // The two checks together show that the default mask is all layers but number 2: its bit is
  // clear, and setting it gives the full mask.
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers & (1 << 2), 0);
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers | (1 << 2), LayerMask::kAllLayers);
}

}  // namespace
}  // namespace engine
