/*
 * Moves hint tables between XML and the in-memory list in two stages. Parsing turns the text into
 * a HintsDocument with line numbers and judges only whether it is XML; loading then matches that
 * document to the hints by name and language and reports the first node that does not fit. The
 * file functions wrap these stages and put the path in front of parsing and loading errors.
 * Loading changes the list as it goes, so a caller that needs all or nothing must work on a copy.
 */
#include "game/localisation/hints_table_xml.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "game/localisation/name_index.h"
#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

void LogHintsTable(const LogSink& log, const std::string& line) {
  // An empty sink is allowed and means no logging.
  if (log) log(line);
}

}  // namespace

engine::Result<HintsDocument> ParseHintsTable(std::string_view xml) {
  // Makes the copy that the in-place parse needs, as a view's text may not be changed.
  return ParseHintsTable(std::string(xml));
}

engine::Result<HintsDocument> ParseHintsTable(std::string&& xml) {
  HintsDocument document;
  // Built from the text before the parse starts working in that same buffer.
  detail::LineIndex lines(xml);
  pugi::xml_document parsed;
  if (engine::Result<void> result = detail::ParseInPlace(xml, lines, parsed); !result) {
    return result.error();
  }
  const pugi::xml_node root = parsed.document_element();
  // Another root element is no error here: the document comes back empty with `rootFound` false,
  // and the caller decides what that means.
  if (std::string_view(root.name()) != "ArrayOfPopUp") return document;
  document.rootFound = true;
  document.popUps.reserve(detail::CountChildren(root, "PopUp"));
  for (const pugi::xml_node popUpNode : root.children("PopUp")) {
    HintsDocument::PopUp& popUp = document.popUps.emplace_back();
    popUp.name = detail::Attribute(popUpNode, "name");
    popUp.line = lines.Line(popUpNode);
    popUp.hints.reserve(kLanguageCount);
    // If a PopUp has several Hints elements, their entries are gathered into one list in file
    // order.
    for (const pugi::xml_node hintsNode : popUpNode.children("Hints")) {
      for (const pugi::xml_node hintNode : hintsNode.children("Hint")) {
        popUp.hints.push_back({detail::Attribute(hintNode, "language"), detail::InnerText(hintNode),
                               lines.Line(hintNode)});
      }
    }
  }
  return document;
}

std::string WriteHintsTable(const std::vector<game::PopUp>& popUps) {
  pugi::xml_document document;
  detail::StartDocument(document);
  pugi::xml_node root = document.append_child("ArrayOfPopUp");
  for (const game::PopUp& popUp : popUps) {
    pugi::xml_node popUpNode = root.append_child("PopUp");
    popUpNode.append_attribute("name") = popUp.name.c_str();
    pugi::xml_node hintsNode = popUpNode.append_child("Hints");
    for (const DisplayedText& entry : popUp.displayedTexts) {
      pugi::xml_node hintNode = hintsNode.append_child("Hint");
      // The name is derived from the language value; the entry's own `langName` is not written.
      hintNode.append_attribute("language") = LanguageName(entry.language).c_str();
      // An empty text leaves the Hint element in place without content, so the language still
      // appears in the file.
      if (!entry.text.empty()) hintNode.text().set(entry.text.c_str());
    }
  }
  return detail::Serialise(document);
}

engine::Result<void> LoadHintsTable(const HintsDocument& document, std::vector<game::PopUp>& popUps,
                                    const LogSink& log) {
  // By name, the first hint of that name, as a search from the front would find it.
  // The index keeps positions and reads the names from the table, so appending may
  // move the hints.
  popUps.reserve(popUps.size() + document.popUps.size());
  const auto nameAt = [&popUps](std::uint32_t i) { return std::string_view(popUps[i].name); };
  // Sized for the case where every name in the file is new.
  detail::NameIndex byName(popUps.size() + document.popUps.size());
  for (std::size_t i = 0; i < popUps.size(); ++i) {
    (void)byName.Insert(popUps[i].name, static_cast<std::uint32_t>(i), nameAt);
  }
  const std::vector<HintsDocument::PopUp>& nodes = document.popUps;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const HintsDocument::PopUp& node = nodes[n];
    // Lookups started a few hints ahead, so that they do not each wait for memory.
    if (n + 8 < nodes.size() && nodes[n + 8].name) byName.Prefetch(*nodes[n + 8].name);
    if (!node.name) return NodeNotFound(LineName(node.line) + ": PopUp without a name");
    const auto index = static_cast<std::uint32_t>(popUps.size());
    // A new name is recorded under the position its hint is about to take.
    const std::optional<std::uint32_t> found = byName.Insert(*node.name, index, nameAt);
    if (!found) popUps.emplace_back(*node.name);
    game::PopUp& popUp = popUps[found.value_or(index)];
    for (const HintsDocument::Hint& hint : node.hints) {
      if (!hint.language) {
        return NodeNotFound(LineName(hint.line) + ": Hint of \"" + *node.name +
                            "\" without a language");
      }
      // The first entry whose language is called so; the name is read once per hint.
      const std::optional<Languages> named = LanguageFromName(*hint.language);
      DisplayedText* entry = nullptr;
      for (DisplayedText& candidate : popUp.displayedTexts) {
        // When the attribute is not a name LanguageFromName knows, the comparison falls back to
        // the text of each entry's language name.
        if (named ? candidate.language == *named
                  : LanguageName(candidate.language) == *hint.language) {
          entry = &candidate;
          break;
        }
      }
      if (entry == nullptr) {
        return NodeNotFound(LineName(hint.line) + ": hint \"" + *node.name +
                            "\" has no entry for language \"" + *hint.language + "\"");
      }
      // Assigned even when empty, so an empty Hint in the file clears the text in the table.
      entry->text = hint.text;
    }
  }
  // The table is counted after appending: 5 hints and a file of 3, one of them new, compare as 3 <
  // 6. The load still succeeds.
  if (document.popUps.size() < popUps.size())
    LogHintsTable(log, "xmlNodeList.Count < popUps.Count");
  LogHintsTable(log, "Hints are loaded!!!");
  return {};
}

engine::Result<void> LoadHintsTableFile(const std::filesystem::path& path,
                                        std::vector<game::PopUp>& popUps, const LogSink& log) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  // The text is handed over and parsed in its own buffer; `xml` must not be used after this.
  engine::Result<HintsDocument> document = ParseHintsTable(std::move(*xml));
  if (!document) return NodeNotFound(path.string() + ": " + document.error().place);
  engine::Result<void> result = LoadHintsTable(*document, popUps, log);
  if (!result) return NodeNotFound(path.string() + ": " + result.error().place);
  return result;
}

engine::Result<void> SaveHintsTableFile(const std::filesystem::path& path,
                                        const std::vector<game::PopUp>& popUps,
                                        const LogSink& log) {
  // The complete text is built in memory before WriteTableFile is called.
  engine::Result<void> result = WriteTableFile(path, WriteHintsTable(popUps));
  if (result) LogHintsTable(log, "Hints are saved!!!");
  return result;
}

}  // namespace game
