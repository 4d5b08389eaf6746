// The operations behind `hushtown l10n export | import | normalise`, on data folders.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/localisation/authoring_tools.h"
#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"
#include "support/large_tables.h"
#include "support/test_paths.h"

namespace game {
namespace {

namespace fs = std::filesystem;
// Checks the table operations on scratch folders: a folder is filled with tables,
// ReadLocalisationData loads it, an export, import or normalise runs, and the outcome is compared
// as bytes on disk or as entries in memory. Importing and normalising work on the LocalisationData
// in memory, and WriteAllTables stores it, so a test that wants to see the stored result writes
// and reads again. The shipped folder is only read, as the source of copies and the reference to
// compare with.
const fs::path kShippedData = fs::path(HUSHTOWN_SOURCE_DIR) / "data";

using testing_support::ReadFile;

// A copy of the shipped tables (and scenes) to work on.
fs::path CopyOfShippedData() {
  const fs::path dir = testing_support::FreshTempDir("l10n-tools");
  for (const char* file : {kHintsTableFile, kMenuHintsTableFile, kTextsTableFile}) {
    // Joined with + on strings, because the / of a path drops the folder when the right side
    // starts with a slash.
    fs::copy_file(kShippedData.string() + file, dir.string() + file);
  }
  fs::create_directories(dir / "scenes");
  return dir;
}

std::vector<std::string> Texts(const PopUp& popUp) {
  std::vector<std::string> texts;
  // The texts come in the table's language order, which the expectations below show as en, ru, es;
  // index 2 is thus Spanish.
  for (const DisplayedText& entry : popUp.displayedTexts) texts.push_back(entry.text);
  return texts;
}

TEST(AuthoringTools, ExportThenImportLeavesEveryTableByteForByte) {
  const fs::path data = CopyOfShippedData();
  const fs::path exchange = data / "exchange";
  std::vector<std::string> written;
  ASSERT_TRUE(ExportTables(ReadLocalisationData(data), {}, exchange, written));
  EXPECT_EQ(written.size(), 3u);

  // Read anew, so the import starts from the tables on disk and the round trip has to reproduce
  // them exactly, order and layout included.
  LocalisationData tables = ReadLocalisationData(data);
  ASSERT_TRUE(ImportTables(tables, {}, exchange, {}));
  ASSERT_TRUE(WriteAllTables(tables, data, written));
  for (const char* file : {kHintsTableFile, kMenuHintsTableFile, kTextsTableFile}) {
    EXPECT_EQ(ReadFile(data.string() + file), ReadFile(kShippedData.string() + file)) << file;
  }
}

TEST(AuthoringTools, ImportAppendsAnUnknownHintAndMatchesLanguagesByName) {
  const fs::path data = CopyOfShippedData();
  const fs::path from = data / "translated";
  fs::create_directories(from);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // import reads it. "Closed" lists es before en and leaves out ru: texts go by language name, and
  // the shipped Russian text stays. The folder holds only this table; the other two need not be
  // there.
  std::ofstream(from.string() + kHintsTableFile) << R"(<?xml version="1.0"?>
    <ArrayOfPopUp xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
      <PopUp name="Closed"><Hints>
        <Hint language="es">Puerta cerrada.</Hint><Hint language="en">Locked.</Hint>
      </Hints></PopUp>
      <PopUp name="CafeOwner"><Hints><Hint language="ru">Хозяин кафе</Hint></Hints></PopUp>
    </ArrayOfPopUp>)";
  LocalisationData tables = ReadLocalisationData(data);
  const std::size_t before = tables.tables.hints.size();
  ASSERT_TRUE(ImportTables(tables, {}, from, {}));
  ASSERT_EQ(tables.tables.hints.size(), before + 1);
  EXPECT_EQ(tables.tables.hints.back().name, "CafeOwner");
  // The new hint still gets three entries: those of the languages not given are empty.
  EXPECT_EQ(Texts(tables.tables.hints.back()), (std::vector<std::string>{"", "Хозяин кафе", ""}));
  EXPECT_EQ(Texts(*FindHint(tables.tables.hints, "Closed")),
            (std::vector<std::string>{"Locked.", "Дверь заперта.", "Puerta cerrada."}));
}

TEST(AuthoringTools, AFailedImportIsNodeNotFound) {
  struct Case {
    const char* what;
    const char* file;
    const char* xml;
  };
  // An unknown label id is an error, while an unknown hint is appended, as the test above shows.
  // One message serves all three causes.
  const Case cases[] = {
      {"UnknownLabelId", kTextsTableFile,
       "<ArrayOfLocalizationForText><LocalizationForText id=\"nobody\"><Languages>"
       "<Language language=\"en\">x</Language></Languages></LocalizationForText>"
       "</ArrayOfLocalizationForText>"},
      {"UnknownLanguage", kHintsTableFile,
       "<ArrayOfPopUp><PopUp name=\"Closed\"><Hints><Hint language=\"fr\">Fermé</Hint>"
       "</Hints></PopUp></ArrayOfPopUp>"},
      {"BrokenXml", kMenuHintsTableFile, "<ArrayOfPopUp><PopUp name=\"x\">"},
  };
  for (const Case& c : cases) {
    const fs::path data = CopyOfShippedData();
    const fs::path from = data / "translated";
    fs::create_directories(from);
    std::ofstream(from.string() + c.file) << c.xml;
    LocalisationData tables = ReadLocalisationData(data);
    const engine::Result<void> result = ImportTables(tables, {}, from, {});
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error().message, "Node not found.") << c.what;
  }
  LocalisationData tables = ReadLocalisationData(CopyOfShippedData());
  // A folder with none of the tables is refused too, although a folder with just one of them is
  // accepted.
  EXPECT_FALSE(ImportTables(tables, {}, testing_support::FreshTempDir("empty"), {}));
}

