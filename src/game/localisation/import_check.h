#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

// What refuses a translated table before the import applies it: a name, an id, a
// language or a text that is not UTF-8 (Latin-1 bytes in a file declared UTF-8), and
// a hint name or a label id given twice in the table (the last would silently win).
// One line per problem, each naming the file, the line and the name.
std::vector<std::string> ImportProblems(const std::string& file, const HintsDocument& document);
std::vector<std::string> ImportProblems(const std::string& file, const TextsDocument& document);

// `text` for a message: bytes that are not UTF-8 written as \xNN.
std::string PrintableText(std::string_view text);

}  // namespace game
