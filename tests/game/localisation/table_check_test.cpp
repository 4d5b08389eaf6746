// `hushtown l10n check`: what it finds in a data folder, and that the shipped one is clean.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/localisation/code_hint_names.h"
#include "game/localisation/data_folder_check.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"
#include "support/test_paths.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Builds small data folders, breaks something in them and compares what the localisation check
// finds with the expected messages. DataFolder keeps hints, menu hints and labels as plain
// vectors; its Check writes them out as tables, reads the folder back with ReadLocalisationData
// and passes the result to CheckLocalisationData with the text font. Changes to the vectors
// therefore count from the next Check, while damage done to a table file must come after it and be
// read directly, or it is overwritten. Two tests read the tables in the source tree instead, and
// the last two test FontCoverage alone.
const std::filesystem::path kCheckedData = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data";

// Loads the font once, on first use, and shares it between tests. If loading fails, the test that
// asked first reports the error and later ones get an empty FontCoverage. ADD_FAILURE is used
// because ASSERT macros cannot stand in a function that returns a value.
const FontCoverage& TextFont() {
  static const FontCoverage font = [] {
    std::string error;
    std::optional<FontCoverage> loaded = FontCoverage::Load(kTextFontPath, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded.value_or(FontCoverage());
  }();
  return font;
}

// Sets the texts by position, counting on PopUp(name) to create its entries in the order en, ru,
// es.
PopUp MakeCheckedHint(const std::string& name, const std::string& en, const std::string& ru,
                      const std::string& es) {
  PopUp popUp(name);
  popUp.displayedTexts[0].text = en;
  popUp.displayedTexts[1].text = ru;
  popUp.displayedTexts[2].text = es;
  return popUp;
}

// A data folder with every code hint translated, no menu hints, one label, and the
// scenes given; each test then breaks one thing.
struct DataFolder {
  std::filesystem::path dir = testing_support::FreshTempDir("l10n-check");
  std::vector<PopUp> hints;
  std::vector<PopUp> menuHints;
  std::vector<LocalizationForText> labels;

  // Adds one hint for each name the code uses, in the order of kCodeHintNames. Tests reach hints
  // by index, so a change in that list's order moves what they break.
  DataFolder() {
    for (const CodeHintName& name : kCodeHintNames) {
      hints.push_back(MakeCheckedHint(std::string(name.name), "Text", "Текст", "Texto"));
    }
    LocalizationForText title;
    title.instanceID = "pause.title";
    title.languages = {{"en", Languages::en, "Pause"},
                       {"ru", Languages::ru, "Пауза"},
                       {"es", Languages::es, "Pausa"}};
    labels.push_back(title);
  }
  // Creates the scenes folder on demand. A folder without any scene therefore has no such
  // directory, and the check accepts that.
  void Scene(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / (name + ".json")) << json;
  }
  // Rewrites all three tables on each call, so a test can change the vectors and check again. The
  // saves are expected to succeed even when the texts are broken, because judging them is left to
  // the check.
  std::vector<std::string> Check() {
    const std::string root = dir.string();
    EXPECT_TRUE(SaveHintsTableFile(root + kHintsTableFile, hints, {}));
    EXPECT_TRUE(SaveHintsTableFile(root + kMenuHintsTableFile, menuHints, {}));
    std::vector<const LocalizationForText*> records;
    // The records point into labels, which must not grow or shrink until the table is saved.
    for (const LocalizationForText& record : labels) records.push_back(&record);
    EXPECT_TRUE(SaveTextsTableFile(root + kTextsTableFile, records, {}));
    return CheckLocalisationData(ReadLocalisationData(dir), &TextFont());
  }
};

TEST(L10nCheck, ShippedTablesPass) {
  const LocalisationData data = ReadLocalisationData(kCheckedData);
  EXPECT_THAT(CheckLocalisationData(data, &TextFont()), IsEmpty());
  // An empty list of findings would say little about empty tables, so the menu hints and labels
  // must be there as well.
  EXPECT_FALSE(data.tables.menuHints.empty());
  EXPECT_FALSE(data.tables.labels.empty());
}

