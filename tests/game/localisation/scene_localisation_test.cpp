// Labels and hint tables in running scenes: texts from the data folder's tables at scene
// start, numbers from the scene data, and every language change shown at once.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/localisation/pop_up_massages.h"
#include "game/localisation/pop_up_massages_menu.h"
#include "game/localisation/text_language_changer.h"
#include "game/localisation/texts_table_xml.h"
#include "support/data_folder.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Application;
using engine::GameObject;
using engine::SceneManager;

// Writes a data folder with two scenes and three tables, loads the scenes through SceneManager,
// and checks which texts the labels and hints show. A load is followed by one step, in which the
// components start and show the stored language; later changes go through
// GlobalSettings::Language. Leaving a scene takes down its hint table instance and empties that
// table's language event. The authoring tests call the save and load operations of the changer and
// the hint table, after pointing them at temporary folders. Language, game time, device language
// and the table instances are reached through static calls, so they are shared state.
LocalizationForText Label(const std::string& id, const std::string& en, const std::string& ru,
                          const std::string& es) {
  LocalizationForText record;
  record.instanceID = id;
  record.languages = {
      {"en", Languages::en, en}, {"ru", Languages::ru, ru}, {"es", Languages::es, es}};
  return record;
}

// The three entries are filled by position, which counts on PopUp(name) creating them in the order
// en, ru, es.
PopUp MakeSceneHint(const std::string& name, const std::string& en, const std::string& ru,
                    const std::string& es) {
  PopUp popUp(name);
  popUp.displayedTexts[0].text = en;
  popUp.displayedTexts[1].text = ru;
  popUp.displayedTexts[2].text = es;
  return popUp;
}

// The game scene: a hint table whose scene data names one hint with its numbers, two
// labels in the changer's list and one outside it.
const char* kGameScene = R"({"objects": [
  {"name": "Hints", "components": [{"type": "PopUpMassages", "popUps": [
      {"name": "Closed", "showLimit": 2, "interval": 4}]}]},
  {"name": "Title", "components": [{"type": "Text", "text": "scene title"},
      {"type": "LocalizationForTextEditor", "uID": "pause.title"}]},
  {"name": "Resume", "components": [{"type": "Text"},
      {"type": "LocalizationForTextEditor", "uID": "pause.continue"}]},
  {"name": "Slot", "components": [{"type": "Text"},
      {"type": "LocalizationForTextEditor", "uID": "help.hintButton"}]},
  {"name": "Changer", "components": [{"type": "TextLanguageChanger",
      "localizations": ["Title", "Resume"]}]}
]})";

// The component lists no hints of its own, so every menu hint seen in these tests comes from the
// menu table file.
const char* kMenuScene = R"({"objects": [
  {"name": "MenuHints", "components": [{"type": "PopUpMassagesMenu"}]}
]})";

// The constructor writes all files before any scene is loaded. A test that wants other data must
// replace or remove files before its Load call, since the tables are read when a scene comes up.
class SceneLocalisation : public testing_support::WorldTest {
 protected:
  SceneLocalisation() {
    Write("build.json", R"({"scenes": ["MainMenu", "Game"]})");
    Write("scenes/Game.json", kGameScene);
    Write("scenes/MainMenu.json", kMenuScene);
    // No label in the scenes uses "menu.quit", so the table also holds a record that nothing asks
    // for.
    const LocalizationForText labels[] = {
        Label("pause.title", "Pause", "Пауза", "Pausa"),
        Label("pause.continue", "Continue", "Продолжить", "Continuar"),
        Label("help.hintButton", "Hint", "Подсказка", "Pista"),
        Label("menu.quit", "Quit", "Выход", "Salir")};
    // The path is joined as plain text, so the separator has to come from the strings themselves.
    // With the path operator, a constant that starts with a slash would count as absolute and
    // replace the folder. The empty sink keeps the save message out of the log.
    EXPECT_TRUE(SaveTextsTableFile(dir.string() + kTextsTableFile,
                                   {&labels[0], &labels[1], &labels[2], &labels[3]}, {}));
    EXPECT_TRUE(SaveHintsTableFile(dir.string() + kHintsTableFile,
                                   {MakeSceneHint("Open", "Open", "Открыто", "Abierto"),
                                    MakeSceneHint("Closed", "Locked", "Заперто", "Cerrada")},
                                   {}));
    EXPECT_TRUE(SaveHintsTableFile(dir.string() + kMenuHintsTableFile,
                                   {MakeSceneHint("MenuTip_1", "Crouch", "Пригнитесь", "Agáchate")},
                                   {}));
  }
  void Write(const std::string& rel, const std::string& text) { data.Write(rel, text); }
  // The assertion needs a function returning void, and when it fails it leaves only this function:
  // the calling test goes on.
  void Load(const char* scene) {
    ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene(scene)));
    Step();  // Start: the changer shows the stored language
  }
  // A missing object gives a marker with its name, so a comparison fails with a readable text. An
  // object that exists must carry a Text component.
  static std::string Shown(const char* object) {
    GameObject* go = GameObject::Find(object);
    return go ? go->GetComponent<engine::Text>()->text : "<no " + std::string(object) + ">";
  }
  static std::string HintText(const char* name) {
    PopUp* hint =
        PopUpMassages::Instance() ? PopUpMassages::Instance()->GetHintByName(name) : nullptr;
    return hint ? hint->displayedText : "<none>";
  }

  // Must stay declared before dir, which refers to its path and is initialised after it.
  testing_support::DataFolder data{"l10n-scene"};
  const std::filesystem::path& dir = data.path();
};

