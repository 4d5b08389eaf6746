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
#include "support/test_paths.h"

namespace game {
namespace {

namespace fs = std::filesystem;
const fs::path kShippedData = fs::path(HUSHTOWN_SOURCE_DIR) / "data";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the shipped tables (and scenes) to work on.
fs::path CopyOfShippedData() {
  const fs::path dir = testing_support::FreshTempDir("l10n-tools");
  for (const char* file : {kHintsTableFile, kMenuHintsTableFile, kTextsTableFile}) {
    fs::copy_file(kShippedData.string() + file, dir.string() + file);
  }
  fs::create_directories(dir / "scenes");
  return dir;
}

std::vector<std::string> Texts(const PopUp& popUp) {
  std::vector<std::string> texts;
  for (const DisplayedText& entry : popUp.displayedTexts) texts.push_back(entry.text);
  return texts;
}

TEST(AuthoringTools, ExportThenImportLeavesEveryTableByteForByte) {
  const fs::path data = CopyOfShippedData();
  const fs::path exchange = data / "exchange";
  std::vector<std::string> written;
  ASSERT_TRUE(ExportTables(ReadLocalisationData(data), {}, exchange, written));
  EXPECT_EQ(written.size(), 3u);

  LocalisationData tables = ReadLocalisationData(data);
  ASSERT_TRUE(ImportTables(tables, {}, exchange, {}));
  ASSERT_TRUE(WriteAllTables(tables, data, written));
  for (const char* file : {kHintsTableFile, kMenuHintsTableFile, kTextsTableFile}) {
    EXPECT_EQ(Slurp(data.string() + file), Slurp(kShippedData.string() + file)) << file;
  }
}

TEST(AuthoringTools, ImportAppendsAnUnknownHintAndMatchesLanguagesByName) {
  const fs::path data = CopyOfShippedData();
  const fs::path from = data / "translated";
  fs::create_directories(from);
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
    const TableResult result = ImportTables(tables, {}, from, {});
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, "Node not found.") << c.what;
  }
  LocalisationData tables = ReadLocalisationData(CopyOfShippedData());
  EXPECT_FALSE(ImportTables(tables, {}, testing_support::FreshTempDir("empty"), {}));
}

TEST(AuthoringTools, ExportAndNormaliseGiveEveryUsedNameAnEntry) {
  const fs::path data = testing_support::FreshTempDir("l10n-tools-bare");
  fs::create_directories(data / "scenes");
  PopUp partial("Closed");
  partial.displayedTexts.resize(1);
  partial.displayedTexts[0].text = "Locked";
  ASSERT_TRUE(SaveHintsTableFile(data.string() + kHintsTableFile, {partial}, {}));
  ASSERT_TRUE(SaveHintsTableFile(data.string() + kMenuHintsTableFile, {}, {}));
  ASSERT_TRUE(SaveTextsTableFile(data.string() + kTextsTableFile, {}, {}));
  std::ofstream(data / "scenes" / "MainMenu.json") << R"({"objects": [{"name": "M", "components": [
      {"type": "PopUpMassagesMenu", "popUps": [{"name": "MenuTip_1"}]},
      {"type": "LocalizationForTextEditor", "uID": "menu.quit"}]}]})";

  std::vector<std::string> written;
  const fs::path out = data / "out";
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
  EXPECT_EQ(Texts(*closed), (std::vector<std::string>{"Locked", "ru_text", "es_text"}));
  EXPECT_NE(FindHint(normalised.tables.hints, "WrongKeyCard"), nullptr) << "a name the code uses";
  EXPECT_NE(FindHint(normalised.tables.menuHints, "MenuTip_1"), nullptr);
  ASSERT_EQ(normalised.tables.labels.size(), 1u);
  EXPECT_EQ(normalised.tables.labels[0].instanceID, "menu.quit");
  EXPECT_EQ(normalised.tables.labels[0].languages[1].text, "ru text");
}

}  // namespace
}  // namespace game
