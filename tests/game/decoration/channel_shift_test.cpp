// The colour-channel shift over the screen during a catch: it comes with the
// catch, pulls the red and blue copies of the view apart, follows the player's
// view, and goes (camera and all) when the catch is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture.h"
#include "game/ai/ai_data_about_player.h"
#include "game/decoration/channel_shift_effect.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Each test starts with a tagged player camera in a moved and tilted pose and an
// AIDataAboutPlayer, whose catchUpInProcess the tests flip by hand to begin and end a catch. SetUp
// leaves the effect out, because the tests need it in different shapes: with overlays, without
// them, or from the shipped prefab.
class ChannelShift : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    engine::GameObject* eye = Make("Eye");
    eye->tag("MainCamera");
    view = eye->AddComponent<engine::Camera>();
    view->fieldOfView = 70;
    eye->transform().position({3, 1.6f, -2});
    eye->transform().rotation(engine::Quaternion::Euler(10, 40, 0));
    data = Make("AIData")->AddComponent<AIDataAboutPlayer>();
  }
  // The HUD's part as the prefab has it: the effect and its two overlays on
  // one render texture.
  ChannelShiftEffect* MakeEffect(bool withOverlays = true) {
    engine::GameObject* canvas = Make("HUD");
    canvas->AddComponent<engine::Canvas>();
    root = Make("ChannelShift", canvas);
    engine::RectTransformOf(*root);
    // The overlays are made before the effect is added, so they are in place whenever it looks for
    // them. Both hold the same texture pointer, which lets a test compare it with the target of
    // the effect's camera.
    if (withOverlays) {
      auto texture = std::make_shared<engine::Texture>();
      texture->renderTexture = true;
      for (const char* name : {"ChannelShiftRed", "ChannelShiftBlue"}) {
        engine::GameObject* go = Make(name, root);
        engine::RectTransformOf(*go);
        go->AddComponent<engine::RawImage>()->texture = texture;
      }
    }
    return root->AddComponent<ChannelShiftEffect>();
  }
  // Hidden overlays are not found by a scene-wide search: look under the effect.
  engine::RawImage* Overlay(const char* name) {
    // Needs `root`, so MakeEffect must have run. Gives null when the child or its RawImage is
    // absent.
    engine::Transform* child = root->transform().Find(name);
    return child ? child->gameObject().GetComponent<engine::RawImage>() : nullptr;
  }
  // Left is negative. Use it only when the overlays exist, as the result of Overlay is
  // dereferenced unchecked.
  float ShiftOf(const char* name) {
    return engine::RectTransformOf(Overlay(name)->gameObject()).anchoredPosition.x;
  }

  engine::Camera* view = nullptr;
  AIDataAboutPlayer* data = nullptr;
  engine::GameObject* root = nullptr;
};

TEST_F(ChannelShift, OnlyACatchBringsItAndItFadesInAndOut) {
  ChannelShiftEffect* fx = MakeEffect();
  StepSeconds(1);
  ASSERT_NE(fx->viewCamera(), nullptr);
  EXPECT_EQ(fx->strength(), 0);
  EXPECT_FALSE(fx->viewCamera()->enabled()) << "no extra drawing outside a catch";
  EXPECT_FALSE(Overlay("ChannelShiftRed")->gameObject().activeSelf());
  EXPECT_FALSE(Overlay("ChannelShiftBlue")->gameObject().activeSelf());

  data->catchUpInProcess = true;
  // For a steady fade, 0.15 s landing between 0.3 and 0.7 means a full fade of roughly 0.21 to 0.5
  // s. By 0.65 s it must therefore have reached 1.
  StepSeconds(0.15);
  EXPECT_GT(fx->strength(), 0.3f);
  EXPECT_LT(fx->strength(), 0.7f) << "it fades in";
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(fx->strength(), 1);
  EXPECT_TRUE(fx->viewCamera()->enabled());
  // Red to the left, blue to the right, wobbling between four tenths of the
  // set shift and all of it, at the set alpha.
  float least = 1e9f, most = 0;
  // Sixty frames of 1/60 s make one second of wobble. Red must stay between -1 and -0.4 times
  // maxShiftPixels, with 1e-3 of slack for rounding, and blue must mirror it in the same frame.
  for (int i = 0; i < 60; ++i) {
    Step();
    const float red = ShiftOf("ChannelShiftRed");
    EXPECT_LE(red, -0.4f * fx->maxShiftPixels + 1e-3f);
    EXPECT_GE(red, -fx->maxShiftPixels - 1e-3f);
    EXPECT_FLOAT_EQ(ShiftOf("ChannelShiftBlue"), -red);
    least = std::min(least, -red);
    most = std::max(most, -red);
  }
  // The allowed band is 0.6 of maxShiftPixels wide (0.4 to 1), so more than two thirds of it has
  // to be covered within that second. A constant shift would pass the bounds above but fail here.
  EXPECT_GT(most - least, 0.4f * fx->maxShiftPixels) << "it wobbles";
  EXPECT_FLOAT_EQ(Overlay("ChannelShiftRed")->color.a, fx->overlayAlpha);

  data->catchUpInProcess = false;
  // 0.1 s after the catch ends the strength must be strictly between its limits. After 0.6 s it
  // must be exactly 0, with the camera switched off again.
  StepSeconds(0.1);
  EXPECT_GT(fx->strength(), 0);
  EXPECT_LT(fx->strength(), 1) << "it fades out";
  StepSeconds(0.5);
  EXPECT_EQ(fx->strength(), 0);
  EXPECT_FALSE(fx->viewCamera()->enabled());
  EXPECT_FALSE(Overlay("ChannelShiftRed")->gameObject().activeSelf());
}