TEST(L10nCheck, ShippedRussianIsCyrillicAndSpanishIsAccented) {
  const LocalisationData data = ReadLocalisationData(kCheckedData);
  const auto hasCyrillic = [](const std::string& text) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
    for (unsigned char c : text) {
      // The loop variable is unsigned because plain char may be signed, and then no byte would
      // reach 0xD0. One hit is enough: "Т" is the bytes D0 A2, so "Текст" passes at its first
      // byte.
      if (c >= 0xD0 && c <= 0xD3) return true;
    }
    return false;
  };
  int accentedSpanish = 0;
  // Russian texts are judged one by one, while Spanish texts only add to a count, since a correct
  // Spanish text such as "Pausa" may have no accent. English entries pass through unchecked.
  const auto visit = [&](const std::string& subject, Languages language, const std::string& text) {
    if (language == Languages::ru) {
      EXPECT_TRUE(hasCyrillic(text)) << subject << ": " << text;
    }
    if (language == Languages::es) {
      for (const char* mark : {"á", "é", "í", "ó", "ú", "ñ", "¿", "¡", "ü"}) {
        if (text.find(mark) != std::string::npos) {
          ++accentedSpanish;
          // Leaves after the first mark found, so a text counts once: "¿Está?" holds two of the
          // marks and still adds 1.
          break;
        }
      }
    }
  };
  for (const std::vector<PopUp>* table : {&data.tables.hints, &data.tables.menuHints}) {
    for (const PopUp& popUp : *table) {
      for (const DisplayedText& entry : popUp.displayedTexts) {
        visit(popUp.name, entry.language, entry.text);
      }
    }
  }
  for (const LocalizationForText& record : data.tables.labels) {
    for (const LanguagesForText& entry : record.languages) {
      visit(record.instanceID, entry.language, entry.text);
    }
  }
  // The count runs over hints, menu hints and labels together, so the limit is for the data as a
  // whole and not for each table.
  EXPECT_GT(accentedSpanish, 20) << "Spanish written without its accents";
}

TEST(L10nCheck, CleanFolderHasNoFindings) {
  DataFolder data;
  EXPECT_THAT(data.Check(), IsEmpty());
}

TEST(L10nCheck, MissingRussianTextIsAFinding) {
  DataFolder data;
  // Entry 1 is Russian. The text is emptied while the entry stays, and the finding must equal the
  // expected message in full.
  data.hints[0].displayedTexts[1].text.clear();
  EXPECT_THAT(data.Check(), ElementsAre("hints_multilanguage.xml: hint \"" + data.hints[0].name +
                                        "\" has no Russian text"));
}

