#include "game/localisation/xml_table_detail.h"

#include <algorithm>
#include <sstream>

namespace game::xml_detail {

TableResult Parse(std::string_view text, pugi::xml_document& document) {
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!parsed) {
    const std::size_t offset = std::min<std::size_t>(parsed.offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    return TableResult::NodeNotFound("line " + std::to_string(line) + ": " + parsed.description());
  }
  return TableResult::Success();
}

std::string Where(std::string_view text, const pugi::xml_node& node) {
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0 || static_cast<std::size_t>(offset) > text.size())
    return "<" + std::string(node.name()) + ">";
  const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
  return "line " + std::to_string(line);
}

std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::string InnerText(const pugi::xml_node& node) {
  // Walked without recursion: a hostile file may nest elements arbitrarily deep.
  std::string text;
  pugi::xml_node current = node.first_child();
  while (current) {
    if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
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

}  // namespace game::xml_detail
