// The index the table readers find names by: the first entry of a name wins, names that
// share a hash are told apart, and growing keeps every entry.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/localisation/name_index.h"

namespace game::detail {
namespace {

struct Table {
  std::vector<std::string> names;
  auto NameAt() const {
    return [this](std::uint32_t i) { return std::string_view(names[i]); };
  }
};

TEST(NameIndex, TheFirstEntryOfANameStaysAndLaterOnesAreReported) {
  Table table{{"Open", "Closed", "Open", "", "Closed", ""}};
  NameIndex index;
  std::vector<std::optional<std::uint32_t>> firsts;
  for (std::uint32_t i = 0; i < table.names.size(); ++i) {
    firsts.push_back(index.Insert(table.names[i], i, table.NameAt()));
  }
  const std::vector<std::optional<std::uint32_t>> expected = {std::nullopt, std::nullopt, 0u,
                                                              std::nullopt, 1u,           3u};
  EXPECT_EQ(firsts, expected);
  EXPECT_EQ(index.Find("Open", table.NameAt()), 0u);
  EXPECT_EQ(index.Find("Closed", table.NameAt()), 1u);
  EXPECT_EQ(index.Find("", table.NameAt()), 3u);
  EXPECT_EQ(index.Find("open", table.NameAt()), std::nullopt);
  EXPECT_EQ(index.Find("Ope", table.NameAt()), std::nullopt);
}

TEST(NameIndex, GrowingFromNothingKeepsEveryName) {
  // Sized for none, so the slots are rebuilt many times on the way.
  Table table;
  for (int i = 0; i < 50000; ++i) table.names.push_back("hint_" + std::to_string(i));
  NameIndex index;
  for (std::uint32_t i = 0; i < table.names.size(); ++i) {
    ASSERT_EQ(index.Insert(table.names[i], i, table.NameAt()), std::nullopt) << table.names[i];
  }
  for (std::uint32_t i = 0; i < table.names.size(); ++i) {
    index.Prefetch(table.names[i]);
    ASSERT_EQ(index.Find(table.names[i], table.NameAt()), i) << table.names[i];
  }
  EXPECT_EQ(index.Find("hint_50000", table.NameAt()), std::nullopt);
  EXPECT_EQ(index.Find("hint_", table.NameAt()), std::nullopt);
}

TEST(NameIndex, NamesAreComparedWholeNotByTheirHashAlone) {
  // Names with bytes past a terminating zero, and names that are prefixes of others.
  Table table{{std::string("a\0b", 3), std::string("a\0c", 3), "a", "ab", "abc"}};
  NameIndex index(table.names.size());
  for (std::uint32_t i = 0; i < table.names.size(); ++i) {
    EXPECT_EQ(index.Insert(table.names[i], i, table.NameAt()), std::nullopt) << i;
  }
  for (std::uint32_t i = 0; i < table.names.size(); ++i) {
    EXPECT_EQ(index.Find(table.names[i], table.NameAt()), i) << i;
  }
}

}  // namespace
}  // namespace game::detail