TEST_F(ChannelShift, ItsCameraDrawsThePlayersViewIntoTheOverlaysPicture) {
  ChannelShiftEffect* fx = MakeEffect();
  data->catchUpInProcess = true;
  StepSeconds(0.5);
  engine::Camera* copy = fx->viewCamera();
  ASSERT_NE(copy, nullptr);
  // What the copy draws is what both overlays show, so all three must hold the very same texture
  // object and not equal ones.
  EXPECT_EQ(copy->targetTexture, Overlay("ChannelShiftRed")->texture);
  EXPECT_EQ(copy->targetTexture, Overlay("ChannelShiftBlue")->texture);
  EXPECT_EQ(engine::Camera::main(), view) << "the copy never becomes the player's view";
  // The view moves; the copy follows it.
  view->transform().position({-5, 2, 8});
  view->transform().rotation(engine::Quaternion::Euler(0, -90, 0));
  // A single frame has to be enough for the copy to catch up, so an eased or delayed follow would
  // fail. Directions are compared instead of quaternions, because q and -q describe the same
  // rotation.
  Step();
  const engine::Vector3 p = copy->transform().position();
  EXPECT_NEAR(p.x, -5, 1e-4f);
  EXPECT_NEAR(p.z, 8, 1e-4f);
  EXPECT_NEAR((copy->transform().forward() - view->transform().forward()).magnitude(), 0, 1e-4f);
  EXPECT_FLOAT_EQ(copy->fieldOfView, 70);
  // Its camera goes with it.
  engine::GameObject* camera = &copy->gameObject();
  // The copy may be gone after the Step, so the check searches by name and does not touch the old
  // pointers.
  engine::Destroy(&fx->gameObject());
  Step();
  EXPECT_EQ(engine::GameObject::Find("ChannelShiftCamera"), nullptr);
  (void)camera;
}

TEST_F(ChannelShift, APulseShowsItForItsTimeAndACatchStillHoldsIt) {
  ChannelShiftEffect* fx = MakeEffect();
  Step();
  // At 0.8 s a length cut to 0.2 s would have left 0.6 s for fading, and the strength would no
  // longer be 1. At 1.5 s the one-second pulse has been over for half a second, so the strength
  // must be 0.
  fx->Pulse(1);
  fx->Pulse(0.2f);  // a shorter one does not cut the first short
  StepSeconds(0.8);
  EXPECT_FLOAT_EQ(fx->strength(), 1);
  StepSeconds(0.7);
  EXPECT_EQ(fx->strength(), 0) << "gone a fade after its second";
  // NaN compares false with every number, so a plain "is it longer" or "is it too short" test can
  // let it through, depending on how it is written. It must neither start a pulse nor stick as an
  // end time.
  fx->Pulse(std::nanf(""));
  fx->Pulse(-3);
  Step();
  EXPECT_EQ(fx->strength(), 0) << "nonsense lengths show nothing";
  data->catchUpInProcess = true;
  // The pulse ends 0.9 s before the check, long enough to fade out fully, so only the running
  // catch can explain a strength of 1.
  fx->Pulse(0.1f);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(fx->strength(), 1) << "the catch keeps it after the pulse";
}

TEST_F(ChannelShift, WithoutItsOverlaysItNamesThemAndDoesNothing) {
  // Drops earlier messages so that the counts below belong to this effect alone.
  log.Clear();
  ChannelShiftEffect* fx = MakeEffect(false);
  data->catchUpInProcess = true;
  StepSeconds(1);
  // A count of exactly 1 after about sixty frames means the message is not repeated each frame.
  // Both names are expected, so the search must not stop at the first missing overlay.
  EXPECT_EQ(log.Count("ChannelShiftEffect: no \"ChannelShiftRed\" under \"ChannelShift\""), 1);
  EXPECT_EQ(log.Count("ChannelShiftEffect: no \"ChannelShiftBlue\" under \"ChannelShift\""), 1);
  EXPECT_EQ(fx->viewCamera(), nullptr);
}

TEST_F(ChannelShift, TheShippedHudCarriesItOverTheWholeScreen) {
  // The data path has to be set before the prefab is asked for by its relative path.
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/hud.json");
  ASSERT_TRUE(testing_support::Succeeded(prefab));
  engine::GameObject* hud = engine::Instantiate(**prefab);
  ASSERT_NE(hud, nullptr);
  ChannelShiftEffect* fx = hud->GetComponentInChildren<ChannelShiftEffect>(true);
  ASSERT_NE(fx, nullptr);
  // No frame has run yet, so the camera must already exist when Instantiate returns.
  ASSERT_NE(fx->viewCamera(), nullptr);
  for (const char* name : {"ChannelShiftRed", "ChannelShiftBlue"}) {
    engine::Transform* child = fx->gameObject().transform().Find(name);
    engine::RawImage* image =
        child ? child->gameObject().GetComponent<engine::RawImage>() : nullptr;
    ASSERT_NE(image, nullptr) << name;
    EXPECT_FALSE(image->raycastTarget) << name << " must let taps through";
    const engine::RectTransform& rt = engine::RectTransformOf(image->gameObject());
    // Anchors at (0, 0) and (1, 1) tie the overlay's corners to its parent's, so it stretches
    // along with it at any resolution.
    EXPECT_EQ(rt.anchorMin, (engine::Vector2{0, 0})) << name;
    EXPECT_EQ(rt.anchorMax, (engine::Vector2{1, 1})) << name;
  }
  data->catchUpInProcess = true;
  StepSeconds(0.5);
  EXPECT_TRUE(fx->viewCamera()->enabled());
}

}  // namespace
}  // namespace game