TEST(L10nCheck, TextFindingsByCase) {
  struct Case {
    const char* what;
    // Runs on a new DataFolder before its tables are written, so it changes the vectors and not
    // the files.
    std::function<void(DataFolder&)> breakIt;
    std::string finding;
  };
  // Positions follow kCodeHintNames: hint 0 is "CodeAddedToInfo", 1 is "HelloVee" and 11 is
  // "Closed". The marks "es_text" and "ru text" count as no text at all, like an empty one. In the
  // last row the byte C3 opens a two-byte UTF-8 sequence that never gets its second byte.
  const Case cases[] = {
      {"NormalisationMarkerInAHint",
       [](DataFolder& d) { d.hints[1].displayedTexts[2].text = "es_text"; },
       "hint \"HelloVee\" has no Spanish text"},
      {"NormalisationMarkerInALabel",
       [](DataFolder& d) { d.labels[0].languages[1].text = "ru text"; },
       "label \"pause.title\" has no Russian text"},
      {"LabelWithoutAnEntry", [](DataFolder& d) { d.labels[0].languages.pop_back(); },
       "label \"pause.title\" has no Spanish text"},
      {"CodeNameMissing", [](DataFolder& d) { d.hints.erase(d.hints.begin() + 11); },
       "hint \"Closed\" used by AutomaticDoorSystem.InteractWithDoor is missing"},
      {"CharacterTheFontLacks",
       [](DataFolder& d) { d.hints[0].displayedTexts[0].text = "Code: 中"; },
       "hint \"CodeAddedToInfo\" (en): U+4E2D '中' is not in the text font"},
      {"BrokenUtf8",
       [](DataFolder& d) { d.menuHints.push_back(MakeCheckedHint("Tip", "a\xC3", "б", "c")); },
       "hint \"Tip\" (en): text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    DataFolder data;
    c.breakIt(data);
    const std::vector<std::string> findings = data.Check();
    // Stops the test unless there is exactly one finding, since the next line reads findings[0].
    // It also shows that one break does not set off further messages.
    ASSERT_EQ(findings.size(), 1u) << c.what << ": " << testing::PrintToString(findings);
    EXPECT_THAT(findings[0], HasSubstr(c.finding)) << c.what;
  }
}

TEST(L10nCheck, NamesUsedByScenesMustBeInTheirTable) {
  DataFolder data;
  // Names come from different fields: quest names, a tablet's hint, a character's name, its dialog
  // lines and a dialog's quest. The empty quest name asks for nothing, and "pause.title" is in the
  // folder's labels, so neither is reported.
  data.Scene("Game", R"({"objects": [
      {"name": "Storyline", "components": [{"type": "Storyline", "questList": [
          {"questName": "FindTheArchive"}, {"questName": ""}]}]},
      {"name": "Door", "components": [{"type": "Tablet", "popUpName": "TabletNote"}]},
      {"name": "Jo", "components": [{"type": "DialogsHelper", "charName": "Jo",
          "dialogPopUpNames": ["Jo_1", "Jo_2"], "questNameForDialog": "NotAHint"}]},
      {"name": "Title", "components": [{"type": "LocalizationForTextEditor", "uID": "pause.title"},
          {"type": "LocalizationForTextEditor", "uID": "pause.resume"}]}]})");
  data.Scene("MainMenu", R"({"objects": [{"name": "Hints", "components": [
      {"type": "PopUpMassagesMenu", "popUps": [{"name": "MenuTip", "showLimit": 1}]}]}]})");
  // Gives one of the two dialog lines a hint, so only "Jo_1" is left to report.
  data.hints.push_back(MakeCheckedHint("Jo_2", "Hi", "Привет", "Hola"));
  const std::vector<std::string> findings = data.Check();
  // The list must match in full, so an extra finding fails the test too, but the order is left
  // open. "MenuTip" is looked for in the menu table and the other hints in the main one, as the
  // file name in each message shows.
  EXPECT_THAT(
      findings,
      testing::UnorderedElementsAre(
          HasSubstr("hints_multilanguage.xml: hint \"FindTheArchive\" used by scenes/Game.json"),
          HasSubstr("hints_multilanguage.xml: hint \"TabletNote\" used by scenes/Game.json"),
          HasSubstr("hints_multilanguage.xml: hint \"Jo\" used by scenes/Game.json"),
          HasSubstr("hints_multilanguage.xml: hint \"Jo_1\" used by scenes/Game.json"),
          HasSubstr("hints_multilanguage.xml: hint \"NotAHint\" used by scenes/Game.json"),
          HasSubstr("menu_hints_multilanguage.xml: hint \"MenuTip\" used by scenes/MainMenu.json"),
          HasSubstr("texts_multilanguage.xml: label \"pause.resume\" of scenes/Game.json")));
}

// Every quest name is also the name of its description, so each field that names a
// quest or a dialog line needs a hint with a text in every language.
TEST(L10nCheck, QuestAndDialogNamesOfSceneDataNeedATextInEveryLanguage) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Each row puts the name "Lost" into one field of one component. The value is written as a
  // single string in each case, also for defaultDialogPopUpNames, while the test above gives
  // dialogPopUpNames a list.
  const Case cases[] = {
      {"QuestTriggerHelper", "questNameForStart"},
      {"QuestTriggerHelper", "secondQuestNameForStart"},
      {"QuestTriggerHelper", "questNameForFinish"},
      {"DialogsHelper", "questNameForDialog"},
      {"DialogsHelper", "questNameForStartAfterDialog"},
      {"DialogsHelper", "questNameForFinishAfterDialog"},
      {"GeneratorPowerQuestHelper", "QuestNameForComplete"},
      {"LeaveQuestHelper", "CheckedActiveQuest"},
      {"FinalCutSceneHelper", "activationNeededQuest"},
      {"FinishQuestEventListener", "afterRestartQuestName"},
      {"DialogsHelper", "defaultDialogPopUpNames"},
  };
  for (const Case& c : cases) {
    // The rows share the same assertions, so the field name is added to each failure message.
    SCOPED_TRACE(c.field);
    DataFolder data;
    // For the first row this gives a component {"type": "QuestTriggerHelper", "questNameForStart":
    // "Lost"}. It is the only object in the scene, hence objects[0] in the finding.
    data.Scene("Game", std::string(R"({"objects": [{"name": "It", "components": [{"type": ")") +
                           c.component + R"(", ")" + c.field + R"(": "Lost"}]}]})");
    EXPECT_THAT(data.Check(),
                ElementsAre(HasSubstr("hint \"Lost\" used by scenes/Game.json: objects[0]")));
    // Present, but untranslated in one language.
    data.hints.push_back(MakeCheckedHint("Lost", "Lost", "ru_text", "Perdido"));
    // The second check writes the tables again, now with the hint. The finding about the missing
    // name gives way to one about its Russian text, because the mark "ru_text" counts as
    // untranslated.
    EXPECT_THAT(data.Check(), ElementsAre(HasSubstr("hint \"Lost\" has no Russian text")));
  }
}

