#pragma once

// Private to the table readers and writers: the pugixml helpers they share. Kept out
// of the public headers so that nothing else depends on the XML library.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/localisation/table_result.h"

namespace game::detail {

// The line of every node of one text. The starts of the lines are found once, before
// the text is parsed (parsing in place changes it), and the readers ask in document
// order, so naming the line of each of 200,000 nodes costs a step or two from the line
// asked last, not a scan from the start of the file.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The line (from 1) of a node of the parsed text, or of an offset in it; 0 when it
  // is not known.
  std::size_t Line(const pugi::xml_node& node);
  std::size_t LineAt(std::size_t offset);

 private:
  std::size_t size_;
  // Offsets fit in 32 bits (tables are far smaller); lines past 4 GiB are not known.
  std::vector<std::uint32_t> lineStarts_;
  std::size_t last_ = 0;  // index of the line asked last
};

// Parses `text` as a whole document, in place: the document points into `text` and
// changes it, so keep it while the document is read and do not read it as the file
// any more; `lines` is made from it first. Whitespace-only text of a leaf element is
// kept, because a label may really consist of spaces; indentation between elements is
// not.
engine::Result<void> ParseInPlace(std::string& text, LineIndex& lines,
                                  pugi::xml_document& document);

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
