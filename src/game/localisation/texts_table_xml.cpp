#include "game/localisation/texts_table_xml.h"

#include <string_view>
#include <unordered_map>

#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

void Log(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

// The first record and the first label of each id, as a search from the front would
// find them, so that a table of many labels is applied in one pass.
struct IdIndex {
  std::unordered_map<std::string_view, LocalizationForText*> records;
  std::unordered_map<std::string_view, const LabelSlot*> labels;

  IdIndex(const std::vector<LocalizationForText*>& from, const std::vector<LabelSlot>& slots) {
    records.reserve(from.size());
    for (LocalizationForText* record : from) {
      if (record != nullptr) records.emplace(record->instanceID, record);
    }
    labels.reserve(slots.size());
    for (const LabelSlot& label : slots) {
      if (label.record != nullptr) labels.emplace(label.record->instanceID, &label);
    }
  }
  template <class Map>
  static auto Find(const Map& map, const std::string& id) -> typename Map::mapped_type {
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
  }
};

LanguagesForText* FindEntryByName(LocalizationForText& record, const std::string& name) {
  // The name is read once; an entry whose language has no name is matched by its digits.
  const std::optional<Languages> named = LanguageFromName(name);
  for (LanguagesForText& entry : record.languages) {
    if (named ? entry.language == *named : LanguageName(entry.language) == name) return &entry;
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

engine::Result<TextsDocument> ParseTextsTable(std::string_view xml) {
  TextsDocument document;
  pugi::xml_document parsed;
  if (engine::Result<void> result = detail::Parse(xml, parsed); !result) return result.error();
  const pugi::xml_node root = parsed.document_element();
  if (std::string_view(root.name()) != "ArrayOfLocalizationForText") return document;
  document.rootFound = true;
  detail::LineIndex lines(xml);
  for (const pugi::xml_node labelNode : root.children("LocalizationForText")) {
    TextsDocument::Label& label = document.labels.emplace_back();
    label.id = detail::Attribute(labelNode, "id");
    label.line = lines.Line(labelNode);
    label.languages.reserve(kLanguageCount);
    for (const pugi::xml_node languagesNode : labelNode.children("Languages")) {
      for (const pugi::xml_node languageNode : languagesNode.children("Language")) {
        label.languages.push_back({detail::Attribute(languageNode, "language"),
                                   detail::InnerText(languageNode), lines.Line(languageNode)});
      }
    }
  }
  return document;
}

std::string WriteTextsTable(const std::vector<const LocalizationForText*>& records) {
  pugi::xml_document document;
  detail::StartDocument(document);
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
  return detail::Serialise(document);
}

engine::Result<void> LoadTextsTable(const TextsDocument& document,
                                    const std::vector<LocalizationForText*>& records,
                                    const std::vector<LabelSlot>& labels, const LogSink& log,
                                    TextsLoadMode mode) {
  const IdIndex index(records, labels);
  for (const TextsDocument::Label& node : document.labels) {
    if (!node.id) {
      return NodeNotFound(LineName(node.line) + ": LocalizationForText without an id");
    }
    LocalizationForText* record = IdIndex::Find(index.records, *node.id);
    const LabelSlot* label = IdIndex::Find(index.labels, *node.id);
    if (node.languages.empty()) continue;
    if (record == nullptr || label == nullptr) {
      if (mode == TextsLoadMode::kSceneStart) continue;
      return NodeNotFound(LineName(node.line) + ": no label has the id \"" + *node.id + "\"");
    }
    for (const TextsDocument::Language& language : node.languages) {
      if (!language.language) {
        return NodeNotFound(LineName(language.line) + ": Language of \"" + *node.id +
                            "\" without a language");
      }
      LanguagesForText* entry = FindEntryByName(*record, *language.language);
      if (entry == nullptr) {
        return NodeNotFound(LineName(language.line) + ": label \"" + *node.id +
                            "\" has no entry for language \"" + *language.language + "\"");
      }
      entry->text = language.text;
      Log(log, language.text);
      if (!SetDefaultText(*label)) {
        return NodeNotFound(LineName(node.line) + ": label \"" + *node.id +
                            "\" has no English entry");
      }
    }
  }
  Log(log, "Text localizations are loaded!!!");
  return {};
}

engine::Result<void> LoadTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<LocalizationForText*>& records,
                                        const std::vector<LabelSlot>& labels, const LogSink& log,
                                        TextsLoadMode mode) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  engine::Result<TextsDocument> document = ParseTextsTable(*xml);
  if (!document) return NodeNotFound(path.string() + ": " + document.error().place);
  engine::Result<void> result = LoadTextsTable(*document, records, labels, log, mode);
  if (!result) return NodeNotFound(path.string() + ": " + result.error().place);
  return result;
}

engine::Result<void> SaveTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<const LocalizationForText*>& records,
                                        const LogSink& log) {
  engine::Result<void> result = WriteTableFile(path, WriteTextsTable(records));
  if (result) Log(log, "Saved!!!");
  return result;
}

}  // namespace game
