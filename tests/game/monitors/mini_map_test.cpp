// The mini map: its camera following the player from above, the marker
// turning with the player's heading, and the blinking during a pursuit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/find_element.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/texture.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/monitors/mini_map_camera.h"
#include "game/monitors/mini_map_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/mouse_look.h"
#include "support/expect_near.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// A signed angle in (-180, 180].
float Signed(float degrees) {
  // fmod keeps the sign and gives a value between -360 and 360, so a single correction is enough:
  // 370 becomes 10, and 270 becomes -90.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  // The comparison includes -180 so that a half turn has one form, 180.
  if (a <= -180) a += 360;
  return a;
}

// These events and the indoor flag are static and outlive a test's world. Both fixtures clear them
// before and after each test, so that neither listeners nor an old verdict carry over.
void ClearStatics() {
  AIDataAboutPlayer::e_pursuitStarted.Clear();
  AIDataAboutPlayer::e_pursuitFinished.Clear();
  TriggerReactionController::e_PlayerIndoor.Clear();
  TriggerReactionController::e_PlayerOutdoor.Clear();
  TriggerReactionController::playerIndoor = false;
}

// The two halves of the map built in code: a player body, the map camera and
// the HUD's map with its marker and the shipped blink controller.
class MiniMap : public testing_support::WorldTest {
 protected:
  MiniMap() {
    ClearStatics();
    // The data path has to be set before MakeMap() loads the animator controller from the assets.
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  }
  ~MiniMap() override { ClearStatics(); }

  engine::GameObject* MakePlayer(Vector3 at) {
    engine::GameObject* p = Make("Player");
    p->transform().position(at);
    p->AddComponent<engine::CharacterController>();
    p->AddComponent<FPSAnimatorController>();
    return p;
  }
  MiniMapCamera* MakeCamera(float height, bool withCamera = true) {
    engine::GameObject* go = Make("MapCamera");
    // The lens goes on before the map component, so it is already there when MiniMapCamera starts
    // looking for it.
    if (withCamera) go->AddComponent<engine::Camera>();
    auto* c = go->AddComponent<MiniMapCamera>();
    c->higherThanPlayer_YAxis = height;
    return c;
  }
  MiniMapController* MakeMap(bool withMarker = true, bool withAnimator = true) {
    engine::GameObject* map = Make("MiniMap");
    if (withAnimator) {
      auto* a = map->AddComponent<engine::Animator>();
      auto controller = engine::Assets::Get<engine::AnimatorController>("animators/mini_map.json");
      // A failed load is recorded without stopping, because an ASSERT cannot be used in a function
      // that returns a value. The animator is then left without a controller.
      EXPECT_TRUE(controller) << controller.error().Text();
      if (controller) a->controller = *controller;
    }
    // The marker is made before the controller is added, so the controller can find it under the
    // map by its name.
    if (withMarker) Make("PlayerMarker", map)->AddComponent<engine::Image>();
    return map->AddComponent<MiniMapController>();
  }
  // The map must have an animator, since the pointer is followed without a check.
  static bool Blinking(MiniMapController& m) { return m.animator->GetBool("blink"); }
};

TEST_F(MiniMap, TheCameraHoversAboveThePlayerEasedByTheFrameTime) {
  engine::GameObject* player = MakePlayer({4, 1, -2});
  MiniMapCamera* cam = MakeCamera(30);
  Step();
  float dt = engine::Time::deltaTime();
  // The height is the player's 1 plus the camera's 30. With a frame time of 0.02 the first frame
  // would end at (0.08, 0.62, -0.04).
  Vector3 target(4, 31, -2);
  // From the origin, the first frame goes a frame's time of the way.
  testing_support::ExpectNear(cam->transform().position(), target * dt, 1e-4f);
  Step();
  // The easing runs from the player's previous spot to the current one, not from the camera's own
  // position. Once the player has stood still for a frame both ends are the same, so the camera
  // arrives in full.
  testing_support::ExpectNear(cam->transform().position(), target, 1e-4f);
  EXPECT_EQ(cam->miniMapCameraTransform.get(), &cam->transform());
  // A step of 6 m to the right: the camera starts from where the player was.
  player->transform().position({10, 1, -2});
  Step();
  // With a frame time of 0.02 x would be 4.12 on this frame, and the next one brings it to 10.
  testing_support::ExpectNear(cam->transform().position(), Vector3(4 + 6 * dt, 31, -2), 1e-4f);
  Step();
  testing_support::ExpectNear(cam->transform().position(), Vector3(10, 31, -2), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(cam->transform().rotation(), engine::Quaternion::identity()),
            1e-3f)
      << "the code never turns the camera";
}

