#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// A hints table of `count` hints named "hint_0", "hint_1", ..., each with a text in
// every language ("text 0 en"), as the translators' tools write it: one node a line.
std::string LargeHintsTable(std::size_t count);

// A labels table of `count` labels with the ids "label_0", "label_1", ..., each with
// a text in every language.
std::string LargeTextsTable(std::size_t count);

}  // namespace testing_support
