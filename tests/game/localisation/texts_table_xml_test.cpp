// The labels table's exchange format and its loader, on plain records.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/localisation/texts_table_xml.h"
#include "support/test_paths.h"

namespace game {
namespace {

// The tests build label records in memory, turn them into XML or read XML into them, and then
// compare the texts, what the labels show and the lines logged. Labels owns the records and lends
// out pointers and setter callbacks, so a load writes straight into the fixture. Parsing comes
// first, and applying the parsed document to the records second. The failure cases go through a
// real file instead, so that a missing file can be covered too.
LocalizationForText Record(const std::string& id, const std::string& en, const std::string& ru,
                           const std::string& es) {
  LocalizationForText record;
  record.instanceID = id;
  record.languages = {
      {"en", Languages::en, en}, {"ru", Languages::ru, ru}, {"es", Languages::es, es}};
  return record;
}

std::vector<std::string> Texts(const LocalizationForText& record) {
  std::vector<std::string> texts;
  for (const LanguagesForText& entry : record.languages) texts.push_back(entry.text);
  return texts;
}

// A scene's labels: the records, and what each label shows.
struct Labels {
  // Records() and Slots() hand out addresses of these elements, so the vector must not grow or
  // shrink while a load is using them.
  std::vector<LocalizationForText> records;
  std::vector<std::string> shown;
  std::vector<std::string> log;

  // Members are initialised in declaration order, so shown is sized from records after r has been
  // moved into it. Sizing it from r, or declaring shown before records, would break this.
  explicit Labels(std::vector<LocalizationForText> r)
      : records(std::move(r)), shown(records.size()) {}