TEST_F(MiniMap, TheMarkerTurnsAgainstThePlayersHeadingAndKeepsItsOtherAngles) {
  struct Case {
    float yaw;     // the player's heading, degrees to the right
    float marker;  // the marker's z angle
  } cases[] = {{90, -90}, {-90, 90}, {45, -45}, {180, 180}, {0, 0}, {370, -10}};
  // All cases share one player and one map, so the marker is set back by hand before each turn.
  engine::GameObject* player = MakePlayer({0, 0, 0});
  MakeCamera(30);
  MiniMapController* map = MakeMap();
  Step();
  ASSERT_TRUE(map->playerMarker);
  engine::Transform& marker = map->playerMarker->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    // A z of 33 matches none of the expected angles. Without it the case with heading 0 could pass
    // although the marker was never updated.
    marker.localEulerAngles({0, 0, 33});
    player->transform().rotation(engine::Quaternion::Euler(0, c.yaw, 0));
    Step();
    Vector3 e = marker.localEulerAngles();
    // The difference is wrapped before it is compared, so a reading of 270 counts as equal to -90,
    // and 180 as equal to -180.
    EXPECT_NEAR(Signed(e.z - c.marker), 0, 0.01f);
    EXPECT_NEAR(Signed(e.x), 0, 0.01f);
    EXPECT_NEAR(Signed(e.y), 0, 0.01f);
  }
}

TEST_F(MiniMap, TheMapBlinksFromAPursuitsStartUntilItsEndOrAnOutdoorVerdict) {
  struct Case {
    const char* name;
    std::vector<char> events;  // s: pursuit starts, f: it finishes, o: outdoors, i: indoors
    bool blinking;
  } cases[] = {
      {"a pursuit starts", {'s'}, true},
      {"and ends", {'s', 'f'}, false},
      {"the player steps outside mid-chase", {'s', 'o'}, false},
      {"an indoor verdict mid-chase", {'s', 'i'}, true},
      {"outside, then a new chase", {'s', 'o', 's'}, true},
      {"an outdoor verdict with no chase", {'o'}, false},
  };
  MakePlayer({0, 0, 0});
  MakeCamera(30);
  MiniMapController* map = MakeMap();
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The map is shared by the cases, and one that ends blinking would otherwise hand its state to
    // the next.
    map->BlinkOff();
    for (char e : c.events) {
      if (e == 's') AIDataAboutPlayer::e_pursuitStarted.Raise();
      if (e == 'f') AIDataAboutPlayer::e_pursuitFinished.Raise();
      if (e == 'o') TriggerReactionController::indoor(false);
      if (e == 'i') TriggerReactionController::indoor(true);
      // A frame passes after each event, so the events arrive one after another and not within a
      // single frame.
      Step();
    }
    EXPECT_EQ(Blinking(*map), c.blinking);
  }
  // Switched off, it hears none of the three.
  map->enabled(false);
  AIDataAboutPlayer::e_pursuitStarted.Raise();
  // The last case ended without blinking, so a true value here could only come from the pursuit
  // just raised.
  EXPECT_FALSE(Blinking(*map));
}

