/*
 * Moves label texts between XML and the labels' records. Loading goes in stages, each ending at
 * its first failure: the file is read, the whole text becomes a TextsDocument that owns its
 * strings, and only then are records touched. Malformed XML therefore changes no record, while a
 * bad node met in the last stage leaves the texts before it assigned. That stage finds ids through
 * IdIndex, which borrows the caller's vectors for the length of the call. Saving goes the other
 * way, from records to one string to the file.
 */
#include "game/localisation/texts_table_xml.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "game/localisation/name_index.h"
#include "game/localisation/table_file.h"
#include "game/localisation/xml_table_detail.h"

namespace game {

namespace {

// The sink may be empty; testing it here lets the callers log without a check of their own.
void LogTextsTable(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

// The first record and the first label of each id, as a search from the front would
// find them, so that a table of many labels is applied in one pass. The labels are
// usually the records' own (the tools and the scene start pass one label per record,
// in order); then one index serves both.
class IdIndex {
 public:
  // The initialisers rely on the order in which the members are declared: sameOrder_ must be set
  // before byLabel_, whose size depends on it. When one index serves both sides, byLabel_ is made
  // with size 0 and stays unused.
  IdIndex(const std::vector<LocalizationForText*>& records, const std::vector<LabelSlot>& labels)
      : records_(records),
        labels_(labels),
        sameOrder_(SameOrder(records, labels)),
        byRecord_(records.size()),
        byLabel_(sameOrder_ ? 0 : labels.size()) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Null slots are skipped, but the number stored is the position in the full vector: {null,
      // A, B} stores 1 for A and 2 for B. Find relies on this to index records_ and labels_
      // directly.
      if (records[i] != nullptr) {
        (void)byRecord_.Insert(records[i]->instanceID, static_cast<std::uint32_t>(i), RecordId());
      }
    }
    if (sameOrder_) return;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].record != nullptr) {
        (void)byLabel_.Insert(labels[i].record->instanceID, static_cast<std::uint32_t>(i),
                              LabelId());
      }
    }
  }

  // A null pointer means that side has no such id. `label` points into the caller's vector, so it
  // lasts only as long as that vector is left unchanged.
  struct Found {
    LocalizationForText* record = nullptr;
    const LabelSlot* label = nullptr;
  };
  Found Find(std::string_view id) const {
    Found found;
    const std::optional<std::uint32_t> record = byRecord_.Find(id, RecordId());
    if (record) found.record = records_[*record];
    // In the same order, the label at a position holds the very record found there, so the first
    // record with an id also gives the first label with it and no second lookup is needed.
    if (sameOrder_) {
      if (record) found.label = &labels_[*record];
      return found;
    }
    const std::optional<std::uint32_t> label = byLabel_.Find(id, LabelId());
    if (label) found.label = &labels_[*label];
    return found;
  }
  void Prefetch(std::string_view id) const {
    byRecord_.Prefetch(id);
    if (!sameOrder_) byLabel_.Prefetch(id);
  }

 private:
  // Compares pointers, not ids: two distinct records sharing an id do not count as the same. Nulls
  // at the same position match, and so do two empty vectors.
  static bool SameOrder(const std::vector<LocalizationForText*>& records,
                        const std::vector<LabelSlot>& labels) {
    if (records.size() != labels.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (labels[i].record != records[i]) return false;
    }
    return true;
  }

  // The ids of the positions the index holds.
  struct RecordIdAt {
    const std::vector<LocalizationForText*>& records;
    // Needs no null check, because the constructor inserts only positions whose record is set. The
    // view refers to the record's own id, so ids must not change while the index is in use.
    std::string_view operator()(std::uint32_t i) const { return records[i]->instanceID; }
  };
  struct LabelIdAt {
    const std::vector<LabelSlot>& labels;
    std::string_view operator()(std::uint32_t i) const { return labels[i].record->instanceID; }
  };
  RecordIdAt RecordId() const { return {records_}; }
  LabelIdAt LabelId() const { return {labels_}; }

  // Borrowed, not copied: both vectors must outlive the index and keep their order, since the
  // indexes hold bare positions in them.
  const std::vector<LocalizationForText*>& records_;
  const std::vector<LabelSlot>& labels_;
  bool sameOrder_;
  detail::NameIndex byRecord_;
  detail::NameIndex byLabel_;
};

