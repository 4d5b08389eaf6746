// The quest markers bought with an advert: where they show, where they hide, and for how
// long, in the story test street. The player stands at the origin facing the vault door
// (ahead, right) and the colour panel (ahead, left); the orange post stands behind.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "story_street_fixture.h"

namespace game {
namespace {

class Markers : public StoryStreet {
 protected:
  void SetUp() override {
    StoryStreet::SetUp();
    story->StartQuest("PanelColours");  // targets: ColourPanel, VaultDoor, BehindPost
    quest = story->FindActiveQuest("PanelColours");
    ASSERT_TRUE(quest);
    ASSERT_EQ(quest->questHintImages.size(), 3u);
  }
  std::vector<bool> Shown() {
    std::vector<bool> out;
    for (auto& m : quest->questHintImages) out.push_back(m && m->gameObject().activeSelf());
    return out;
  }
  engine::GameObject* Obj(const char* name) { return engine::GameObject::Find(name); }
  Quest* quest = nullptr;
};

TEST_F(Markers, TheyWaitHiddenUntilPaidFor) {
  StepSeconds(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(Markers, ATargetBehindThePlayerOrWithinOneAndAHalfHasItsMarkerHidden) {
  story->EnableQuestHint("PanelColours");
  Step();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));

  // Each marker sits where its target appears on the player's screen.
  engine::Vector3 door =
      engine::Camera::main()->WorldToScreenPoint(Obj("VaultDoor")->transform().position());
  engine::Vector2 at = engine::RectTransformOf(quest->questHintImages[1]->gameObject()).position();
  EXPECT_NEAR(at.x, door.x, 1.0f);
  EXPECT_NEAR(at.y, door.y, 1.0f);

  struct Case {
    engine::Vector3 panelAt;  // where the colour panel is moved, the player at the origin
    bool shown;
  };
  const Case cases[] = {
      {{0, 0.3f, 1.3f}, false},   // ahead, but within 1.5 of the player's feet
      {{0, 0.3f, 1.7f}, true},    // ahead, just beyond 1.5
      {{3, 1.4f, 0.1f}, true},    // to the side, under 90 degrees off the facing
      {{3, 1.4f, -0.1f}, false},  // to the side, just over 90 degrees
      {{0, 5, -3}, false},        // behind and high
  };
  for (const Case& c : cases) {
    Obj("ColourPanel")->transform().position(c.panelAt);
    Step();
    EXPECT_EQ(Shown()[0], c.shown) << c.panelAt.x << " " << c.panelAt.y << " " << c.panelAt.z;
  }
}

TEST_F(Markers, AfterNinetySecondsEveryMarkerHidesForGood) {
  story->EnableQuestHint("PanelColours");
  StepSeconds(89);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  StepSeconds(1.5);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  StepSeconds(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(Markers, AGoneTargetLeavesTheListAndTheNextMovesUpAFrameLater) {
  story->EnableQuestHint("PanelColours");
  Step();
  ASSERT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  engine::DestroyImmediate(Obj("ColourPanel"));
  Step();
  // Target 0 went: marker 0 hides, and the walk goes on at index 1, which now holds the post
  // behind the player, so marker 1 hides too; the door, moved into place 0, waits a frame.
  ASSERT_EQ(quest->objectsForHint.size(), 2u);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  Step();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Markers, HidingThemLetsARunningRoutineShowThemAgain) {
  story->EnableQuestHint("PanelColours");
  Step();
  story->DisableQuestHints("PanelColours");
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  Step();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
}

TEST_F(Markers, TheKeyCardQuestPointsAtTheCardsLyingInTheWorldNow) {
  StoryHooks::Get().accessCardsInWorld = [this] {
    return std::vector<engine::Ref<engine::GameObject>>{Obj("BehindPost"), Obj("ColourPanel")};
  };
  story->StartQuest("FindKeyCards");  // authored: VaultDoor, ColourPanel
  Quest* cards = story->FindActiveQuest("FindKeyCards");
  story->EnableQuestHint("FindKeyCards");
  Step();
  ASSERT_EQ(cards->objectsForHint.size(), 2u);
  EXPECT_EQ(cards->objectsForHint[0].get(), Obj("BehindPost"));
  EXPECT_FALSE(cards->questHintImages[0]->gameObject().activeSelf()) << "the post is behind";
  EXPECT_TRUE(cards->questHintImages[1]->gameObject().activeSelf());
}

TEST_F(Markers, OnlyAQuestUnderWayCanBeShown) {
  story->EnableQuestHint("VaultCode");
  story->DisableQuestHints("VaultCode");
  Step();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace game
