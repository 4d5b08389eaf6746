#include "game/localisation/xml_table_detail.h"

#include <algorithm>
#include <sstream>

namespace game::detail {

engine::Result<void> Parse(std::string_view text, pugi::xml_document& document) {
  // A text that is the first thing in its element is kept as the element's value, not
  // as a node of its own: a table of 200,000 entries holds 600,000 texts, and the
  // nodes they save are a third of the parsed tree.
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!parsed) {
    const std::size_t offset = std::min<std::size_t>(parsed.offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    return NodeNotFound("line " + std::to_string(line) + ": " + parsed.description());
  }
  return {};
}

std::size_t LineIndex::Line(const pugi::xml_node& node) {
  const std::ptrdiff_t signedOffset = node.offset_debug();
  if (signedOffset < 0 || static_cast<std::size_t>(signedOffset) > text_.size()) return 0;
  const auto offset = static_cast<std::size_t>(signedOffset);
  if (offset < offset_) {
    // Asked out of order: counted again from the start.
    offset_ = 0;
    line_ = 1;
  }
  const char* from = text_.data() + offset_;
  line_ += static_cast<std::size_t>(std::count(from, text_.data() + offset, '\n'));
  offset_ = offset;
  return line_;
}

std::size_t CountChildren(const pugi::xml_node& node, const char* name) {
  std::size_t count = 0;
  for (const pugi::xml_node child : node.children(name)) {
    (void)child;
    ++count;
  }
  return count;
}

std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::string InnerText(const pugi::xml_node& node) {
  // The usual case, one run of text and nothing else, without the walk.
  pugi::xml_node current = node.first_child();
  if (!current) return node.value();
  // Walked without recursion: a hostile file may nest elements arbitrarily deep. An
  // element's own value is the text it starts with, so it comes before its children.
  std::string text = node.value();
  while (current) {
    const pugi::xml_node_type type = current.type();
    if (type == pugi::node_element || type == pugi::node_pcdata || type == pugi::node_cdata) {
      text += current.value();
    }
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current == node) break;
    current = current.next_sibling();
  }
  return text;
}

void StartDocument(pugi::xml_document& document) {
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
}

std::string Serialise(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

}  // namespace game::detail
