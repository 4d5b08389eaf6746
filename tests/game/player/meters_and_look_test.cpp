// The noise meter's rise and fall, the energy drink, and the look's pitch limits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/mouse_look.h"
#include "game/player/noise_meter_monitor.h"
#include "game/player/stamina_restore_helper.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// Checks how the noise meter's fill follows noises, how an energy drink tops up stamina and how a
// pitch is limited. The fixture puts a meter beside its Image on one object, adds a bare body and
// runs a frame before the test starts. Noises go in through SetNoise and come out as the image's
// fill, which falls as frames are stepped; the look test needs no world.
class NoiseMeter : public testing_support::WorldTest {
 protected:
  NoiseMeter() {
    body = Make("Player")->AddComponent<FPSAnimatorController>();
    engine::GameObject* meterObject = Make("NoiseMeter");
    image = meterObject->AddComponent<engine::Image>();
    meter = meterObject->AddComponent<NoiseMeterMonitor>();
    // Weight 1 at distance 0 down to 0 at 20, so a full noise 10 away shows 0.5.
    meter->noiseByDistance = engine::AnimationCurve::Linear(0, 1, 20, 0);
    Step();
  }
  FPSAnimatorController* body;
  engine::Image* image;
  NoiseMeterMonitor* meter;
};

TEST_F(NoiseMeter, ItStartsEmpty) {
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  EXPECT_EQ(image->type, engine::ImageType::Filled);
}

TEST_F(NoiseMeter, AQuieterNoiseThanTheFallingMeterIsIgnored) {
  meter->SetNoise(Noise(1, Vector3()));  // a landing
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  StepSeconds(0.5);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 0.05f);
  meter->SetNoise(Noise(0.3f, Vector3()));  // a soft step: ignored
  Step();
  EXPECT_NEAR(image->fillAmount(), 0.48f, 0.05f);
  // 0.48 less 0.6 would be negative, so this also shows that the fall stops at 0.
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(NoiseMeter, ALouderNoiseRestartsTheFall) {
  meter->SetNoise(Noise(1, Vector3()));
  StepSeconds(0.6);
  ASSERT_NEAR(meter->prevMeterValue, 0.4f, 0.05f);
  // Louder than the 0.4 left on the meter, though quieter than the noise that began the fall: the
  // present value decides.
  meter->SetNoise(Noise(0.6f, Vector3()));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
  StepSeconds(0.3);
  EXPECT_NEAR(image->fillAmount(), 0.3f, 0.05f);
}

TEST_F(NoiseMeter, DistantNoisesShowWeaker) {
  struct Case {
    float distance, fill;
  } cases[] = {{0, 1}, {10, 0.5f}, {20, 0}, {30, 0}};
  for (const Case& c : cases) {
    // Cleared for each case; otherwise the 0.5 would be ignored as quieter than the 1 before it.
    meter->prevMeterValue = 0;
    meter->SetNoise(Noise(1, Vector3(c.distance, 0, 0)));
    EXPECT_NEAR(image->fillAmount(), c.fill, 1e-4f) << c.distance;
  }
}

TEST_F(NoiseMeter, TheEnergyDrinkRefillsUpToAHundred) {
  auto* drink = Make("Drink")->AddComponent<StaminaRestoreHelper>();
  EXPECT_EQ(drink->GetMaxLoadCount(), 100);
  EXPECT_EQ(drink->GetCurrentLoadCount(), 100);
  body->playerStamina = 95;
  drink->Use();
  EXPECT_FLOAT_EQ(body->playerStamina, 100);
}

TEST(Look, ThePitchIsClampedToItsLimits) {
  struct Case {
    float pitch, clamped;
  } cases[] = {{30, 30}, {-45, -45}, {89, 80}, {-120, -80}, {0, 0}};
  for (const Case& c : cases) {
    engine::Quaternion q =
        MouseLook::ClampRotationAroundXAxis(engine::Quaternion::Euler(c.pitch, 0, 0), -80, 80);
    // With w at 1, x is the tangent of half the pitch: 89 degrees comes out as x = 0.839, which is
    // 80.
    EXPECT_NEAR(2 * std::atan(q.x) * engine::Mathf::Rad2Deg, c.clamped, 1e-3f) << c.pitch;
    EXPECT_FLOAT_EQ(q.w, 1);
  }
}

}  // namespace
}  // namespace game
