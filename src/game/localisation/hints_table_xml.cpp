#include "game/localisation/hints_table_xml.h"

#include <string_view>
#include <unordered_map>

#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

void Log(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

}  // namespace

engine::Result<HintsDocument> ParseHintsTable(std::string_view xml) {
  HintsDocument document;
  pugi::xml_document parsed;
  if (engine::Result<void> result = detail::Parse(xml, parsed); !result) return result.error();
  const pugi::xml_node root = parsed.document_element();
  if (std::string_view(root.name()) != "ArrayOfPopUp") return document;
  document.rootFound = true;
  detail::LineIndex lines(xml);
  for (const pugi::xml_node popUpNode : root.children("PopUp")) {
    HintsDocument::PopUp& popUp = document.popUps.emplace_back();
    popUp.name = detail::Attribute(popUpNode, "name");
    popUp.line = lines.Line(popUpNode);
    popUp.hints.reserve(kLanguageCount);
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
      hintNode.append_attribute("language") = LanguageName(entry.language).c_str();
      if (!entry.text.empty()) hintNode.text().set(entry.text.c_str());
    }
  }
  return detail::Serialise(document);
}

engine::Result<void> LoadHintsTable(const HintsDocument& document, std::vector<game::PopUp>& popUps,
                                    const LogSink& log) {
  // By name, the first hint of that name, as a search from the front would find it.
  // The room for every hint the file may add is made first, so appending moves no hint
  // and the keys, which view the names, stay valid.
  popUps.reserve(popUps.size() + document.popUps.size());
  std::unordered_map<std::string_view, std::size_t> byName;
  byName.reserve(popUps.size() + document.popUps.size());
  for (std::size_t i = 0; i < popUps.size(); ++i) byName.emplace(popUps[i].name, i);
  for (const HintsDocument::PopUp& node : document.popUps) {
    if (!node.name) return NodeNotFound(LineName(node.line) + ": PopUp without a name");
    std::size_t index = 0;
    if (auto found = byName.find(*node.name); found != byName.end()) {
      index = found->second;
    } else {
      index = popUps.size();
      popUps.emplace_back(*node.name);
      byName.emplace(popUps.back().name, index);
    }
    game::PopUp& popUp = popUps[index];
    for (const HintsDocument::Hint& hint : node.hints) {
      if (!hint.language) {
        return NodeNotFound(LineName(hint.line) + ": Hint of \"" + *node.name +
                            "\" without a language");
      }
      // The first entry whose language is called so; the name is read once per hint.
      const std::optional<Languages> named = LanguageFromName(*hint.language);
      DisplayedText* entry = nullptr;
      for (DisplayedText& candidate : popUp.displayedTexts) {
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
      entry->text = hint.text;
    }
  }
  if (document.popUps.size() < popUps.size()) Log(log, "xmlNodeList.Count < popUps.Count");
  Log(log, "Hints are loaded!!!");
  return {};
}

engine::Result<void> LoadHintsTableFile(const std::filesystem::path& path,
                                        std::vector<game::PopUp>& popUps, const LogSink& log) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  engine::Result<HintsDocument> document = ParseHintsTable(*xml);
  if (!document) return NodeNotFound(path.string() + ": " + document.error().place);
  engine::Result<void> result = LoadHintsTable(*document, popUps, log);
  if (!result) return NodeNotFound(path.string() + ": " + result.error().place);
  return result;
}

engine::Result<void> SaveHintsTableFile(const std::filesystem::path& path,
                                        const std::vector<game::PopUp>& popUps,
                                        const LogSink& log) {
  engine::Result<void> result = WriteTableFile(path, WriteHintsTable(popUps));
  if (result) Log(log, "Hints are saved!!!");
  return result;
}

}  // namespace game
