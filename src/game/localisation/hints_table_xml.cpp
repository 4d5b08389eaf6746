#include "game/localisation/hints_table_xml.h"

#include "game/localisation/hint_table.h"
#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

void Log(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

}  // namespace

TableResult ParseHintsTable(std::string_view xml, HintsDocument& document) {
  document = {};
  pugi::xml_document parsed;
  if (TableResult result = xml_detail::Parse(xml, parsed); !result) return result;
  const pugi::xml_node root = parsed.document_element();
  if (std::string_view(root.name()) != "ArrayOfPopUp") return TableResult::Success();
  document.rootFound = true;
  for (const pugi::xml_node popUpNode : root.children("PopUp")) {
    HintsDocument::PopUp& popUp = document.popUps.emplace_back();
    popUp.name = xml_detail::Attribute(popUpNode, "name");
    popUp.where = xml_detail::Where(xml, popUpNode);
    for (const pugi::xml_node hintsNode : popUpNode.children("Hints")) {
      for (const pugi::xml_node hintNode : hintsNode.children("Hint")) {
        popUp.hints.push_back({xml_detail::Attribute(hintNode, "language"),
                               xml_detail::InnerText(hintNode), xml_detail::Where(xml, hintNode)});
      }
    }
  }
  return TableResult::Success();
}

std::string WriteHintsTable(const std::vector<game::PopUp>& popUps) {
  pugi::xml_document document;
  xml_detail::StartDocument(document);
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
  return xml_detail::Serialise(document);
}

TableResult LoadHintsTable(const HintsDocument& document, std::vector<game::PopUp>& popUps,
                           const LogSink& log) {
  for (const HintsDocument::PopUp& node : document.popUps) {
    if (!node.name) return TableResult::NodeNotFound(node.where + ": PopUp without a name");
    game::PopUp* popUp = FindHint(popUps, *node.name);
    if (popUp == nullptr) popUp = &popUps.emplace_back(*node.name);
    for (const HintsDocument::Hint& hint : node.hints) {
      if (!hint.language) {
        return TableResult::NodeNotFound(hint.where + ": Hint of \"" + *node.name +
                                         "\" without a language");
      }
      DisplayedText* entry = nullptr;
      for (DisplayedText& candidate : popUp->displayedTexts) {
        if (LanguageName(candidate.language) == *hint.language) {
          entry = &candidate;
          break;
        }
      }
      if (entry == nullptr) {
        return TableResult::NodeNotFound(hint.where + ": hint \"" + *node.name +
                                         "\" has no entry for language \"" + *hint.language + "\"");
      }
      entry->text = hint.text;
    }
  }
  if (document.popUps.size() < popUps.size()) Log(log, "xmlNodeList.Count < popUps.Count");
  Log(log, "Hints are loaded!!!");
  return TableResult::Success();
}

TableResult LoadHintsTableFile(const std::filesystem::path& path, std::vector<game::PopUp>& popUps,
                               const LogSink& log) {
  std::string xml;
  if (TableResult result = ReadTableFile(path, xml); !result) return result;
  HintsDocument document;
  if (TableResult result = ParseHintsTable(xml, document); !result) {
    result.detail = path.string() + ": " + result.detail;
    return result;
  }
  TableResult result = LoadHintsTable(document, popUps, log);
  if (!result) result.detail = path.string() + ": " + result.detail;
  return result;
}

TableResult SaveHintsTableFile(const std::filesystem::path& path,
                               const std::vector<game::PopUp>& popUps, const LogSink& log) {
  TableResult result = WriteTableFile(path, WriteHintsTable(popUps));
  if (result) Log(log, "Hints are saved!!!");
  return result;
}

}  // namespace game