TEST(AuthoringTools, ExportAndNormaliseGiveEveryUsedNameAnEntry) {
  const fs::path data = testing_support::FreshTempDir("l10n-tools-bare");
  fs::create_directories(data / "scenes");
  PopUp partial("Closed");
  // Only the first language is present, which leaves two entries for normalising to fill in.
  partial.displayedTexts.resize(1);
  partial.displayedTexts[0].text = "Locked";
  ASSERT_TRUE(SaveHintsTableFile(data.string() + kHintsTableFile, {partial}, {}));
  ASSERT_TRUE(SaveHintsTableFile(data.string() + kMenuHintsTableFile, {}, {}));
  ASSERT_TRUE(SaveTextsTableFile(data.string() + kTextsTableFile, {}, {}));
  // The scene uses a menu hint and a label that no table has yet; both must get entries from being
  // used here.
  std::ofstream(data / "scenes" / "MainMenu.json") << R"({"objects": [{"name": "M", "components": [
      {"type": "PopUpMassagesMenu", "popUps": [{"name": "MenuTip_1"}]},
      {"type": "LocalizationForTextEditor", "uID": "menu.quit"}]}]})";

  std::vector<std::string> written;
  const fs::path out = data / "out";
  // Limited to the menu scene, the export writes the menu hints with the one name that scene uses;
  // "Closed" from the other table is not written.
  ASSERT_TRUE(ExportTables(ReadLocalisationData(data, "MainMenu"), "MainMenu", out, written));
  EXPECT_FALSE(fs::exists(out.string() + kHintsTableFile)) << "the menu scene has the menu table";
  std::vector<PopUp> menu;
  ASSERT_TRUE(LoadHintsTableFile(out.string() + kMenuHintsTableFile, menu, {}));
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].name, "MenuTip_1");

  LocalisationData tables = ReadLocalisationData(data);
  NormaliseTables(tables, {});
  ASSERT_TRUE(WriteAllTables(tables, data, written));
  const LocalisationData normalised = ReadLocalisationData(data);
  const PopUp* closed = FindHint(normalised.tables.hints, "Closed");
  ASSERT_NE(closed, nullptr);
  // The given text is kept and the missing ones get placeholders, written with an underscore for
  // hints ("ru_text") and with a space for labels ("ru text").
  EXPECT_EQ(Texts(*closed), (std::vector<std::string>{"Locked", "ru_text", "es_text"}));
  // Neither the tables nor the scene written above name this hint, so it can only come from the
  // names the code uses.
  EXPECT_NE(FindHint(normalised.tables.hints, "WrongKeyCard"), nullptr) << "a name the code uses";
  EXPECT_NE(FindHint(normalised.tables.menuHints, "MenuTip_1"), nullptr);
  ASSERT_EQ(normalised.tables.labels.size(), 1u);
  EXPECT_EQ(normalised.tables.labels[0].instanceID, "menu.quit");
  EXPECT_EQ(normalised.tables.labels[0].languages[1].text, "ru text");
}

