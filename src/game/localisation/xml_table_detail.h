#pragma once

// Private to the table readers and writers: the pugixml helpers they share. Kept out
// of the public headers so that nothing else depends on the XML library.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/localisation/table_result.h"

namespace game::detail {

// Parses `text` as a whole document. Whitespace-only text of a leaf element is kept,
// because a label may really consist of spaces; indentation between elements is not.
engine::Result<void> Parse(std::string_view text, pugi::xml_document& document);

// The line of every node of one parsed text. The readers ask in document order, so the
// newlines are counted onward from the node asked last: naming the line of each of
// 200,000 nodes reads the text once, and nothing is kept per line.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {}

  // The line (from 1) of a node of the parsed text; 0 when it is not known.
  std::size_t Line(const pugi::xml_node& node);

 private:
  std::string_view text_;
  std::size_t offset_ = 0;  // where the node asked last starts
  std::size_t line_ = 1;    // and its line
};

// How many children of that name the node has (to size what is read from them).
std::size_t CountChildren(const pugi::xml_node& node, const char* name);

// The node's attribute of that name, or none when it is absent.
std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name);

// All character data below the node (text and CDATA), entities decoded, in order.
std::string InnerText(const pugi::xml_node& node);

// A document holding only the XML declaration, ready for the root element.
void StartDocument(pugi::xml_document& document);

// The document as UTF-8 text with two-space indentation.
std::string Serialise(const pugi::xml_document& document);

}  // namespace game::detail
