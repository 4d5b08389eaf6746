/*
 * Checks the table of which of 32 layers collide with which: edits made in code, loading from JSON
 * text and from the game's layers.json, and the errors for malformed text. Matrix supplies
 * well-formed rows that some error cases then damage in one spot. A failed load yields an error
 * holding the place name that was passed in and a message with the expected phrase.
 */
#include "engine/physics/collision_matrix.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Clears an entry together with its mirror: Matrix(8, 12) puts a 0 in row 8, column 12 and in row
// 12, column 8. The default -1 matches no row and leaves all ones; pass both indices or neither.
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

TEST(CollisionMatrix, EntriesAreSymmetricAndBumpTheVersion) {
  CollisionMatrix s;
  const uint32_t v = s.version();
  s.SetCollides(8, 9, false);
  EXPECT_FALSE(s.Collides(8, 9));
  EXPECT_FALSE(s.Collides(9, 8));
  EXPECT_TRUE(s.Collides(8, 8));
  EXPECT_EQ(s.CollisionMask(8), ~(1u << 9));
  EXPECT_GT(s.version(), v);
}

TEST(CollisionMatrix, LoadsRowsAndTheGameFile) {
  const Result<CollisionMatrix> s = CollisionMatrix::FromText(
      R"({"layers": {"0": "Default"}, "matrix": )" + Matrix(8, 12) + "}", "test.json");
  ASSERT_TRUE(s) << s.error().Text();
  EXPECT_FALSE(s->Collides(12, 8));
  EXPECT_TRUE(s->Collides(12, 0));
  const Result<CollisionMatrix> game =
      CollisionMatrix::FromFile(std::string(HUSHTOWN_SOURCE_DIR) + "/data/layers.json");
  ASSERT_TRUE(game) << game.error().Text();
  EXPECT_TRUE(game->Collides(8, 9));
}

TEST(CollisionMatrix, BadFilesAreOneErrorNamingTheFile) {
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
      // Row 7 keeps its 1 for layer 3, which makes the table one-sided.
      if (i == 3) row[7] = '0';
      rows += (i ? ",\"" : "\"") + row + "\"";
    }
    oneSided = "[" + rows + "]";
  }
  const std::string row = "\"" + std::string(32, '1') + "\"";
  // The text of Matrix() opens with a bracket and a quote, so replace(1, 34) swaps the whole first
  // row with its two quotes, and replace(2, 1) changes that row's first character.
  const Case cases[] = {
      {"not json", "{", "not a JSON object"},
      {"short matrix", R"({"matrix": [)" + row + "]}", "must hold 32 rows"},
      {"short row", R"({"matrix": )" + Matrix().replace(1, 34, "\"11\"") + "}",
       "does not hold 32 characters"},
      {"bad character", R"({"matrix": )" + Matrix().replace(2, 1, "x") + "}", "only 0 and 1"},
      {"one-sided entry", R"({"matrix": )" + oneSided + "}", "not symmetric at layers 3 and 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<CollisionMatrix> s = CollisionMatrix::FromText(c.text, "bad.json");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().place, "bad.json");
    EXPECT_NE(s.error().message.find(c.message), std::string::npos) << s.error().message;
  }
}

}  // namespace
}  // namespace engine