// How many entries ahead the loops over a table start their index lookups.
constexpr std::size_t kLookAhead = 8;

// Returns the first match, so a language listed twice in a record has only its first entry filled.
// The pointer leads into record.languages and holds until that vector is resized.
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
  // An empty English text or a label without showText still counts as success; the label just
  // keeps what it shows.
  if (!english->text.empty() && label.showText) label.showText(english->text);
  return true;
}

}  // namespace

engine::Result<TextsDocument> ParseTextsTable(std::string_view xml) {
  // The copy is needed because parsing writes into its buffer, which a view does not allow. The
  // temporary string selects the && overload, so this does not call itself.
  return ParseTextsTable(std::string(xml));
}

engine::Result<TextsDocument> ParseTextsTable(std::string&& xml) {
  // Takes copies of all strings, since the parsed tree points into `xml` and is gone when this
  // returns.
  TextsDocument document;
  detail::LineIndex lines(xml);
  pugi::xml_document parsed;
  if (engine::Result<void> result = detail::ParseInPlace(xml, lines, parsed); !result) {
    return result.error();
  }
  const pugi::xml_node root = parsed.document_element();
  // Well-formed XML with another root is not an error here: the result has no labels, and
  // rootFound stays false for the caller to see.
  if (std::string_view(root.name()) != "ArrayOfLocalizationForText") return document;
  document.rootFound = true;
  document.labels.reserve(detail::CountChildren(root, "LocalizationForText"));
  for (const pugi::xml_node labelNode : root.children("LocalizationForText")) {
    TextsDocument::Label& label = document.labels.emplace_back();
    // A missing id is kept as an empty optional instead of failing, so that reading stays separate
    // from judging; LoadTextsTable rejects it with the line noted here.
    label.id = detail::Attribute(labelNode, "id");
    label.line = lines.Line(labelNode);
    label.languages.reserve(kLanguageCount);
    // Several Languages blocks under one label are joined into a single list, in document order.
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
      // An empty text leaves the element without content, which InnerText reads back as an empty
      // string, so nothing is lost on the way.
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
  const std::vector<TextsDocument::Label>& nodes = document.labels;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TextsDocument::Label& node = nodes[i];
    // With 20 nodes, node 0 prefetches node 8 and node 11 prefetches node 19; from node 12 on
    // there is nothing left to ask for. A node without an id is passed over here and fails when
    // its own turn comes.
    if (i + kLookAhead < nodes.size() && nodes[i + kLookAhead].id) {
      index.Prefetch(*nodes[i + kLookAhead].id);
    }
    if (!node.id) {
      return NodeNotFound(LineName(node.line) + ": LocalizationForText without an id");
    }
    const auto [record, label] = index.Find(*node.id);
    // Comes before the check of the lookup, so an unknown id with no Language below it is accepted
    // in authoring mode too.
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
      LogTextsTable(log, language.text);
      // Runs after every entry, not once per label. If a node lists another language before
      // English, the label first shows its old English text again and then the new one. The text
      // is already assigned and logged when a missing English entry is reported.
      if (!SetDefaultText(*label)) {
        return NodeNotFound(LineName(node.line) + ": label \"" + *node.id +
                            "\" has no English entry");
      }
    }
  }
  LogTextsTable(log, "Text localizations are loaded!!!");
  return {};
}

engine::Result<void> LoadTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<LocalizationForText*>& records,
                                        const std::vector<LabelSlot>& labels, const LogSink& log,
                                        TextsLoadMode mode) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  engine::Result<TextsDocument> document = ParseTextsTable(std::move(*xml));
  if (!document) return NodeNotFound(path.string() + ": " + document.error().place);
  engine::Result<void> result = LoadTextsTable(*document, records, labels, log, mode);
  if (!result) return NodeNotFound(path.string() + ": " + result.error().place);
  return result;
}

engine::Result<void> SaveTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<const LocalizationForText*>& records,
                                        const LogSink& log) {
  // The whole text is built in memory before the file is touched.
  engine::Result<void> result = WriteTableFile(path, WriteTextsTable(records));
  if (result) LogTextsTable(log, "Saved!!!");
  return result;
}

}  // namespace game
