#include "game/localisation/xml_table_detail.h"

#include <algorithm>
#include <utility>

namespace game::detail {

engine::Result<void> ParseInPlace(std::string& text, LineIndex& lines,
                                  pugi::xml_document& document) {
  // A text that is the first thing in its element is kept as the element's value, not
  // as a node of its own: a table of 200,000 entries holds 600,000 texts, and the
  // nodes they save are a third of the parsed tree. Parsing in place saves a copy of
  // the whole file.
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_auto);
  if (!parsed) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0));
    return NodeNotFound("line " + std::to_string(lines.LineAt(offset)) + ": " +
                        parsed.description());
  }
  return {};
}

LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  lineStarts_.push_back(0);
  const std::size_t known = std::min<std::size_t>(text.size(), UINT32_MAX);
  for (std::size_t i = text.find('\n'); i < known; i = text.find('\n', i + 1)) {
    lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));
  }
}

std::size_t LineIndex::Line(const pugi::xml_node& node) {
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0 || static_cast<std::size_t>(offset) > size_) return 0;
  return LineAt(static_cast<std::size_t>(offset));
}

std::size_t LineIndex::LineAt(std::size_t offset) {
  offset = std::min(offset, size_);
  if (offset > UINT32_MAX) return 0;
  if (offset < lineStarts_[last_]) {
    // Asked out of order: the line holding `offset` is the last one starting at or before it.
    last_ = static_cast<std::size_t>(
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin() - 1);
  }
  while (last_ + 1 < lineStarts_.size() && lineStarts_[last_ + 1] <= offset) ++last_;
  return last_ + 1;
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
  // Straight into one string: a stream would hold the text twice.
  struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
      text.append(static_cast<const char*>(data), size);
    }
  };
  StringWriter out;
  document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return std::move(out.text);
}

}  // namespace game::detail