// What a translator's tools may hand back that must never reach the tables: bytes that
// are not UTF-8 in a file that says it is, and a name or id given twice (the last one
// would silently win). The import refuses the whole folder with one error naming each
// fault, and nothing of it is applied.
TEST(AuthoringTools, ImportRefusesTextThatIsNotUtf8AndNamesGivenTwice) {
  // Declares UTF-8, which makes the single Latin-1 bytes in the cases errors; the next test shows
  // such a byte accepted under a head that names its encoding.
  constexpr const char* kUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  struct File {
    const char* name;
    std::string xml;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    std::vector<std::string> named;  // each must appear in the one error
  };
  const Case cases[] = {
      {"Latin1HintText",
       {{kHintsTableFile, std::string(kUtf8) + "<ArrayOfPopUp><PopUp name=\"Closed\"><Hints>"
                                               "<Hint language=\"es\">Cerrada, se\xF1or</Hint>"
                                               "</Hints></PopUp></ArrayOfPopUp>"}},
       {"the \"es\" text of hint \"Closed\" is not valid UTF-8"}},
      {"Latin1HintName",
       {{kMenuHintsTableFile, std::string(kUtf8) + "<ArrayOfPopUp><PopUp name=\"Caf\xE9\">"
                                                   "</PopUp></ArrayOfPopUp>"}},
       {"hint name \"Caf\\xE9\" is not valid UTF-8"}},
      {"Latin1LabelText",
       {{kTextsTableFile, std::string(kUtf8) +
                              "<ArrayOfLocalizationForText><LocalizationForText id=\"menu.play\">"
                              "<Languages><Language language=\"es\">Ma\xF1"
                              "ana</Language>"
                              "</Languages></LocalizationForText></ArrayOfLocalizationForText>"}},
       {"the \"es\" text of label \"menu.play\" is not valid UTF-8"}},
      {"HintsTwice",
       {{kHintsTableFile,
         "<ArrayOfPopUp>\n<PopUp name=\"Closed\"/>\n<PopUp name=\"Open\"/>\n"
         "<PopUp name=\"Closed\"/>\n<PopUp name=\"Open\"/>\n</ArrayOfPopUp>"}},
       {"line 4: hint \"Closed\" given twice (first at line 2)",
        "line 5: hint \"Open\" given twice (first at line 3)"}},
      {"LabelsTwiceAndALatin1HintInAnotherTable",
       {{kTextsTableFile,
         "<ArrayOfLocalizationForText><LocalizationForText id=\"a\"/>"
         "<LocalizationForText id=\"a\"/></ArrayOfLocalizationForText>"},
        {kHintsTableFile, std::string(kUtf8) + "<ArrayOfPopUp><PopUp name=\"Closed\"><Hints>"
                                               "<Hint language=\"ru\">\xC0</Hint>"
                                               "</Hints></PopUp></ArrayOfPopUp>"}},
       {"label \"a\" given twice", "the \"ru\" text of hint \"Closed\""}},
  };
  for (const Case& c : cases) {
    const fs::path data = CopyOfShippedData();
    const fs::path from = data / "translated";
    fs::create_directories(from);
    for (const File& file : c.files) std::ofstream(from.string() + file.name) << file.xml;
    LocalisationData tables = ReadLocalisationData(data);
    // A full copy from before the import, since a refused import must leave no trace, not even of
    // entries ahead of the fault.
    const LocalisationData before = tables;
    const engine::Result<void> result = ImportTables(tables, {}, from, {});
    ASSERT_FALSE(result.ok()) << c.what;
    // The last case has faults in two files and both must show in the one message, so the import
    // cannot stop at the first.
    for (const std::string& name : c.named) {
      EXPECT_THAT(result.error().message, testing::HasSubstr(name)) << c.what;
    }
    EXPECT_EQ(WriteHintsTable(tables.tables.hints), WriteHintsTable(before.tables.hints)) << c.what;
    EXPECT_EQ(WriteHintsTable(tables.tables.menuHints), WriteHintsTable(before.tables.menuHints))
        << c.what;
    EXPECT_EQ(tables.tables.labels.size(), before.tables.labels.size()) << c.what;
  }
}

TEST(AuthoringTools, ImportTakesLatin1FromAFileThatSaysSo) {
  const fs::path data = CopyOfShippedData();
  const fs::path from = data / "translated";
  fs::create_directories(from);
  // The head names the encoding, so the byte F1 is read as ñ and compared below as UTF-8.
  std::ofstream(from.string() + kHintsTableFile)
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ArrayOfPopUp><PopUp name=\"Closed\">"
         "<Hints><Hint language=\"es\">Cerrada, se\xF1or</Hint></Hints></PopUp></ArrayOfPopUp>";
  LocalisationData tables = ReadLocalisationData(data);
  const engine::Result<void> result = ImportTables(tables, {}, from, {});
  ASSERT_TRUE(result) << result.error().Text();
  EXPECT_EQ(Texts(*FindHint(tables.tables.hints, "Closed"))[2], "Cerrada, señor");
}