  std::vector<LocalizationForText*> Records() {
    std::vector<LocalizationForText*> out;
    for (LocalizationForText& record : records) out.push_back(&record);
    return out;
  }
  std::vector<LabelSlot> Slots() {
    std::vector<LabelSlot> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The callback keeps this and the index, so a slot is valid only while this Labels object
      // lives. A copied Labels would need its own slots, as the old ones still write into the
      // original.
      out.push_back({&records[i], [this, i](const std::string& text) { shown[i] = text; }});
    }
    return out;
  }
  // A parse error returns before any record is touched, while an error from LoadTextsTable may
  // come after some texts have already been written.
  engine::Result<void> Load(const std::string& xml,
                            TextsLoadMode mode = TextsLoadMode::kAuthoring) {
    engine::Result<TextsDocument> document = ParseTextsTable(xml);
    if (!document) return document.error();
    return LoadTextsTable(
        *document, Records(), Slots(), [this](const std::string& line) { log.push_back(line); },
        mode);
  }
  // The whole line has to match, not a part of it.
  bool Logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

TEST(TextsTableXml, WriterGivesDeclarationIndentationAndEscapedTexts) {
  const LocalizationForText record = Record("menu.newGame", "New <game> & \"more\"", "", "Nueva");
  // The comparison covers the complete output, so indentation and the final newline count. The
  // characters <, > and & are escaped, quotes inside a text are left alone, and an empty text
  // gives a self-closing element.
  EXPECT_EQ(WriteTextsTable({&record}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ArrayOfLocalizationForText>\n"
            "  <LocalizationForText id=\"menu.newGame\">\n"
            "    <Languages>\n"
            "      <Language language=\"en\">New &lt;game&gt; &amp; \"more\"</Language>\n"
            "      <Language language=\"ru\" />\n"
            "      <Language language=\"es\">Nueva</Language>\n"
            "    </Languages>\n"
            "  </LocalizationForText>\n"
            "</ArrayOfLocalizationForText>\n");
  // A record whose languages were never filled in still writes its Languages element, in the
  // self-closing form.
  LocalizationForText empty;
  EXPECT_NE(WriteTextsTable({&empty}).find("<Languages />"), std::string::npos);
}

TEST(TextsTableXml, SaveThenLoadLeavesEveryTextUnchanged) {
  // The texts are picked for what a round trip could lose: a line break, spaces at both ends,
  // markup characters, letters outside ASCII and an empty string.
  Labels scene({Record("a", "Two\nlines", "Новая игра", "¿Continuar?"),
                Record("b", "  padded  ", "Ёжик & <тег>", "Configuración"),
                Record("c", "x", "", "ñ")});
  const std::filesystem::path dir = testing_support::FreshTempDir("texts-roundtrip");
  std::vector<std::string> saveLog;
  std::vector<const LocalizationForText*> constRecords;
  // A vector of pointers does not convert to a vector of pointers to const, so the list is built
  // anew for the writer.
  for (const LocalizationForText& r : scene.records) constRecords.push_back(&r);
  ASSERT_TRUE(SaveTextsTableFile(dir / "texts.xml", constRecords,
                                 [&](const std::string& line) { saveLog.push_back(line); }));
  EXPECT_EQ(saveLog, std::vector<std::string>{"Saved!!!"});

  // The ids match the saved ones but the texts start empty, so each non-empty text found after
  // loading must have come from the file.
  Labels reloaded({Record("a", "", "", ""), Record("b", "", "", ""), Record("c", "", "", "")});
  // The log argument is left as {}, so this load also runs without a log callback.
  ASSERT_TRUE(LoadTextsTableFile(dir / "texts.xml", reloaded.Records(), reloaded.Slots(), {}));
  for (std::size_t i = 0; i < scene.records.size(); ++i) {
    EXPECT_EQ(Texts(reloaded.records[i]), Texts(scene.records[i])) << i;
  }
  EXPECT_EQ(reloaded.shown[0], "Two\nlines") << "each loaded label shows its English text";
}

TEST(TextsTableXml, EntriesAreMatchedByLanguageNotByPosition) {
  Labels scene({Record("title", "", "", "")});
  // The file lists es, en, ru while the record holds en, ru, es, so filling by position would put
  // "Pausa" into the English entry. The namespace declarations on the root must not disturb the
  // load.
  ASSERT_TRUE(scene.Load(R"(<ArrayOfLocalizationForText
        xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
        xmlns:xsd="http://www.w3.org/2001/XMLSchema">
      <LocalizationForText id="title"><Languages>
        <Language language="es">Pausa</Language>
        <Language language="en">Pause</Language>
        <Language language="ru">Пауза</Language>
      </Languages></LocalizationForText></ArrayOfLocalizationForText>)"));
  EXPECT_EQ(Texts(scene.records[0]), (std::vector<std::string>{"Pause", "Пауза", "Pausa"}));
  EXPECT_EQ(scene.shown[0], "Pause");
  // Texts are logged in the order of the file, not of the record, and the success line comes last.
  EXPECT_EQ(scene.log, (std::vector<std::string>{"Pausa", "Pause", "Пауза",
                                                 "Text localizations are loaded!!!"}));
}

TEST(TextsTableXml, NodesThatChangeNothingAreNoError) {
  struct Case {
    const char* what;
    const char* xml;
  };
  // An id that no record has is tolerated here because its Languages element is empty. With a
  // Language inside, the same situation is the UnknownId failure further down. Under a different
  // root name even a matching label is ignored, and the load still reports success.
  const Case cases[] = {
      {"NoLanguagesElement",
       "<ArrayOfLocalizationForText><LocalizationForText id=\"title\" />"
       "</ArrayOfLocalizationForText>"},
      {"EmptyLanguages",
       "<ArrayOfLocalizationForText><LocalizationForText id=\"title\">"
       "<Languages /></LocalizationForText></ArrayOfLocalizationForText>"},
      {"UnknownIdWithoutLanguages",
       "<ArrayOfLocalizationForText><LocalizationForText id=\"x\">"
       "<Languages /></LocalizationForText>"
       "</ArrayOfLocalizationForText>"},
      {"OtherRoot",
       "<ArrayOfTexts><LocalizationForText id=\"title\"><Languages>"
       "<Language language=\"en\">Changed</Language></Languages>"
       "</LocalizationForText></ArrayOfTexts>"},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps a text changed by one case from showing up in the next.
    Labels scene({Record("title", "Pause", "Пауза", "Pausa")});
    EXPECT_TRUE(scene.Load(c.xml)) << c.what;
    EXPECT_EQ(Texts(scene.records[0]), (std::vector<std::string>{"Pause", "Пауза", "Pausa"}))
        << c.what;
    EXPECT_TRUE(scene.Logged("Text localizations are loaded!!!")) << c.what;
  }
}

struct TextsFailureCase {
  const char* what;
  const char* xml;  // nullptr: no file at all
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const TextsFailureCase& c, std::ostream* os) {
  *os << c.what;
}

class TextsTableFailure : public testing::TestWithParam<TextsFailureCase> {};

TEST_P(TextsTableFailure, IsNodeNotFoundKeepsEarlierTextsAndLogsNoSuccess) {
  const TextsFailureCase& c = GetParam();
  // The directory is fresh for each case, so MissingFile cannot pick up a texts.xml written by
  // another one.
  const std::filesystem::path path = testing_support::FreshTempDir("texts-failure") / "texts.xml";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the loader opens it.
  if (c.xml != nullptr) std::ofstream(path) << c.xml;
  LocalizationForText noEnglish;
  noEnglish.instanceID = "noEnglish";
  // The Russian entry exists, so the file's Russian text has a place to go. What this record lacks
  // is the English entry, and the load has to fail for that reason.
  noEnglish.languages = {{"ru", Languages::ru, ""}};
  Labels scene({Record("title", "Pause", "Пауза", "Pausa"), noEnglish});
  const engine::Result<void> result = LoadTextsTableFile(
      path, scene.Records(), scene.Slots(), [&](const std::string& l) { scene.log.push_back(l); });
  EXPECT_FALSE(result.ok());
  // All cases share one message, whether the file is missing, malformed or names an unknown id.
  EXPECT_EQ(result.error().message, "Node not found.");
  EXPECT_FALSE(scene.Logged("Text localizations are loaded!!!"));
  // A failed load is not rolled back: a label handled before the bad node keeps its new text.
  // MissingFile and MalformedXml have no such label, so they skip this check.
  if (c.xml != nullptr && std::string(c.xml).find("Early") != std::string::npos) {
    EXPECT_EQ(scene.records[0].languages[0].text, "Early");
  }
}

// This expands to adjacent string literals that the compiler joins with those around it. The test
// body searches the XML for "Early", so the word has to stay the same in both places.
#define GOOD_TEXTS_FIRST                                                                    \
  "<LocalizationForText id=\"title\"><Languages><Language language=\"en\">Early</Language>" \
  "</Languages></LocalizationForText>"

// The name of each case becomes part of the GoogleTest name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsTableFailure,
    testing::Values(
        TextsFailureCase{"MissingFile", nullptr},
        TextsFailureCase{"MalformedXml",
                         "<ArrayOfLocalizationForText><LocalizationForText id=\"a\">"},
        TextsFailureCase{"LabelWithoutId",
                         "<ArrayOfLocalizationForText>" GOOD_TEXTS_FIRST
                         "<LocalizationForText><Languages /></LocalizationForText>"
                         "</ArrayOfLocalizationForText>"},
        TextsFailureCase{"UnknownId",
                         "<ArrayOfLocalizationForText>" GOOD_TEXTS_FIRST
                         "<LocalizationForText id=\"nobody\"><Languages><Language "
                         "language=\"en\">x</Language></Languages></LocalizationForText>"
                         "</ArrayOfLocalizationForText>"},
        TextsFailureCase{"LanguageWithoutAttribute",
                         "<ArrayOfLocalizationForText>" GOOD_TEXTS_FIRST
                         "<LocalizationForText id=\"title\"><Languages><Language>x</Language>"
                         "</Languages></LocalizationForText></ArrayOfLocalizationForText>"},
        TextsFailureCase{
            "UnknownLanguage",
            "<ArrayOfLocalizationForText>" GOOD_TEXTS_FIRST
            "<LocalizationForText id=\"title\"><Languages><Language language=\"de\">x"
            "</Language></Languages></LocalizationForText></ArrayOfLocalizationForText>"},
        TextsFailureCase{
            "RecordWithoutEnglish",
            "<ArrayOfLocalizationForText>" GOOD_TEXTS_FIRST
            "<LocalizationForText id=\"noEnglish\"><Languages><Language language=\"ru\">"
            "Текст</Language></Languages></LocalizationForText>"
            "</ArrayOfLocalizationForText>"}),
    [](const testing::TestParamInfo<TextsFailureCase>& info) { return info.param.what; });

TEST(TextsTableXml, SceneStartPassesOverOtherScenesLabels) {
  Labels scene({Record("title", "", "", "")});
  // No record has the id "menu.only". In this mode the loader skips that label and goes on to
  // "title", which stands after it on purpose, to prove that the load did not stop early.
  ASSERT_TRUE(scene.Load(R"(<ArrayOfLocalizationForText>
      <LocalizationForText id="menu.only"><Languages><Language language="en">Menu</Language>
      </Languages></LocalizationForText>
      <LocalizationForText id="title"><Languages><Language language="ru">Пауза</Language>
      </Languages></LocalizationForText></ArrayOfLocalizationForText>)",
                         TextsLoadMode::kSceneStart));
  // Index 1 is the Russian entry, following the order in which Record() builds them.
  EXPECT_EQ(scene.records[0].languages[1].text, "Пауза");
}

}  // namespace
}  // namespace game
