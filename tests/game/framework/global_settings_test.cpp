/*
 * Checks GlobalSettings as a typed layer over the Preferences key store, covering its defaults,
 * the exact texts it stores, its change events and the reset for a new game. The tests work from
 * both sides: they set a value through GlobalSettings and read the raw key, or plant a raw key and
 * read it through GlobalSettings. The first test relies on starting with none of the keys present.
 * The events are static and outlive a test, so handlers that capture locals are unsubscribed
 * before the test ends.
 */
#include <fstream>

#include "engine/prefs/preferences.h"
#include "game/framework/global_settings.h"
#include "support/world_fixture.h"

using engine::Preferences;
using game::GlobalSettings;
using game::Languages;
using testing_support::WorldTest;

using GlobalSettingsTest = WorldTest;

TEST_F(GlobalSettingsTest, FreshInstallReadsDefaultsAndWritesThemExceptLanguage) {
  // The read itself stores the default, so each HasKey check has to follow its getter. Language is
  // the exception: it reads as English but leaves no key behind.
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 1);
  EXPECT_TRUE(Preferences::HasKey("MusicVolume"));
  EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), 1);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.25f);
  EXPECT_EQ(GlobalSettings::GameTime(), 0);
  EXPECT_TRUE(Preferences::HasKey("GameTime"));
  EXPECT_FALSE(GlobalSettings::GetNewGameStarted());
  EXPECT_EQ(Preferences::GetString("NewGame"), "False");
  EXPECT_EQ(GlobalSettings::Language(), Languages::en);
  EXPECT_FALSE(Preferences::HasKey("Language"));
}

TEST_F(GlobalSettingsTest, LanguageIsStoredByNameAndUnknownTextsReadAsEnglish) {
  int raised = 0;
  // The address of the local serves as the subscriber's identity, and the same address removes the
  // handler at the end.
  GlobalSettings::ChangeLanguage.Subscribe(&raised, [&] { ++raised; });
  GlobalSettings::Language(Languages::es);
  EXPECT_EQ(Preferences::GetString("Language"), "es");
  EXPECT_EQ(GlobalSettings::Language(), Languages::es);
  // A value without a name is stored as its digits and, like any unknown text, reads back as
  // English.
  GlobalSettings::Language(static_cast<Languages>(3));
  EXPECT_EQ(Preferences::GetString("Language"), "3");
  EXPECT_EQ(GlobalSettings::Language(), Languages::en);
  // The match is exact: a different case, a trailing space, an empty text or a longer word all
  // miss.
  for (const char* stored : {"RU", "ru ", "", "english"}) {
    Preferences::SetString("Language", stored);
    EXPECT_EQ(GlobalSettings::Language(), Languages::en) << stored;
  }
  Preferences::SetString("Language", "ru");
  EXPECT_EQ(GlobalSettings::Language(), Languages::ru);
  // Only the two calls to the setter raise the event. Reading, or writing the key directly through
  // Preferences, does not.
  EXPECT_EQ(raised, 2);
  GlobalSettings::ChangeLanguage.Unsubscribe(&raised);
}

TEST_F(GlobalSettingsTest, NewGameFlagIsTrueOnlyForTheTextTrue) {
  GlobalSettings::SetNewGameStarted(true);
  EXPECT_EQ(Preferences::GetString("NewGame"), "True");
  EXPECT_TRUE(GlobalSettings::GetNewGameStarted());
  Preferences::SetString("NewGame", "true");
  EXPECT_FALSE(GlobalSettings::GetNewGameStarted());
}

TEST_F(GlobalSettingsTest, NewGameResetKeepsPreferencesAndErasesProgress) {
  // These values differ from the defaults, so a reset that dropped them would show. The SFX volume
  // is left unset and must still read as 1 afterwards.
  GlobalSettings::MusicVolume(0.4f);
  GlobalSettings::Sensitivity(0.1f);
  GlobalSettings::Language(Languages::ru);
  GlobalSettings::SetNewGameStarted(true);
  GlobalSettings::GameTime(500);
  GlobalSettings::LastAdsTime(300);
  Preferences::SetInt("IntroComplete", 1);
  Preferences::SetInt("door-17", 1);
  std::ofstream(GlobalSettings::SaveFilePath()) << "saved";
  std::vector<std::string> order;
  // Subscribing after the setup keeps its own changes out of the record. One shared list shows
  // both the order of the events and that each is raised once.
  GlobalSettings::e_onMusicValueChanged.Subscribe(&order, [&] { order.push_back("music"); });
  GlobalSettings::e_onSFXValueChanged.Subscribe(&order, [&] { order.push_back("sfx"); });
  GlobalSettings::e_onSensitivityValueChanged.Subscribe(&order, [&] { order.push_back("sens"); });
  GlobalSettings::ChangeLanguage.Subscribe(&order, [&] { order.push_back("lang"); });

  GlobalSettings::NewGameReset();

  EXPECT_EQ(order, (std::vector<std::string>{"music", "sfx", "sens", "lang"}));
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), 1);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.1f);
  EXPECT_EQ(GlobalSettings::Language(), Languages::ru);
  // After a reset the game time is 2, unlike the 0 of a fresh install.
  EXPECT_EQ(GlobalSettings::GameTime(), 2);
  // This must come before GetNewGameStarted, because reading a missing flag writes "False" back
  // under the key.
  EXPECT_FALSE(Preferences::HasKey("NewGame"));
  EXPECT_FALSE(GlobalSettings::GetNewGameStarted());
  EXPECT_FALSE(Preferences::HasKey("IntroComplete"));
  EXPECT_FALSE(Preferences::HasKey("door-17"));
  EXPECT_FALSE(std::filesystem::exists(GlobalSettings::SaveFilePath()));
  EXPECT_EQ(GlobalSettings::LastAdsTime(), 300);
  GlobalSettings::NewGameReset();  // no save file now: still fine
  // The handlers hold a reference to `order`, which would dangle if they stayed subscribed after
  // the test returns.
  for (auto* e : {&GlobalSettings::e_onMusicValueChanged, &GlobalSettings::e_onSFXValueChanged,
                  &GlobalSettings::e_onSensitivityValueChanged, &GlobalSettings::ChangeLanguage})
    e->Unsubscribe(&order);
}
