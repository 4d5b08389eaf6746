/*
 * Checks LayerSettings, which holds layer names and the collision matrix, and the LayerMask
 * functions that turn names into bits. Good input is loaded from text and from the game's
 * layers.json; bad input must return false, fill the error string and leave the earlier settings
 * as they were. Matrix and Row produce the JSON rows that the cases embed or damage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/physics/layers.h"
#include "support/test_paths.h"

namespace engine {
namespace {

std::string Row(char fill = '1') {
  return "\"" + std::string(32, fill) + "\"";
}

// Zeroes both mirrored entries so that the result stays symmetric, as loading demands. Without
// arguments every entry is 1.
std::string Matrix(int offRow = -1, int offColumn = -1) {
  std::string rows;
  for (int i = 0; i < 32; ++i) {
    std::string row(32, '1');
    if (i == offRow) row[offColumn] = '0';
    if (i == offColumn) row[offRow] = '0';
    rows += (i ? ",\"" : "\"") + row + "\"";
  }
  return "[" + rows + "]";
}

TEST(PhysicsLayers, GameFileNamesTheBuiltInAndGameLayers) {
  LayerSettings s;
  std::string error;
  ASSERT_TRUE(s.LoadFile(std::string(HUSHTOWN_SOURCE_DIR) + "/data/layers.json", &error)) << error;
  EXPECT_EQ(s.Name(0), "Default");
  EXPECT_EQ(s.Name(1), "TransparentFX");
  EXPECT_EQ(s.Name(2), "Ignore Raycast");
  EXPECT_EQ(s.Name(4), "Water");
  EXPECT_EQ(s.Name(5), "UI");
  EXPECT_EQ(s.Name(8), "Player");
  EXPECT_EQ(s.Index("Player"), 8);
  EXPECT_EQ(s.Index("Nothing"), -1);
  // An index past the 32 layers gives an empty name.
  EXPECT_EQ(s.Name(40), "");
}

TEST(PhysicsLayers, MatrixEntriesAreSymmetricAndBumpTheVersion) {
  LayerSettings s;
  const uint32_t v = s.version();
  s.SetCollides(8, 9, false);
  EXPECT_FALSE(s.Collides(8, 9));
  EXPECT_FALSE(s.Collides(9, 8));
  EXPECT_TRUE(s.Collides(8, 8));
  // The mask has one bit for each layer that collides, so only bit 9 is missing after the edit.
  EXPECT_EQ(s.CollisionMask(8), ~(1u << 9));
  EXPECT_GT(s.version(), v);
}

TEST(PhysicsLayers, LoadsNamesAndMatrixRows) {
  LayerSettings s;
  std::string error;
  ASSERT_TRUE(
      s.LoadText(R"({"layers": {"0": "Default", "8": "Player", "12": "Props"}, "matrix": )" +
                     Matrix(8, 12) + "}",
                 "test.json", &error))
      << error;
  EXPECT_EQ(s.Index("Props"), 12);
  EXPECT_EQ(s.Name(4), "") << "a file that lists names replaces the built-in ones";
  EXPECT_FALSE(s.Collides(12, 8));
  EXPECT_TRUE(s.Collides(12, 0));
}

TEST(PhysicsLayers, BadFilesAreRefusedWithOneMessageAndChangeNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  std::string oneSided;
  {
    std::string rows;
    for (int i = 0; i < 32; ++i) {
      std::string row(32, '1');
      // Only row 3 is changed; row 7 still has a 1 for layer 3, so the two disagree.
      if (i == 3) row[7] = '0';
      rows += (i ? ",\"" : "\"") + row + "\"";
    }
    oneSided = "[" + rows + "]";
  }
  // Layer keys run from 0 to 31, so "32" is the first one refused. In the matrix cases, replace(1,
  // 34) swaps the first row with its quotes and replace(2, 1) changes its first character.
  const Case cases[] = {
      {"not json", "{", "not a JSON object"},
      {"array", "[]", "not a JSON object"},
      {"layer out of range", R"({"layers": {"32": "Far"}})", "layer \"32\" is not a number"},
      {"layer not a number", R"({"layers": {"x": "Far"}})", "layer \"x\" is not a number"},
      {"name not a string", R"({"layers": {"3": 7}})", "name of layer 3 is not a string"},
      {"duplicate name", R"({"layers": {"3": "A", "6": "A"}})", "both named \"A\""},
      {"short matrix", R"({"matrix": [)" + Row() + "]}", "must hold 32 rows"},
      {"short row", R"({"matrix": )" + Matrix().replace(1, 34, "\"11\"") + "}",
       "does not hold 32 characters"},
      {"bad character", R"({"matrix": )" + Matrix().replace(2, 1, "x") + "}", "only 0 and 1"},
      {"one-sided entry", R"({"matrix": )" + oneSided + "}", "not symmetric at layers 3 and 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerSettings s;
    // Set before the load, so that a refused file which had already replaced some names would show
    // up in the check below.
    s.SetName(8, "Player");
    std::string error;
    EXPECT_FALSE(s.LoadText(c.text, "bad.json", &error));
    EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(s.Name(8), "Player");
    // Layers 3 and 7 are the pair that the one-sided case disagrees on, so this also catches a
    // matrix applied before its symmetry was checked.
    EXPECT_TRUE(s.Collides(3, 7));
  }
}

TEST(PhysicsLayers, MissingFileIsReported) {
  auto dir = testing_support::FreshTempDir("layers");
  LayerSettings s;
  std::string error;
  // The directory is fresh and nothing is written to it, so the file cannot exist.
  EXPECT_FALSE(s.LoadFile((dir / "none.json").string(), &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(PhysicsLayers, MasksByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // An unknown name adds no bit and does not spoil the others.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "NoSuchLayer"}), (1 << 0) | (1 << 8));
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers & (1 << 2), 0);
  // Together with the line above, this pins the default mask to every layer except 2.
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers | (1 << 2), LayerMask::kAllLayers);
}

}  // namespace
}  // namespace engine
