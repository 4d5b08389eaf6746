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

// The line of every node of one parsed text. The starts of the lines are found once,
// and the readers ask in document order, so naming the line of each of 200,000 nodes
// costs a step or two from the line asked last, not a scan from the start of the file.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The line (from 1) of a node of the parsed text; 0 when it is not known.
  std::size_t Line(const pugi::xml_node& node);

 private:
  std::size_t size_;
  std::vector<std::size_t> lineStarts_;
  std::size_t last_ = 0;  // index of the line asked last
};

// The node's attribute of that name, or none when it is absent.
std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name);

// All character data below the node (text and CDATA), entities decoded, in order.
std::string InnerText(const pugi::xml_node& node);

// A document holding only the XML declaration, ready for the root element.
void StartDocument(pugi::xml_document& document);

// The document as UTF-8 text with two-space indentation.
std::string Serialise(const pugi::xml_document& document);

}  // namespace game::detail
