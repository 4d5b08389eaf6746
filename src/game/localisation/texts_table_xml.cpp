#include "game/localisation/texts_table_xml.h"

#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

void Log(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

LocalizationForText* FindRecord(const std::vector<LocalizationForText*>& records,
                                const std::string& id) {
  for (LocalizationForText* record : records) {
    if (record != nullptr && record->instanceID == id) return record;
  }
  return nullptr;
}

const LabelSlot* FindLabel(const std::vector<LabelSlot>& labels, const std::string& id) {
  for (const LabelSlot& label : labels) {
    if (label.record != nullptr && label.record->instanceID == id) return &label;
  }
  return nullptr;
}

LanguagesForText* FindEntryByName(LocalizationForText& record, const std::string& name) {
  for (LanguagesForText& entry : record.languages) {
    if (LanguageName(entry.language) == name) return &entry;
  }
  return nullptr;
}

// Shows the English text on the label; a record with entries but no English one is
// the broken-table case the loader reports.
bool SetDefaultText(const LabelSlot& label) {
  if (label.record->languages.empty()) return true;
  const LanguagesForText* english = FindLanguageEntry(*label.record, Languages::en);
  if (english == nullptr) return false;
  if (!english->text.empty() && label.showText) label.showText(english->text);
  return true;
}

}  // namespace

TableResult ParseTextsTable(std::string_view xml, TextsDocument& document) {
  document = {};
  pugi::xml_document parsed;
  if (TableResult result = xml_detail::Parse(xml, parsed); !result) return result;
  const pugi::xml_node root = parsed.document_element();
  if (std::string_view(root.name()) != "ArrayOfLocalizationForText") return TableResult::Success();
  document.rootFound = true;
  for (const pugi::xml_node labelNode : root.children("LocalizationForText")) {
    TextsDocument::Label& label = document.labels.emplace_back();
    label.id = xml_detail::Attribute(labelNode, "id");
    label.where = xml_detail::Where(xml, labelNode);
    for (const pugi::xml_node languagesNode : labelNode.children("Languages")) {
      for (const pugi::xml_node languageNode : languagesNode.children("Language")) {
        label.languages.push_back({xml_detail::Attribute(languageNode, "language"),
                                   xml_detail::InnerText(languageNode),
                                   xml_detail::Where(xml, languageNode)});
      }
    }
  }
  return TableResult::Success();
}

std::string WriteTextsTable(const std::vector<const LocalizationForText*>& records) {
  pugi::xml_document document;
  xml_detail::StartDocument(document);
  pugi::xml_node root = document.append_child("ArrayOfLocalizationForText");
  for (const LocalizationForText* record : records) {
    if (record == nullptr) continue;
    pugi::xml_node labelNode = root.append_child("LocalizationForText");
    labelNode.append_attribute("id") = record->instanceID.c_str();
    pugi::xml_node languagesNode = labelNode.append_child("Languages");
    for (const LanguagesForText& entry : record->languages) {
      pugi::xml_node languageNode = languagesNode.append_child("Language");
      languageNode.append_attribute("language") = LanguageName(entry.language).c_str();
      if (!entry.text.empty()) languageNode.text().set(entry.text.c_str());
    }
  }
  return xml_detail::Serialise(document);
}

TableResult LoadTextsTable(const TextsDocument& document,
                           const std::vector<LocalizationForText*>& records,
                           const std::vector<LabelSlot>& labels, const LogSink& log,
                           TextsLoadMode mode) {
  for (const TextsDocument::Label& node : document.labels) {
    if (!node.id) {
      return TableResult::NodeNotFound(node.where + ": LocalizationForText without an id");
    }
    LocalizationForText* record = FindRecord(records, *node.id);
    const LabelSlot* label = FindLabel(labels, *node.id);
    if (node.languages.empty()) continue;
    if (record == nullptr || label == nullptr) {
      if (mode == TextsLoadMode::kSceneStart) continue;
      return TableResult::NodeNotFound(node.where + ": no label has the id \"" + *node.id + "\"");
    }
    for (const TextsDocument::Language& language : node.languages) {
      if (!language.language) {
        return TableResult::NodeNotFound(language.where + ": Language of \"" + *node.id +
                                         "\" without a language");
      }
      LanguagesForText* entry = FindEntryByName(*record, *language.language);
      if (entry == nullptr) {
        return TableResult::NodeNotFound(language.where + ": label \"" + *node.id +
                                         "\" has no entry for language \"" + *language.language +
                                         "\"");
      }
      entry->text = language.text;
      Log(log, language.text);
      if (!SetDefaultText(*label)) {
        return TableResult::NodeNotFound(node.where + ": label \"" + *node.id +
                                         "\" has no English entry");
      }
    }
  }
  Log(log, "Text localizations are loaded!!!");
  return TableResult::Success();
}

TableResult LoadTextsTableFile(const std::filesystem::path& path,
                               const std::vector<LocalizationForText*>& records,
                               const std::vector<LabelSlot>& labels, const LogSink& log,
                               TextsLoadMode mode) {
  std::string xml;
  if (TableResult result = ReadTableFile(path, xml); !result) return result;
  TextsDocument document;
  if (TableResult result = ParseTextsTable(xml, document); !result) {
    result.detail = path.string() + ": " + result.detail;
    return result;
  }
  TableResult result = LoadTextsTable(document, records, labels, log, mode);
  if (!result) result.detail = path.string() + ": " + result.detail;
  return result;
}

TableResult SaveTextsTableFile(const std::filesystem::path& path,
                               const std::vector<const LocalizationForText*>& records,
                               const LogSink& log) {
  TableResult result = WriteTableFile(path, WriteTextsTable(records));
  if (result) Log(log, "Saved!!!");
  return result;
}

}  // namespace game
