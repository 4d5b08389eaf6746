// The house adverts take their words from whatever source the game gives, and
// keep to English without one.
#include <gtest/gtest.h>

#include "ads_test_support.h"
#include "engine/ads/house_advert.h"
#include "engine/core/game_object.h"

namespace {

using engine::HouseAdvertKind;
using engine::HouseAdvertTexts;
using engine::HouseAdvertView;

// Sets words unlike the English defaults, so a label that fell back to a default would fail its
// comparison. The {0} in rewardIn marks where the seconds left go.
HouseAdvertTexts Russian() {
  HouseAdvertTexts t;
  t.cardLine = "Проскользните мимо ночной охраны.";
  t.clipLine = "Досмотрите до конца, чтобы получить награду";
  t.stripLine = "HUSHTOWN  -  к любой двери найдётся подход";
  t.testLabel = "Тестовая реклама";
  t.testTag = "(тестовая реклама)";
  t.skip = "Пропустить";
  t.rewardIn = "Награда через {0}";
  return t;
}

// These tests create the views directly, with no advert service between, and read back the words
// each view shows.
class HouseAdvertTextsTest : public ads_test::AdsWorld {
 protected:
  // The source is static and would carry over into the next test. Some tests also give lambdas
  // that refer to their own locals, so the source must not stay in use after them.
  ~HouseAdvertTextsTest() override { HouseAdvertView::SetTextSource({}); }
  // The text of the label named `name` under the advert.
  static std::string Label(HouseAdvertView* view, const char* name) {
    for (engine::Text* t : view->gameObject().GetComponentsInChildren<engine::Text>(true))
      if (t->gameObject().name() == name) return t->text;
    // A missing label gives a text that names it, so it can't pass for a label that is merely
    // empty, and the failed comparison tells which one was sought.
    return "<no " + std::string(name) + ">";
  }
};

TEST_F(HouseAdvertTextsTest, WithoutASourceTheAdvertsSpeakEnglish) {
  HouseAdvertView* clip = HouseAdvertView::Create(HouseAdvertKind::Clip, "rewardedVideo", true, {});
  EXPECT_EQ(clip->countdownText(), "Reward in 5");
  EXPECT_EQ(clip->lineText(), "Watch to the end for your reward");
  EXPECT_EQ(clip->buttonText(), "Skip");
  EXPECT_EQ(Label(clip, "TestMode"), "Test advert");
  HouseAdvertView* strip = HouseAdvertView::Create(HouseAdvertKind::Strip, "banner", true, {});
  EXPECT_EQ(strip->lineText(), "HUSHTOWN  -  every door has a way through");
  // The strip carries its test tag in the same label as the placement id: "banner", two spaces,
  // then the tag.
  EXPECT_EQ(Label(strip, "Placement"), "banner  (test advert)");
}

TEST_F(HouseAdvertTextsTest, EachKindShowsTheSourcesWords) {
  // The source is a function the views call for their words, so it has to be in place before the
  // adverts are created.
  HouseAdvertView::SetTextSource(&Russian);
  struct Case {
    HouseAdvertKind kind;
    std::string line, testLabel, button;
  } cases[] = {
      {HouseAdvertKind::Card, Russian().cardLine, "Тестовая реклама", "X"},
      {HouseAdvertKind::Clip, Russian().clipLine, "Тестовая реклама", "Пропустить"},
      {HouseAdvertKind::Strip, Russian().stripLine, "", "x"},
  };
  // Only the clip's button takes its word from the source; the card's "X" and the strip's "x" stay
  // the same in Russian. The strip's empty testLabel is not compared, because its tag is looked up
  // in the Placement label instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    HouseAdvertView* view = HouseAdvertView::Create(c.kind, "unit", true, {});
    Step();
    EXPECT_EQ(view->lineText(), c.line);
    EXPECT_EQ(view->buttonText(), c.button);
    if (c.kind == HouseAdvertKind::Strip)
      EXPECT_EQ(Label(view, "Placement"), "unit  (тестовая реклама)");
    else
      EXPECT_EQ(Label(view, "TestMode"), c.testLabel);
    // Takes this view away and gives it a frame to go before the next kind is created.
    view->Remove();
    Step();
  }
}

TEST_F(HouseAdvertTextsTest, TheCountdownPutsTheSecondsWhereTheWordsSay) {
  struct Case {
    std::string pattern, atStart, afterTwoSeconds;
  } cases[] = {
      {"Награда через {0}", "Награда через 5", "Награда через 3"},
      {"{0} s to the reward", "5 s to the reward", "3 s to the reward"},
      // Words with no place for the number get it after them.
      {"Reward in", "Reward in 5", "Reward in 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Set before Create, since a view reads its words then. The fields not assigned here keep
    // their English defaults, so only the pattern differs between cases. The lambda refers to this
    // pass's case, and the next pass replaces it.
    HouseAdvertView::SetTextSource([&c] {
      HouseAdvertTexts t;
      t.rewardIn = c.pattern;
      return t;
    });
    HouseAdvertView* clip = HouseAdvertView::Create(HouseAdvertKind::Clip, "clip", false, {});
    EXPECT_EQ(clip->countdownText(), c.atStart);
    StepSeconds(2);
    // The countdown starts at 5, so two seconds later 5 - 2 = 3 is shown, wherever the pattern
    // puts it.
    EXPECT_EQ(clip->countdownText(), c.afterTwoSeconds);
    clip->Remove();
    Step();
  }
}

TEST_F(HouseAdvertTextsTest, AnAdvertOnScreenTakesNewWordsAfterTheyChange) {
  HouseAdvertTexts words;  // English first
  // The source reads the local by reference, so assigning to words changes its next answer without
  // any view being told.
  HouseAdvertView::SetTextSource([&words] { return words; });
  HouseAdvertView* strip = HouseAdvertView::Create(HouseAdvertKind::Strip, "banner", false, {});
  HouseAdvertView* clip = HouseAdvertView::Create(HouseAdvertKind::Clip, "clip", false, {});
  Step();
  words = Russian();
  Step();
  EXPECT_EQ(strip->lineText(), "HUSHTOWN  -  every door has a way through")
      << "the words are asked again only when the game says they changed";
  // One static call reaches both adverts on screen; the frame after it lets them take the new
  // words.
  HouseAdvertView::TextsChanged();
  Step();
  EXPECT_EQ(strip->lineText(), Russian().stripLine);
  EXPECT_EQ(clip->buttonText(), "Пропустить");
  // Only the beginning is compared, because the seconds shown depend on how many frames have run.
  // Searching backwards from position 0 finds the text only if the label starts with it.
  EXPECT_EQ(clip->countdownText().rfind("Награда через ", 0), 0u) << clip->countdownText();
}

}  // namespace