// A full disk while the third table is written must leave the first two as they were:
// every temporary file is written before any table is replaced. The third one's
// temporary file cannot be made here, because a folder stands in its place.
TEST(AuthoringTools, WritingTheTablesReplacesAllOrNone) {
  const fs::path data = CopyOfShippedData();
  LocalisationData tables = ReadLocalisationData(data);
  ASSERT_TRUE(tables.problems.empty());
  // Both tables ahead of the failing one now differ from those on disk; if either were replaced
  // early, the byte comparison below would show it.
  tables.tables.hints.emplace_back("AddedHint");
  tables.tables.menuHints.emplace_back("AddedMenuHint");
  fs::create_directories(data.string() + kTextsTableFile + ".writing");
  std::vector<std::string> written;
  EXPECT_FALSE(WriteAllTables(tables, data, written));
  EXPECT_TRUE(written.empty());
  for (const char* file : {kHintsTableFile, kMenuHintsTableFile, kTextsTableFile}) {
    EXPECT_EQ(ReadFile(data.string() + file), ReadFile(kShippedData.string() + file)) << file;
  }
  EXPECT_FALSE(fs::exists(data.string() + kHintsTableFile + ".writing"));
  EXPECT_FALSE(fs::exists(data.string() + kMenuHintsTableFile + ".writing"));

  // This can remove the folder because it is empty. The same tables are then written without being
  // read again, so a failed attempt must leave them usable.
  fs::remove(data.string() + kTextsTableFile + ".writing");
  ASSERT_TRUE(WriteAllTables(tables, data, written));
  EXPECT_NE(FindHint(ReadLocalisationData(data).tables.menuHints, "AddedMenuHint"), nullptr);
}

// A table of 50,000 entries reads and imports in one pass: a scan from the start of the
// file per node (to name its line) or a search through the table per node never ends.
TEST(AuthoringTools, ImportsFiftyThousandEntriesAndNamesTheirLines) {
  constexpr std::size_t kCount = 50000;
  const fs::path data = testing_support::FreshTempDir("l10n-large");
  std::ofstream(data.string() + kHintsTableFile) << testing_support::LargeHintsTable(kCount);
  std::ofstream(data.string() + kMenuHintsTableFile) << "<ArrayOfPopUp/>";
  std::ofstream(data.string() + kTextsTableFile) << testing_support::LargeTextsTable(kCount);
  const fs::path from = data / "translated";
  fs::create_directories(from);
  std::string hints = testing_support::LargeHintsTable(kCount);
  // 13 is the length of the text replaced, and 49999 is the last entry, so finding the new text
  // shows that the import reached the end of the table. The label change below covers entry 0.
  hints.replace(hints.find("text 49999 es"), 13, "texto 49999");
  std::ofstream(from.string() + kHintsTableFile) << hints;
  std::string texts = testing_support::LargeTextsTable(kCount);
  texts.replace(texts.find("text 0 ru"), 9, "текст 0");
  std::ofstream(from.string() + kTextsTableFile) << texts;

  LocalisationData tables = ReadLocalisationData(data);
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(tables.problems.empty()) << tables.problems.front();
  ASSERT_EQ(tables.tables.hints.size(), kCount);
  ASSERT_TRUE(ImportTables(tables, {}, from, {}));
  // Each imported name was already in the table, so nothing is appended and the count stays at
  // 50000.
  ASSERT_EQ(tables.tables.hints.size(), kCount);
  EXPECT_EQ(Texts(tables.tables.hints.back())[2], "texto 49999");
  EXPECT_EQ(tables.tables.labels.front().languages[1].text, "текст 0");

  // Each hint takes 7 lines after the 2 of the head: the last one's third Hint is on
  // line 2 + 7 * 49999 + 5.
  hints.replace(hints.rfind("<Hint language=\"es\">"), 21, "<Hint>");
  std::ofstream(from.string() + kHintsTableFile) << hints;
  const engine::Result<void> broken = ImportTables(tables, {}, from, {});
  ASSERT_FALSE(broken);
  // 7 * 49999 is 349993, and 2 + 5 more give 350000. The edit above removes only the language from
  // the last Spanish hint's tag and no line break, so the count still holds.
  EXPECT_THAT(broken.error().place, testing::HasSubstr("line 350000: Hint of \"hint_49999\""));
  fs::remove_all(data);  // some 40 MB of tables: not left behind for every run
}

}  // namespace
}  // namespace game