TEST_F(MiniMap, AMapMissingAPartSaysWhichOnceAndTheRestWorks) {
  struct Case {
    const char* name;
    bool marker, animator, camera;
    const char* line;
  } cases[] = {
      {"no marker", false, true, true, "MiniMapController \"MiniMap\": no \"PlayerMarker\" image"},
      {"no animator", true, false, true, "MiniMapController \"MiniMap\": no Animator"},
      {"no camera", true, true, false,
       "MiniMapController \"MiniMap\": no MiniMapCamera in the scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    engine::GameObject* player = MakePlayer({0, 0, 0});
    MiniMapCamera* cam = c.camera ? MakeCamera(30) : nullptr;
    MiniMapController* map = MakeMap(c.marker, c.animator);
    Step();
    AIDataAboutPlayer::e_pursuitStarted.Raise();
    player->transform().rotation(engine::Quaternion::Euler(0, 90, 0));
    // Three more frames would show a complaint that repeats on each update, which the count of one
    // below rules out.
    Step(3);
    EXPECT_EQ(log.Count("MiniMapController"), 1) << "one line, naming the map";
    EXPECT_EQ(log.Count(c.line), 1);
    // Without a marker the pointer is empty, so the turn is checked only where a marker was made.
    // This includes the case without a map camera, where the marker still has to turn.
    if (c.marker) {
      EXPECT_NEAR(Signed(map->playerMarker->transform().localEulerAngles().z), -90, 0.01f);
    }
    if (c.animator) {
      EXPECT_TRUE(Blinking(*map));
    }
    // The objects are destroyed at once so that the next case does not find this one's player, map
    // or camera. The camera entry is null in the case that has none.
    for (engine::GameObject* go : {player, &map->gameObject(), cam ? &cam->gameObject() : nullptr})
      if (go) engine::DestroyImmediate(go);
    Step();
  }
}

TEST_F(MiniMap, ACameraObjectWithoutACameraSaysSoOnceAndStaysWhereItIs) {
  MakePlayer({5, 0, 5});
  MiniMapCamera* cam = MakeCamera(30, false);
  // The position is neither the origin nor above the player, so any move by the component would
  // show. Five frames also reveal a message that repeats.
  cam->transform().position({1, 2, 3});
  Step(5);
  EXPECT_EQ(log.Count("MiniMapCamera \"MapCamera\" has no Camera"), 1);
  testing_support::ExpectNear(cam->transform().position(), Vector3(1, 2, 3), 1e-5f);
}

// The HUD prefab's map in a real street: the player's turn by the look pad,
// the map camera's picture on the HUD, the blink shown on the marker.
class MiniMapOnTheHud : public testing_support::WorldTest {
 protected:
  MiniMapOnTheHud() {
    ClearStatics();
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // A constructor cannot use ASSERT, so a failed load is recorded and the tests check map and
    // body themselves before using them.
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/HudStreet")));
    // The scene gets 20 frames to start up and let the map camera reach the player before a test
    // measures anything.
    Step(20);
    map = MiniMapController::Instance();
    body = FPSAnimatorController::Instance();
  }
  ~MiniMapOnTheHud() override {
    // Input axes are static too, so a turn left over from one test would keep turning the player
    // in the next.
    engine::Input::ClearAxes();
    ClearStatics();
  }
  void Turn(float degrees) {
    float sensitivity = body->GetFirstPersonController()->GetMouseLook().XSensitivity;
    // The look code multiplies the axis by the sensitivity, so dividing here makes the turn come
    // out in degrees: 90 at a sensitivity of 2 needs an axis of 45.
    engine::Input::SetAxis("m_Horizontal", degrees / sensitivity);
    Step();
    // The axis acts for a single frame, as a second one would turn the player again. The step that
    // follows lets the marker catch up with the new heading.
    engine::Input::ClearAxis("m_Horizontal");
    Step();
  }
  MiniMapController* map = nullptr;
  FPSAnimatorController* body = nullptr;
};

TEST_F(MiniMapOnTheHud, TheHudMapShowsTheMapCamerasPictureAndFollowsThePlayer) {
  ASSERT_TRUE(map && body);
  EXPECT_FALSE(log.Contains("MiniMapController \"")) << "every part of the map is there";
  EXPECT_FALSE(log.Contains("MiniMapCamera \""));
  auto* cam = engine::FindObjectOfType<MiniMapCamera>();
  ASSERT_TRUE(cam);
  auto* lens = cam->GetComponent<engine::Camera>();
  auto* image = map->GetComponent<engine::RawImage>();
  ASSERT_TRUE(lens && image && lens->targetTexture);
  // Both sides have to hold the same texture object, as an equal-looking copy would never receive
  // the camera's picture.
  EXPECT_EQ(lens->targetTexture, image->texture) << "the HUD shows what the map camera draws";
  EXPECT_TRUE(lens->targetTexture->renderTexture);
  EXPECT_NE(engine::Camera::main(), lens) << "the map camera never takes the player's view";
  Vector3 above = body->transform().position() + Vector3(0, cam->higherThanPlayer_YAxis, 0);
  testing_support::ExpectNear(cam->transform().position(), above, 0.05f);
  EXPECT_NEAR(Vector3::Angle(cam->transform().forward(), Vector3(0, -1, 0)), 0, 0.1f)
      << "looking straight down";
}

TEST_F(MiniMapOnTheHud, ARightTurnTurnsTheMarkerToMinusNinetyDegrees) {
  ASSERT_TRUE(map && body && map->playerMarker);
  // The heading at the start comes from the scene, so the turn is measured against it and not
  // against zero.
  float start = body->transform().eulerAngles().y;
  Turn(90);
  EXPECT_NEAR(Signed(body->transform().eulerAngles().y - start), 90, 0.5f);
  float z = map->playerMarker->transform().localEulerAngles().z;
  // The marker's z is the negative of the heading, so the two add up to zero whatever the starting
  // direction.
  EXPECT_NEAR(Signed(z + body->transform().eulerAngles().y), 0, 0.01f);
  // The marker ends at -90 only if the player began at heading 0; from a start of 30 it would be
  // at -120.
  if (std::fabs(Signed(start)) < 0.01f) {
    EXPECT_NEAR(Signed(z), -90, 0.5f);
  }
}

TEST_F(MiniMapOnTheHud, TheMarkerPulsesDuringAPursuitAndIsWholeAgainAfterIt) {
  ASSERT_TRUE(map && map->playerMarker);
  engine::Image& marker = *map->playerMarker;
  EXPECT_FLOAT_EQ(marker.color.a, 1);
  AIDataAboutPlayer::e_pursuitStarted.Raise();
  float lowest = 1;
  for (int f = 0; f < 60; ++f) {
    Step();
    // The lowest alpha over 60 frames is kept, because a single reading might fall on a moment
    // when the marker is fully visible.
    lowest = std::min(lowest, marker.color.a);
  }
  EXPECT_LT(lowest, 0.3f) << "the marker fades in and out";
  AIDataAboutPlayer::e_pursuitFinished.Raise();
  // A few frames let the animator leave the blink, after which the alpha has to be back at its
  // starting value of 1.
  Step(3);
  EXPECT_FLOAT_EQ(marker.color.a, 1);
}

}  // namespace
}  // namespace game
