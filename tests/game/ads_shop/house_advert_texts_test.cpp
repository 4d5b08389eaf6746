// The house adverts speak the player's language: their words come from the
// hint table of the scene (the game's, or the menu's own), and an advert on
// screen follows a change of language.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"
#include "game/ads_shop/house_advert_texts.h"
#include "support/result_check.h"

namespace game {
namespace {

class AdvertWords : public AdsBase {
 protected:
  ~AdvertWords() override { GlobalSettings::Language(Languages::en); }
  void LoadScene(const char* name) {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(name)));
  }
  // The banner strip's own line, from whichever service put it up.
  static std::string StripLine() {
    engine::GameObject* strip = engine::GameObject::Find("Banner");
    if (!strip || !strip->activeInHierarchy()) return "<no banner>";
    for (engine::Text* t : strip->GetComponentsInChildren<engine::Text>())
      if (t->gameObject().name() == "Line") return t->text;
    return "<no line>";
  }
};

TEST_F(AdvertWords, TheRewardedClipInTheGameSceneSpeaksRussian) {
  GlobalSettings::Language(Languages::ru);
  LoadScene("Game");
  Step();
  AdsScript* ads = MakeAds();
  ads->ShowRewarded();
  ASSERT_NE(Shown(), nullptr);
  ASSERT_EQ(Shown()->kind(), engine::HouseAdvertKind::Clip);
  Step();
  EXPECT_EQ(Shown()->countdownText(), "Награда через 5");
  EXPECT_EQ(Shown()->buttonText(), "Пропустить");
  EXPECT_EQ(Shown()->lineText(), "Досмотрите до конца, чтобы получить награду");
  WatchClip();
  // The card (an interstitial) as well.
  AdsScript::ShowInterstitialForced();
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->lineText(),
            "Проскользните мимо ночной охраны.\nК любой двери найдётся подход.");
}

TEST_F(AdvertWords, TheMenuBannerFollowsTheLanguageOfTheSettingsPanel) {
  units().SetFill({.available = false});  // the placement service's strip
  struct Change {
    Languages language;
    const char* line;
  } changes[] = {
      {Languages::ru, "HUSHTOWN  -  к любой двери найдётся подход"},
      {Languages::es, "HUSHTOWN  -  toda puerta tiene su manera de abrirse"},
      {Languages::en, "HUSHTOWN  -  every door has a way through"},
  };
  GlobalSettings::Language(changes[0].language);
  LoadScene("MainMenu");
  StepSeconds(3);
  ASSERT_TRUE(placements().bannerShown());
  for (const Change& s : changes) {
    SCOPED_TRACE(s.line);
    GlobalSettings::Language(s.language);  // what the panel's arrows do
    Step();
    EXPECT_EQ(StripLine(), s.line);
  }
}

TEST_F(AdvertWords, AWordNoTableHoldsStaysEnglish) {
  // A street with no hint table at all: the engine's own words.
  GlobalSettings::Language(Languages::ru);
  const engine::HouseAdvertTexts words = HouseAdvertTextsNow();
  EXPECT_EQ(words.skip, "Skip");
  EXPECT_EQ(words.rewardIn, "Reward in {0}");
}

}  // namespace
}  // namespace game