TEST_F(SceneLocalisation, SceneStartShowsTheStoredLanguageWithTablesFromTheDataFolder) {
  // Set before the load, because the start of the scene is what applies the stored language.
  GlobalSettings::Language(Languages::es);
  Load("Game");
  EXPECT_EQ(Shown("Title"), "Pausa");
  EXPECT_EQ(Shown("Resume"), "Continuar");
  ASSERT_NE(PopUpMassages::Instance(), nullptr);
  PopUp* closed = PopUpMassages::Instance()->GetHintByName("Closed");
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->displayedText, "Cerrada");
  // The scene names "Closed" with its numbers and no texts, while the table file gives texts and
  // no numbers. Both must meet in one hint, so loading the table may not reset showLimit or
  // interval.
  EXPECT_EQ(closed->showLimit, 2) << "numbers come with the scene data";
  EXPECT_EQ(closed->interval, 4);
  PopUp* open = PopUpMassages::Instance()->GetHintByName("Open");
  ASSERT_NE(open, nullptr) << "a hint only the table knows is appended";
  EXPECT_EQ(open->displayedText, "Abierto");
  // Names are matched with their case: "closed" does not find "Closed".
  EXPECT_EQ(PopUpMassages::Instance()->GetHintByName("closed"), nullptr);
}

TEST_F(SceneLocalisation, ALanguageSwitchIsShownByEveryLabelAndHint) {
  Load("Game");
  EXPECT_EQ(Shown("Title"), "Pause");
  int raised = 0;
  // Subscribed after the load, so anything raised while the scene starts is not counted.
  PopUpMassages::ChangeLanguageEvent.Subscribe(&raised, [&raised] { ++raised; });

  GlobalSettings::Language(Languages::ru);
  EXPECT_EQ(Shown("Title"), "Пауза");
  EXPECT_EQ(Shown("Resume"), "Продолжить");
  EXPECT_EQ(HintText("Closed"), "Заперто");
  EXPECT_EQ(HintText("Open"), "Открыто");
  // One raise for one switch, however many labels and hints change their text.
  EXPECT_EQ(raised, 1);

  GlobalSettings::Language(Languages::es);
  EXPECT_EQ(Shown("Resume"), "Continuar");
  EXPECT_EQ(HintText("Closed"), "Cerrada");
  EXPECT_EQ(raised, 2);

  GlobalSettings::Language(Languages::en);
  EXPECT_EQ(Shown("Title"), "Pause");
  EXPECT_EQ(HintText("Closed"), "Locked");
  // A label outside the changer's list follows only when its owner asks it.
  EXPECT_EQ(Shown("Slot"), "");
  // The label looks up the language current at the time of the call, here English, and so shows
  // "Hint".
  GameObject::Find("Slot")->GetComponent<LocalizationForTextEditor>()->ChangeLanguage();
  EXPECT_EQ(Shown("Slot"), "Hint");
}

