#pragma once

// Private to the table readers and writers: the pugixml helpers they share. Kept out
// of the public headers so that nothing else depends on the XML library.

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "game/localisation/table_result.h"

namespace game::xml_detail {

// Parses `text` as a whole document. Whitespace-only text of a leaf element is kept,
// because a label may really consist of spaces; indentation between elements is not.
TableResult Parse(std::string_view text, pugi::xml_document& document);

// "line N" of a node in the parsed text, for the authoring tools' messages.
std::string Where(std::string_view text, const pugi::xml_node& node);

// The node's attribute of that name, or none when it is absent.
std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name);

// All character data below the node (text and CDATA), entities decoded, in order.
std::string InnerText(const pugi::xml_node& node);

// A document holding only the XML declaration, ready for the root element.
void StartDocument(pugi::xml_document& document);

// The document as UTF-8 text with two-space indentation.
std::string Serialise(const pugi::xml_document& document);

}  // namespace game::xml_detail