TEST(L10nCheck, UnreadableTablesAndDuplicatesAreFindings) {
  DataFolder data;
  // The copy has all its texts, so the repeated name is the one thing left to report.
  data.hints.push_back(data.hints.front());
  std::vector<std::string> findings = data.Check();
  EXPECT_THAT(findings, ElementsAre(HasSubstr("hint \"CodeAddedToInfo\" appears twice")));

  // Replaces the table that Check has just written with a root element that is never closed.
  // Calling Check again would restore the table, so the folder is read directly.
  std::ofstream(data.dir / "texts_multilanguage.xml") << "<ArrayOfLocalizationForText>";
  findings = CheckLocalisationData(ReadLocalisationData(data.dir), &TextFont());
  // Only this message is asked for, which leaves room for others that follow from the lost labels.
  EXPECT_THAT(findings, testing::Contains(HasSubstr("texts_multilanguage.xml: Node not found.")));
}

// A folder standing where a table or a scene should be is a finding of its own, and
// the check goes on through the rest of the data.
TEST(L10nCheck, AFolderWhereATableOrASceneShouldBeIsAFinding) {
  DataFolder data;
  data.Scene("Game", R"({"objects": []})");
  // Shows that the folder starts without findings and writes the tables that are replaced next.
  ASSERT_THAT(data.Check(), IsEmpty());
  // The file has to go first, because a directory cannot be created where a file of that name
  // stands.
  std::filesystem::remove(data.dir / "menu_hints_multilanguage.xml");
  std::filesystem::create_directories(data.dir / "menu_hints_multilanguage.xml");
  std::filesystem::create_directories(data.dir / "scenes" / "Broken.json");
  const LocalisationData read = ReadLocalisationData(data.dir);
  EXPECT_THAT(CheckLocalisationData(read, &TextFont()),
              ElementsAre(HasSubstr("menu_hints_multilanguage.xml: Node not found. ("),
                          HasSubstr("scenes/Broken.json: is a folder")));
  // Findings put "Node not found." in front and the cause in brackets; the problem kept by the
  // reader must name the cause as well.
  EXPECT_THAT(read.problems.front(), HasSubstr("is a folder"));
  EXPECT_EQ(read.scenes.size(), 1u) << "the readable scene is still scanned";
  // With a scene name given, the reader still reports the broken menu table beside that scene's
  // own problem.
  EXPECT_THAT(ReadLocalisationData(data.dir, "Broken").problems,
              ElementsAre(HasSubstr("menu_hints"), "scenes/Broken.json: is a folder"));
}

TEST(FontCoverage, ReadsTheTextFontsCharacterMap) {
  const FontCoverage& font = TextFont();
  // Takes in Latin, Cyrillic, accented Spanish letters, punctuation and a currency sign, the kinds
  // of characters the translated texts draw on.
  for (char32_t c : {U'A', U'z', U'Ж', U'ё', U'ñ', U'¿', U'…', U'«', U'—', U'€'}) {
    EXPECT_TRUE(font.Covers(c)) << DescribeCodePoint(c);
  }
  // The test of a character missing from the font uses '中', so it depends on this answer. The
  // other two are a code point above U+FFFF and a control character.
  for (char32_t c : {U'中', U'\U00010000', U'\x0001'}) {
    EXPECT_FALSE(font.Covers(c)) << DescribeCodePoint(c);
  }
  EXPECT_GT(font.CoveredCount(), 3000u);
}

TEST(FontCoverage, RefusesWhatIsNotAFont) {
  std::string error;
  // Input with no bytes and input of the right kind of length but only zero bytes are both
  // refused. The message is looked at once, after the two calls.
  EXPECT_FALSE(FontCoverage::FromBytes("", error));
  EXPECT_FALSE(FontCoverage::FromBytes(std::string(64, '\0'), error));
  EXPECT_FALSE(error.empty());
  std::ifstream file(kTextFontPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  // Cuts the real font short, so the refusal has to come from looking for the character map and
  // not from the first bytes.
  bytes.resize(400);  // the table directory survives, the character map does not
  // Emptied so that the last check proves this call wrote a message of its own.
  error.clear();
  EXPECT_FALSE(FontCoverage::FromBytes(bytes, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace game
