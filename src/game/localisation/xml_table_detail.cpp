#include "game/localisation/xml_table_detail.h"

#include <algorithm>
#include <sstream>

namespace game::detail {

engine::Result<void> Parse(std::string_view text, pugi::xml_document& document) {
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!parsed) {
    const std::size_t offset = std::min<std::size_t>(parsed.offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    return NodeNotFound("line " + std::to_string(line) + ": " + parsed.description());
  }
  return {};
}

LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  lineStarts_.push_back(0);
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    lineStarts_.push_back(i + 1);
  }
}

std::size_t LineIndex::Line(const pugi::xml_node& node) {
  const std::ptrdiff_t signedOffset = node.offset_debug();
  if (signedOffset < 0 || static_cast<std::size_t>(signedOffset) > size_) return 0;
  const auto offset = static_cast<std::size_t>(signedOffset);
  if (offset < lineStarts_[last_]) {
    // Asked out of order: the line holding `offset` is the last one starting at or before it.
    last_ = static_cast<std::size_t>(
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin() - 1);
  }
  while (last_ + 1 < lineStarts_.size() && lineStarts_[last_ + 1] <= offset) ++last_;
  return last_ + 1;
}

std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::string InnerText(const pugi::xml_node& node) {
  // The usual case, one run of text and nothing else, without the walk.
  pugi::xml_node current = node.first_child();
  if (current && !current.next_sibling() &&
      (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)) {
    return current.value();
  }
  // Walked without recursion: a hostile file may nest elements arbitrarily deep.
  std::string text;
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

}  // namespace game::detail