TEST_F(SceneLocalisation, LeavingTheSceneLeavesNoSubscriberAndNoInstance) {
  Load("Game");
  int raised = 0;
  PopUpMassages::ChangeLanguageEvent.Subscribe(&raised, [&raised] { ++raised; });
  Load("MainMenu");
  EXPECT_EQ(PopUpMassages::Instance(), nullptr);
  // The counter subscribed above belongs to the test and not to an object of the scene. That it is
  // gone too shows that leaving the scene empties the event as a whole.
  EXPECT_FALSE(PopUpMassages::ChangeLanguageEvent.HasSubscribers());
  ASSERT_NE(PopUpMassagesMenu::Instance(), nullptr);
  GlobalSettings::Language(Languages::ru);  // reaches only the menu's table
  // The switch to Russian came after the game's table had gone, so the old subscription must not
  // fire.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(PopUpMassagesMenu::Instance()->GetHintByName("MenuTip_1")->displayedText, "Пригнитесь");

  PopUpMassagesMenu::ChangeLanguageEvent.Subscribe(&raised, [&raised] { ++raised; });
  Load("Game");
  EXPECT_EQ(PopUpMassagesMenu::Instance(), nullptr);
  EXPECT_FALSE(PopUpMassagesMenu::ChangeLanguageEvent.HasSubscribers());
  // The language chosen in the menu outlives the change of scene, so the game starts in Russian.
  EXPECT_EQ(Shown("Title"), "Пауза");
}

TEST_F(SceneLocalisation, FirstRunMenuTakesTheDeviceLanguage) {
  struct Case {
    int gameTime;
    engine::SystemLanguage device;
    Languages stored;
    Languages expected;
  };
  // With a game time of 0 or 1 the device language replaces the stored one, and a device language
  // outside the three falls back to English: in the third row the stored ru becomes en. With a
  // game time of 2 the stored ru stays although the device is Spanish.
  const Case cases[] = {
      {0, engine::SystemLanguage::Spanish, Languages::en, Languages::es},
      {1, engine::SystemLanguage::Russian, Languages::en, Languages::ru},
      {1, engine::SystemLanguage::Other, Languages::ru, Languages::en},
      {2, engine::SystemLanguage::Spanish, Languages::ru, Languages::ru},
  };
  for (const Case& c : cases) {
    // All three values have to be set before the load, because the menu decides on its language
    // while it starts.
    GlobalSettings::GameTime(c.gameTime);
    GlobalSettings::Language(c.stored);
    Application::systemLanguage(c.device);
    Load("MainMenu");
    EXPECT_EQ(GlobalSettings::Language(), c.expected) << "game time " << c.gameTime;
    const std::string expected = c.expected == Languages::es   ? "Agáchate"
                                 : c.expected == Languages::ru ? "Пригнитесь"
                                                               : "Crouch";
    // The menu table has a single hint, so the random choice has one possible result.
    EXPECT_EQ(PopUpMassagesMenu::Instance()->GetRandomHint()->displayedText, expected);
    // Leaving for the game scene takes the menu table down, so the next row starts with a new one.
    Load("Game");
  }
  // The device language is a global value and is put back to English for the tests that follow.
  Application::systemLanguage(engine::SystemLanguage::English);
}

TEST_F(SceneLocalisation, ASecondMenuTableRemovesItsObject) {
  // Both objects carry the menu table. The first one stays, and the second loses its whole object,
  // with its Text, instead of only the component. Its hint "Other" is not taken over by the first.
  Write("scenes/MainMenu.json", R"({"objects": [
    {"name": "First", "components": [{"type": "PopUpMassagesMenu"}]},
    {"name": "Second", "components": [{"type": "PopUpMassagesMenu",
        "popUps": [{"name": "Other"}]}, {"type": "Text"}]}]})");
  Load("MainMenu");
  EXPECT_EQ(PopUpMassagesMenu::Instance()->gameObject().name(), "First");
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_EQ(PopUpMassagesMenu::Instance()->GetHintByName("Other"), nullptr);
}

TEST_F(SceneLocalisation, MissingTablesLeaveTheSceneDataTextsAndAreLoggedOnce) {
  // The constructor has already written the tables, so they are removed here, before the scene is
  // loaded.
  std::filesystem::remove(dir.string() + kTextsTableFile);
  std::filesystem::remove(dir.string() + kHintsTableFile);
  Write("scenes/Game.json", R"({"objects": [
    {"name": "Hints", "components": [{"type": "PopUpMassages", "popUps": [{"name": "Closed",
        "displayedTexts": [{"language": "en", "text": "Shut"}, {"language": "ru", "text": "Закрыто"},
                           {"language": "es", "text": "Cerrado"}]}]}]},
    {"name": "A", "components": [{"type": "Text"}, {"type": "LocalizationForTextEditor",
        "uID": "a", "localizations": {"languages": [{"language": "en", "text": "From scene"}]}}]},
    {"name": "B", "components": [{"type": "Text"}, {"type": "LocalizationForTextEditor",
        "uID": "b"}]},
    {"name": "Changer", "components": [{"type": "TextLanguageChanger", "localizations": ["A", "B"]}]}
  ]})");
  Load("Game");
  EXPECT_EQ(Shown("A"), "From scene");
  EXPECT_EQ(HintText("Closed"), "Shut");
  // Two labels need the texts table, yet the missing file is reported once and not for each label.
  EXPECT_EQ(log.Count("texts_multilanguage.xml: Node not found."), 1);
  EXPECT_EQ(log.Count("hints_multilanguage.xml: Node not found."), 1);
  GlobalSettings::Language(Languages::ru);
  EXPECT_EQ(Shown("A"), "") << "its Russian entry was added empty";
  EXPECT_EQ(HintText("Closed"), "Закрыто");
}

