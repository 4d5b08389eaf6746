// The shipped props and the pause panel's decorations, loaded as the town and
// the game load them: each prop's moving part moves (or blinks), and the
// panel's frame rate and strip run while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Points the asset loader at the shipped data before each test body. The destructor restores the
// time scale, which is shared by the whole process, even when a failed ASSERT leaves a test early
// with the game still paused.
class ShippedDecor : public testing_support::WorldTest {
 protected:
  ShippedDecor() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
  ~ShippedDecor() override { engine::Time::timeScale(1); }
  engine::GameObject* Instantiate(const std::string& path) {
    auto prefab = engine::Assets::Get<engine::Prefab>(path);
    // ASSERT macros return from a void function and cannot be used here, so a failed load is
    // recorded with EXPECT and handed back as null. Callers must check for null before using the
    // result.
    EXPECT_TRUE(testing_support::Succeeded(prefab)) << path;
    return prefab ? engine::Instantiate(**prefab) : nullptr;
  }
};

TEST_F(ShippedDecor, EveryPropsMovingPartMoves) {
  struct Case {
    const char* prefab;
    const char* part;  // the child that turns, steps or blinks
    bool blinks;
  } cases[] = {
      {"prefabs/town/decor_fan.json", "Rotor", false},
      {"prefabs/town/decor_radar.json", "Head", false},
      {"prefabs/town/decor_flip_sign.json", "Board", false},
      {"prefabs/town/decor_barrier.json", "Arm", false},
      {"prefabs/town/decor_beacon.json", "Lamp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    engine::GameObject* prop = Instantiate(c.prefab);
    ASSERT_NE(prop, nullptr);
    engine::Transform* part = prop->transform().Find(c.part);
    ASSERT_NE(part, nullptr);
    // One frame lets the part take its starting pose before the reference rotation is read.
    Step();
    const engine::Quaternion start = part->localRotation();
    float largestTurn = 0;
    int shownFrames = 0, hiddenFrames = 0;
    for (int i = 0; i < 100; ++i) {  // ten seconds
      StepSeconds(0.1);
      // The largest angle seen is kept, not the last one, because a part that swings back or
      // completes a circle can end where it began. Angles are measured from the start pose, not
      // added up.
      largestTurn = std::max(largestTurn, engine::Quaternion::Angle(start, part->localRotation()));
      auto renderers = part->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
      ASSERT_FALSE(renderers.empty());
      (renderers.front()->enabled() ? shownFrames : hiddenFrames)++;
    }
    // Of 100 samples, more than 20 must be shown and more than 20 hidden, so a lamp that flickers
    // once or stays mostly in one state fails. The other parts must never be hidden in any sample.
    if (c.blinks) {
      EXPECT_GT(shownFrames, 20);
      EXPECT_GT(hiddenFrames, 20);
    } else {
      EXPECT_GT(largestTurn, 45) << "degrees";
      EXPECT_EQ(hiddenFrames, 0);
    }
    engine::DestroyImmediate(prop);
  }
}

TEST_F(ShippedDecor, ThePausePanelShowsTheFrameRateAndRunsItsStripWhileTheGameIsStopped) {
  engine::GameObject* panel = Instantiate("prefabs/pause_panel.json");
  ASSERT_NE(panel, nullptr);
  // Each name in the path goes one child deeper, starting below the instantiated root.
  engine::Transform* rate = panel->transform().Find("PausePanel/Window/FrameRate");
  engine::Transform* strip = panel->transform().Find("PausePanel/Window/PauseTicker");
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(strip, nullptr);
  engine::Time::timeScale(0);
  // Frames still pass at time scale 0, but game time does not. At 1/60 s per frame the label must
  // read 60, and a strip moving at about 0.014 to 0.027 per second lands within the bounds below.
  // On game time its x would not advance at all.
  StepSeconds(1.1);
  EXPECT_EQ(rate->gameObject().GetComponent<engine::Text>()->text, "60");
  const float x = strip->gameObject().GetComponent<engine::RawImage>()->uvRect.x;
  EXPECT_GT(x, 0.015f);
  EXPECT_LT(x, 0.03f);
}

TEST_F(ShippedDecor, TheMenusSettingsPanelShowsTheFrameRateWithItsCaption) {
  ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("MainMenu")));
  // Gives the loaded scene a frame before its objects are looked up.
  Step();
  engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  // The panel may still be hidden, and a scene-wide search skips hidden objects, so it is reached
  // through its canvas.
  engine::Transform* panel = canvas->transform().Find("SettingsPanel");
  ASSERT_NE(panel, nullptr);
  panel->gameObject().SetActive(true);  // what the Settings button's sequence does first
  // The frame rate needs a full count before it shows a number; 0.7 s leaves room for one.
  StepSeconds(0.7);
  engine::Transform* rate = panel->Find("FrameRate");
  engine::Transform* caption = panel->Find("FrameRateLabel");
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(rate->gameObject().GetComponent<engine::Text>()->text, "60");
  EXPECT_EQ(caption->gameObject().GetComponent<engine::Text>()->text, "Frames per second");
}

}  // namespace
}  // namespace game