TEST_F(SceneLocalisation, AuthoringOperationsOfTheChangerRoundTripTheTable) {
  Load("Game");
  TextLanguageChanger* changer = engine::FindObjectOfType<TextLanguageChanger>();
  // The scene data lists two labels. StartInit gathers the labels anew, so "Slot", which was
  // outside the list, is now in it.
  changer->StartInit();
  ASSERT_EQ(changer->localizations.size(), 3u) << "every active label of the scene";
  // Entry 2 is the Spanish one, as the entries stand in the order en, ru, es.
  GameObject::Find("Slot")
      ->GetComponent<LocalizationForTextEditor>()
      ->localizations.languages[2]
      .text.clear();
  changer->FindTexts();  // normalises again: the emptied Spanish text is marked
  // Record 2 belongs to "Slot", the last label in the scene. The mark names the language, so a
  // missing translation can be seen in the saved table.
  EXPECT_EQ(changer->localizationForTexts()[2]->languages[2].text, "es text");

  // Redirected before saving, so the fixture's own table is not overwritten.
  changer->pathToTranslatesXML = testing_support::FreshTempDir("l10n-authoring").string();
  ASSERT_TRUE(changer->SaveLocalizationsArray());
  EXPECT_TRUE(log.Contains("Saved!!!"));
  // Every text is spoiled in memory after the save, so the right texts below can only have been
  // read from the file.
  for (LocalizationForText* record : changer->localizationForTexts()) {
    for (LanguagesForText& entry : record->languages) entry.text = "stale";
  }
  const engine::Result<void> loaded = changer->LoadLocalizationsArray();
  ASSERT_TRUE(loaded) << loaded.error().place;
  EXPECT_EQ(changer->localizationForTexts()[0]->languages[1].text, "Пауза");
  EXPECT_EQ(changer->localizationForTexts()[2]->languages[2].text, "es text");
  EXPECT_EQ(Shown("Resume"), "Continue") << "a loaded label shows its English text";
  EXPECT_TRUE(log.Contains("Text localizations are loaded!!!"));
}

TEST_F(SceneLocalisation, AuthoringOperationsOfTheHintTable) {
  Load("Game");
  PopUpMassages* table = PopUpMassages::Instance();
  table->popUps.push_back(PopUp("Fresh"));
  // Takes away the Spanish entry itself and not just its text, so ReplaceEmptyStrings has to add
  // the entry again before it can mark it.
  table->popUps.back().displayedTexts.pop_back();
  table->ReplaceEmptyStrings();
  // Hints are marked with an underscore, "es_text", while labels use a space, "es text".
  EXPECT_EQ(table->GetHintByName("Fresh")->displayedTexts[2].text, "es_text");
  // Until it is changed, the path is the data folder, so a save without the next line would write
  // over the fixture's table.
  EXPECT_EQ(table->pathToHintXML, dir.string());

  table->pathToHintXML = testing_support::FreshTempDir("l10n-hints").string();
  ASSERT_TRUE(table->SaveToXML());
  EXPECT_TRUE(log.Contains("Hints are saved!!!"));
  // The scene data's hint stands first and the hints known only to the table follow, so begin() is
  // "Closed". Loading finds no hint of that name and appends it, which is why the checks below
  // look at back().
  table->popUps.erase(table->popUps.begin());  // "Closed" now comes back from the file
  ASSERT_TRUE(table->LoadFromXML());
  EXPECT_EQ(table->popUps.back().name, "Closed");
  EXPECT_EQ(table->popUps.back().displayedTexts[1].text, "Заперто");
  EXPECT_EQ(table->popUps.back().displayedText, "") << "loading does not select a text";
  EXPECT_TRUE(log.Contains("Hints are loaded!!!"));
}

}  // namespace
}  // namespace game
