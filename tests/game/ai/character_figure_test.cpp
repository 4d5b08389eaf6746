// The characters' figures: limbs that swing with the speed the body covers, a
// head that turns toward what the character looks at, and a pose per state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ai_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/character_figure.h"
#include "game/story/dialogs_helper.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Carries its object along +z at a steady speed, as an agent's motor would.
class Carrier : public engine::Component {
 public:
  // Read afresh in each Update, so a test can stop or start the walker between frames.
  float speed = 0;
  void Update() override {
    // Moves the transform directly, with no agent or motor, so a figure on this object can learn
    // its speed from nothing but the distance covered.
    transform().position(transform().position() + Vector3(0, 0, speed * engine::Time::deltaTime()));
  }
};

// Sets the animator's look-at goal each frame, as a controller's OnAnimatorIK does.
class LookGoal : public engine::Component {
 public:
  // A point in the world, not an offset: the tests add the figure's own position to it when the
  // figure is not at the origin.
  Vector3 target;
  float weight = 1;
  // Needs an Animator on the same object; the tests add one before this component.
  void OnAnimatorIK(int) override {
    auto* animator = GetComponent<engine::Animator>();
    animator->SetLookAtPosition(target);
    animator->SetLookAtWeight(weight);
  }
};

// The pitch of a pivot hanging down: positive when its end swings back.
float HangingPitch(const Transform& pivot) {
  // The pivot's rotation is applied to a unit vector pointing down, which gives the direction of
  // the limb's end. An end at (0, -0.87, -0.5) yields atan2(0.5, 0.87), about 30 degrees back; a
  // forward swing comes out negative, and a limb hanging still gives 0.
  const Vector3 end = pivot.localRotation() * Vector3(0, -1, 0);
  return std::atan2(-end.z, -end.y) * 57.29578f;
}

// Builds figures from empty pivots, so that rotations are all there is to measure and no prefab
// data can affect the limb results.
class FigureTest : public AiWorldTest {
 protected:
  // A bare figure: seven pivots under one object, nothing else.
  CharacterFigure* Figure(GameObject* root) {
    GameObject* body = Make("Body", root);
    GameObject* upper = Make("UpperBody", body);
    upper->transform().localPosition({0, 0.9f, 0});
    auto* f = root->AddComponent<CharacterFigure>();
    f->body = &body->transform();
    f->upperBody = &upper->transform();
    // Places a pivot relative to its parent. The legs go under the body, the arms and head under
    // the upper body, so a lean of the upper body carries the arms and head along and leaves the
    // legs.
    auto limb = [&](const char* name, GameObject* parent, Vector3 at) {
      GameObject* g = Make(name, parent);
      g->transform().localPosition(at);
      return &g->transform();
    };
    f->legL = limb("LegL", body, {-0.1f, 0.9f, 0});
    f->legR = limb("LegR", body, {0.1f, 0.9f, 0});
    f->armL = limb("ArmL", upper, {-0.3f, 0.55f, 0});
    f->armR = limb("RightArm", upper, {0.3f, 0.55f, 0});
    f->head = limb("Neck", upper, {0, 0.6f, 0});
    return f;
  }
};

TEST_F(FigureTest, LimbsHangStillStandingAndSwingWiderAndFasterWithSpeed) {
  struct Seen {
    float speed, widest = 0;
    int crossings = 0;
  };
  // Has to stay in rising order with standing first, because the checks after the loop compare
  // each speed with the one before it.
  std::vector<Seen> seen = {{0}, {0.8f}, {1.6f}, {3.2f}, {5}};
  float x = 0;
  for (Seen& s : seen) {
    SCOPED_TRACE(s.speed);
    GameObject* walker = Make("Walker");
    // Earlier walkers are not removed and go on walking, so each gets its own lane, 3 m from the
    // last.
    walker->transform().position({x += 3, 0, 0});
    CharacterFigure* f = Figure(walker);
    walker->AddComponent<Carrier>()->speed = s.speed;
    StepSeconds(1);  // up to speed
    float last = HangingPitch(*f->legL);
    // Six seconds at 60 frames a second, the same for every speed, so that the crossing counts can
    // be compared.
    for (int frame = 0; frame < 360; ++frame) {
      Step();
      const float legL = HangingPitch(*f->legL);
      // The legs mirror each other, and each arm opposes the leg on its side: with the left leg at
      // 20, the right leg and left arm are at -20 and the right arm is at 20.
      EXPECT_NEAR(HangingPitch(*f->legR), -legL, 1e-3f);
      EXPECT_NEAR(HangingPitch(*f->armL), -legL, 1e-3f);  // against the leg of its side
      EXPECT_NEAR(HangingPitch(*f->armR), legL, 1e-3f);
      s.widest = std::max(s.widest, std::abs(legL));
      // Counts the leg passing through the vertical: from -3 to 2 is one crossing, and a full
      // swing there and back makes two. A leg hanging still at exactly 0 adds none.
      if ((legL > 0) != (last > 0) && legL != 0) ++s.crossings;
      last = legL;
    }
    EXPECT_NEAR(f->speed(), s.speed, 0.02f);
  }
  EXPECT_EQ(seen[0].widest, 0.0f);  // standing: not a hair of swing
  EXPECT_EQ(seen[0].crossings, 0);
  for (size_t i = 1; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].speed);
    // Each speed must swing over 2 degrees wider than the one before. With the first stroll above
    // 10, as checked below, the next three must pass 12, 14 and 16, while none may exceed 40.
    EXPECT_GT(seen[i].widest, seen[i - 1].widest + 2);
    EXPECT_GT(seen[i].crossings, seen[i - 1].crossings);
    EXPECT_LE(seen[i].widest, 40.0f);
  }
  EXPECT_GT(seen[1].widest, 10.0f);  // a stroll is seen to swing
}

TEST_F(FigureTest, LimbsComeToRestWhenTheBodyStopsAndIgnoreAJumpInPlace) {
  GameObject* walker = Make("Walker");
  CharacterFigure* f = Figure(walker);
  auto* carrier = walker->AddComponent<Carrier>();
  carrier->speed = 2;
  StepSeconds(2);
  EXPECT_GT(f->speed(), 1.9f);
  carrier->speed = 0;
  StepSeconds(1);
  // Exactly zero, not merely small: the patrol test at the end of the file tells a standing guard
  // by this same comparison.
  EXPECT_EQ(f->speed(), 0.0f);
  EXPECT_NEAR(HangingPitch(*f->legL), 0, 1e-4f);
  // A respawn moves the body 30 m in one frame: that is no stride.
  walker->transform().position({0, 0, 40});
  // Read as a stride, tens of metres in a single frame would mean a speed of over a thousand
  // metres a second, and the legs would be thrown about.
  Step();
  EXPECT_EQ(f->speed(), 0.0f);
  EXPECT_NEAR(HangingPitch(*f->legL), 0, 1e-4f);
}

TEST_F(FigureTest, TheHeadTurnsTowardItsLookTargetWithinItsLimits) {
  // The data directory has to be set before the first asset is asked for, since the path below is
  // relative to it.
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  auto controller =
      engine::Assets::Get<engine::AnimatorController>("animators/ai/guard_humanoid.json");
  ASSERT_TRUE(controller.ok());
  struct Case {
    const char* what;
    float bodyYaw;
    Vector3 target;  // from the figure, which stands at the origin
    float weight;
    float yaw, pitch;  // the head's, relative to the body
  };
  // Yaw is positive to the right, pitch positive downward. The yaws come from atan2(x, z): (10,
  // 10) gives 45 and (-5.7735, 10) gives -30, while (10, -10) gives 135 and is held at 70. At the
  // feet the line drops 1.6 m over 1.6 m, which is 45 degrees, held at 35. Half weight halves 45
  // to 22.5. A body facing east has a target to the north 90 degrees to its left, so its head
  // stops at -70.
  const std::vector<Case> cases = {
      {"ahead", 0, {0, 1.6f, 10}, 1, 0, 0},
      {"half right", 0, {10, 1.6f, 10}, 1, 45, 0},
      {"a third left", 0, {-5.7735f, 1.6f, 10}, 1, -30, 0},
      {"behind on the right: the limit", 0, {10, 1.6f, -10}, 1, 70, 0},
      {"behind on the left: the limit", 0, {-10, 1.6f, -3}, 1, -70, 0},
      {"high above: the limit", 0, {0, 30, 2}, 1, 0, -35},
      {"at the feet", 0, {0, 0, 1.6f}, 1, 0, 35},
      {"half weight", 0, {10, 1.6f, 10}, 0.5f, 22.5f, 0},
      {"body turned east, target north", 90, {0, 1.6f, 10}, 1, -70, 0},
      {"body turned east, target east", 90, {10, 1.6f, 0}, 1, 0, 0},
      {"no goal", 0, {10, 1.6f, 10}, 0, 0, 0},
  };
  float x = -30;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* g = Make(k.what);
    g->SetActive(false);
    x += 6;
    g->transform().position({x, 0, 0});
    g->transform().rotation(engine::Quaternion::Euler(0, k.bodyYaw, 0));
    g->AddComponent<engine::Animator>()->controller = *controller;
    auto* goal = g->AddComponent<LookGoal>();
    goal->target = Vector3(x, 0, 0) + k.target;
    goal->weight = k.weight;
    CharacterFigure* f = Figure(g);
    // The 0.6 set by Figure would leave the neck at 1.5 m. A target 10 m ahead and 1.6 m up would
    // then need a pitch of about -0.57 degrees, outside the 0.5 allowed below.
    f->head->localPosition({0, 0.7f, 0});  // the neck at 1.6 m, level with the targets
    g->SetActive(true);
    // Long enough for the head to finish turning, so the checks see its final angle and not one on
    // the way.
    StepSeconds(1.5);
    EXPECT_NEAR(f->headYaw(), k.yaw, 0.5f);
    EXPECT_NEAR(f->headPitch(), k.pitch, 0.5f);
    // The head's own forward shows it.
    const Vector3 face =
        engine::Quaternion::Inverse(g->transform().rotation()) * f->head->forward();
    // Undoing the body's rotation makes the angle relative to the body. With the body at 90 and
    // the head held at -70, the face points to 20 in the world, and 20 is what would be measured
    // without that step.
    EXPECT_NEAR(std::atan2(face.x, face.z) * 57.29578f, k.yaw, 0.5f);
  }
}

TEST_F(FigureTest, TheHeadTurnsAtItsOwnSpeedNotInOneJump) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  auto controller =
      engine::Assets::Get<engine::AnimatorController>("animators/ai/guard_humanoid.json");
  ASSERT_TRUE(controller.ok());
  GameObject* g = Make("Looker");
  g->SetActive(false);
  g->AddComponent<engine::Animator>()->controller = *controller;
  g->AddComponent<LookGoal>()->target = {10, 1.6f, 0};  // 90 degrees right: held at 70
  CharacterFigure* f = Figure(g);
  g->SetActive(true);
  Step(6);  // a tenth of a second at 240 degrees a second
  // Six frames at 4 degrees each come to 24. The window from 15 to 30 allows for a frame more or
  // less, while a head that jumped would already read 70.
  EXPECT_GT(f->headYaw(), 15);
  EXPECT_LT(f->headYaw(), 30);
  StepSeconds(1);
  EXPECT_NEAR(f->headYaw(), 70, 1e-3f);
}

// ---- the poses, on the shipped prefabs ----

struct Figures {
  Transform* root;
  Transform* neck;
  // Parts fills this with the UpperBody pivot itself, so neck minus hips tells how far the upper
  // body leans.
  Transform* hips;
  Transform* handR;
  Transform* handL;
  Transform* shoulderR;
};

// Stands real prefabs on a floor and writes aiState by hand, so that a pose can be held for as
// long as a check needs, with no state machine moving on.
class PoseTest : public AiWorldTest {
 protected:
  PoseTest() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    engine::NavBuildInput floor;
    // Centred a quarter of a metre down and half a metre thick, so its top is at y = 0, the height
    // at which Stand places the characters. It covers x from -40 to 40.
    floor.AddWalkableBox({0, -0.25f, 0}, {80, 0.5f, 20});
    world.GetService<engine::NavService>().Build(floor);
    GameObject* ground = Make("Floor");
    ground->transform().position({0, -0.25f, 0});
    ground->transform().localScale({80, 0.5f, 20});
    ground->AddComponent<engine::BoxCollider>();
  }
  // The prefab standing at `x`, its controller switched off so that the test
  // alone says what state it is in.
  AI_Controller* Stand(const std::string& file, float x) {
    auto prefab = engine::Assets::Get<engine::Prefab>(file);
    // An EXPECT, because gtest's ASSERT macros can be used only in functions that return void.
    EXPECT_TRUE(prefab.ok()) << file;
    GameObject* go = engine::Instantiate(**prefab, {x, 0, 0}, {});
    // One frame with the controller still on lets it start up; switching it off any earlier would
    // leave that set-up undone.
    Step();
    auto* c = go->GetComponent<AI_Controller>();
    c->enabled(false);
    return c;
  }
  // Looks pivots up by their path under the root, so a prefab must have Body/UpperBody. Where a
  // hand is missing, the claw on that arm takes its place. The values are returned in the order of
  // the fields in Figures.
  static Figures Parts(AI_Controller* c) {
    Transform& t = c->transform();
    Transform* upper = t.Find("Body/UpperBody");
    return {&t,
            upper->Find("Neck"),
            upper,
            upper->Find("RightArm/HandR") ? upper->Find("RightArm/HandR")
                                          : upper->Find("RightArm/RightArmClaw"),
            upper->Find("ArmL/HandL") ? upper->Find("ArmL/HandL") : upper->Find("ArmL/ArmLClaw"),
            upper->Find("RightArm")};
  }
};

TEST_F(PoseTest, EachStateThatMattersToThePlayerShowsItsPose) {
  using Check = std::function<void(const Figures& at, const Figures& rest)>;
  struct Case {
    const char* what;
    const char* prefab;
    AI_State state;
    // Gets the posed character and a second one from the same prefab left as it started, so
    // heights can be compared without writing each prefab's sizes here.
    Check check;
  };
  // Takes world z as ahead, which works because Stand leaves its characters facing +z.
  auto fwd = [](const Figures& f, Transform* part) {  // metres ahead of the feet
    return (part->position() - f.root->position()).z;
  };
  const std::vector<Case> cases = {
      {"waiting: upright, arms down", "prefabs/ai_guard.json", AI_State::Wait,
       [&](const Figures& at, const Figures& rest) {
         EXPECT_NEAR(at.neck->position().y, rest.neck->position().y, 1e-3f);
         EXPECT_NEAR(fwd(at, at.neck), 0, 1e-3f);
         EXPECT_LT(at.handR->position().y, at.shoulderR->position().y - 0.5f);
       }},
      {"pursuing: leaning in, arms bent forward", "prefabs/ai_guard.json", AI_State::Pursuit,
       [&](const Figures& at, const Figures&) {
         // Measured from the hips, not the feet, so that only a bend of the upper body counts and
         // not a shift of the whole figure.
         EXPECT_GT(fwd(at, at.neck) - fwd(at, at.hips), 0.15f);
         EXPECT_GT(fwd(at, at.handL) - fwd(at, at.hips), 0.2f);
       }},
      {"stunned: fallen on its back", "prefabs/ai_guard.json", AI_State::Busy,
       [&](const Figures& at, const Figures&) {
         EXPECT_LT(at.neck->position().y, 0.5f);
         // Negative is behind the feet: together with the low neck this means lying on its back,
         // where falling on the face would give a positive value.
         EXPECT_LT(fwd(at, at.neck), -1.2f);
       }},
      {"the boss stunned falls too", "prefabs/ai_boss.json", AI_State::Busy,
       [&](const Figures& at, const Figures&) { EXPECT_LT(at.neck->position().y, 0.5f); }},
      {"a robot stunned sags where it stands", "prefabs/ai_robot.json", AI_State::Busy,
       [&](const Figures& at, const Figures& rest) {
         // The two bounds set a sag apart from the other outcomes: at least 10 cm lower than the
         // standing twin, yet still over a metre up, unlike the fallen guard and boss.
         EXPECT_LT(at.neck->position().y, rest.neck->position().y - 0.1f);
         EXPECT_GT(at.neck->position().y, 1.0f);
       }},
      {"catching: the right hand reaches out", "prefabs/ai_guard.json", AI_State::Catch,
       [&](const Figures& at, const Figures&) {
         EXPECT_GT(at.handR->position().y, at.shoulderR->position().y - 0.25f);
         EXPECT_GT(fwd(at, at.handR), 0.5f);
       }},
      {"talking: a hand held out", "prefabs/ai_friend.json", AI_State::Talk,
       [&](const Figures& at, const Figures&) {
         EXPECT_GT(fwd(at, at.handR), 0.25f);
         // The left hand stays near the body line, so the gesture is made with one hand and is not
         // a lean that brings both forward.
         EXPECT_LT(std::abs(fwd(at, at.handL)), 0.15f);
       }},
  };
  // Seven cases with two characters each, 5 m apart, run from x = -30 to x = 35 and so stay on the
  // floor.
  float x = -35;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    AI_Controller* standing = Stand(k.prefab, x += 5);
    AI_Controller* posed = Stand(k.prefab, x += 5);
    // Set on the field and not through StateChanger, which would bring in the controller's side of
    // the change as well; here just the figure should respond.
    posed->aiState = k.state;
    StepSeconds(1.5);
    k.check(Parts(posed), Parts(standing));
  }
}

TEST_F(PoseTest, ASearchingHeadSweepsBothWaysAndATalkingHandMoves) {
  AI_Controller* seeker = Stand("prefabs/ai_guard.json", -5);
  AI_Controller* talker = Stand("prefabs/ai_neutral.json", 5);
  seeker->aiState = AI_State::Seek;
  talker->aiState = AI_State::Talk;
  auto* figure = seeker->GetComponent<CharacterFigure>();
  Transform* hand = Parts(talker).handR;
  // The height bounds start beyond any height the hand can have, so the first frame replaces both.
  // The yaw bounds start at 0, straight ahead.
  float left = 0, right = 0, low = 10, high = -10;
  // Four seconds, which must be enough for the head to pass 40 degrees on both sides.
  for (int frame = 0; frame < 240; ++frame) {
    Step();
    left = std::min(left, figure->headYaw());
    right = std::max(right, figure->headYaw());
    low = std::min(low, hand->position().y);
    high = std::max(high, hand->position().y);
  }
  EXPECT_LT(left, -40);
  EXPECT_GT(right, 40);
  EXPECT_GT(high - low, 0.05f);
  // Back on patrol the head comes to the front again.
  seeker->aiState = AI_State::Walk;
  // The head is out to one side or on its way when the state changes, so it needs time to turn
  // back before the check.
  StepSeconds(1);
  EXPECT_NEAR(figure->headYaw(), 0, 1e-3f);
}

TEST_F(PoseTest, AStunnedCharactersMarkerHangsOverItsHeadAndItsSparksLieWithIt) {
  struct Case {
    const char* prefab;
    bool falls;          // a human lies down; a machine sags where it stands
    float markerHeight;  // where the prefab hangs the marker
  };
  const Case cases[] = {{"prefabs/ai_guard.json", true, 2.25f},
                        {"prefabs/ai_boss.json", true, 2.25f},
                        {"prefabs/ai_neutral_b.json", true, 2.25f},
                        {"prefabs/ai_robot.json", false, 2.2f}};
  float x = -35;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prefab);
    AI_Controller* standing = Stand(k.prefab, x += 5);
    AI_Controller* stunned = Stand(k.prefab, x += 5);
    stunned->aiState = AI_State::Busy;
    StepSeconds(1.5);
    auto* figure = stunned->GetComponent<CharacterFigure>();
    ASSERT_TRUE(figure->marker && figure->sparks);
    const Figures up = Parts(standing), down = Parts(stunned);
    // Standing, the marker is where the prefab puts it, over the head.
    Transform* upMarker = standing->GetComponent<CharacterFigure>()->marker.get();
    EXPECT_NEAR(upMarker->localPosition().y, k.markerHeight, 1e-3f);
    EXPECT_NEAR(upMarker->localPosition().z, 0, 1e-3f);
    // Stunned, it hangs over the head where the head now is, as high above it.
    const Vector3 head = down.neck->position(), marker = figure->marker->position();
    // The gap between marker and neck is taken from the standing twin, so the check below holds
    // for prefabs of any height.
    const float above = upMarker->position().y - up.neck->position().y;
    EXPECT_NEAR(marker.y - head.y, above, 0.05f);
    // Height alone would not do: a marker left over the feet of a fallen character could hang at
    // the right height and still miss its head by more than a metre.
    EXPECT_NEAR(marker.x, head.x, 0.05f);
    EXPECT_NEAR(marker.z, head.z, 0.05f);
    if (k.falls) {
      EXPECT_LT(marker.y, 1.3f) << "low over the body on the floor";
      EXPECT_LT(marker.z - stunned->transform().position().z, -1.2f) << "where the head lies";
    } else {
      EXPECT_LT(marker.y, upMarker->position().y - 0.05f) << "bowed with the head";
    }
    // The sparks go down with the body: every one of them lower than it was.
    Transform* upSparks = standing->GetComponent<CharacterFigure>()->sparks.get();
    // The loop pairs sparks by index, which makes sense only if both characters have the same
    // number of them.
    ASSERT_EQ(figure->sparks->childCount(), upSparks->childCount());
    for (int i = 0; i < figure->sparks->childCount(); ++i) {
      const float was = upSparks->GetChild(i)->position().y;
      const float now = figure->sparks->GetChild(i)->position().y;
      // On a body lying down every spark must be near the floor. On a machine that only sags, a
      // spark may keep its height, so the rule there is that none rises, with a millimetre to
      // spare.
      if (k.falls)
        EXPECT_LT(now, 0.7f) << "spark " << i << " on the lying body";
      else
        EXPECT_LE(now, was + 1e-3f) << "spark " << i;
    }
    // Up again, both are back where they were.
    stunned->aiState = AI_State::Wait;
    StepSeconds(2);
    EXPECT_NEAR((figure->marker->localPosition() - upMarker->localPosition()).magnitude(), 0,
                0.02f);
    // The twins stand 5 m apart, so each spark is measured from its own character's position
    // before the two are compared. The marker above needs no such step, as its local position is
    // used.
    EXPECT_NEAR((figure->sparks->GetChild(0)->position() - stunned->transform().position() -
                 (upSparks->GetChild(0)->position() - standing->transform().position()))
                    .magnitude(),
                0, 0.02f);
  }
}

TEST_F(PoseTest, ATalkingCharacterLooksAtThePlayerWhileTheDialogRuns) {
  GameObject* player = Make("Player");
  AIDataAboutPlayer::playerTransform = &player->transform();
  AI_Controller* talker = Stand("prefabs/ai_neutral.json", 0);
  auto* dialog = talker->gameObject().AddComponent<DialogsHelper>();
  // The component is added after the controller has woken and started, so the link is made by
  // hand.
  talker->dialogsHelper = dialog;
  auto* figure = talker->GetComponent<CharacterFigure>();
  struct Case {
    const char* what;
    Vector3 player;  // from the talker, which faces +z
    bool talking, inDialog;
    float yaw;  // the head's, relative to the body (pitch: the player's eyes at 1.6 m)
  };
  // The yaws follow from the offsets: atan2(2, 2) is 45, atan2(-1.1547, 2) is -30, and (2, -2)
  // lies at 135, held at 70. The last two cases each drop one of the two conditions, and either is
  // enough to bring the head back to 0.
  const Case cases[] = {
      {"the player half right, the dialog on", {2, 0, 2}, true, true, 45},
      {"the player a third left", {-1.1547f, 0, 2}, true, true, -30},
      {"behind on the right: the limit", {2, 0, -2}, true, true, 70},
      {"the dialog over: ahead again", {2, 0, 2}, true, false, 0},
      {"not talking: ahead", {2, 0, 2}, false, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    player->transform().position(talker->transform().position() + k.player);
    talker->aiState = k.talking ? AI_State::Talk : AI_State::Wait;
    dialog->dialogInProcess = k.inDialog;
    // The same talker is used throughout, so its head starts each case where the last one left it
    // and needs time to cross over.
    StepSeconds(1.5);
    EXPECT_NEAR(figure->headYaw(), k.yaw, 1.0f);
    const Vector3 face =
        engine::Quaternion::Inverse(talker->transform().rotation()) * figure->head->forward();
    EXPECT_NEAR(std::atan2(face.x, face.z) * 57.29578f, k.yaw, 1.0f);
  }
  dialog->dialogInProcess = false;
  // Cleared here because ResetStatics does not touch playerTransform, and the static would carry
  // over into the next test.
  AIDataAboutPlayer::playerTransform = nullptr;
}

TEST_F(PoseTest, EveryCharacterPrefabHasAFigureWithItsPivots) {
  struct Case {
    const char* file;
    bool legs;
  };
  const std::vector<Case> cases = {
      {"prefabs/ai_guard.json", true},         {"prefabs/ai_boss.json", true},
      {"prefabs/ai_tobrin.json", true},        {"prefabs/ai_neutral.json", true},
      {"prefabs/ai_neutral_b.json", true},     {"prefabs/ai_neutral_c.json", true},
      {"prefabs/ai_friend.json", true},        {"prefabs/ai_friend_jo.json", true},
      {"prefabs/ai_friend_johnny.json", true}, {"prefabs/ai_robot.json", true},
      {"prefabs/ai_droid.json", false},
  };
  float x = -35;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    AI_Controller* c = Stand(k.file, x += 6);
    auto* f = c->GetComponent<CharacterFigure>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->body && f->upperBody && f->head && f->armL && f->armR);
    // Both sides are plain truth values, so the droid, listed with legs set to false, fails if it
    // has a pair of leg pivots.
    EXPECT_EQ(bool(f->legL) && bool(f->legR), k.legs);
  }
  for (const char* file : {"prefabs/ai_drone.json", "prefabs/ai_drone_neutral.json"}) {
    SCOPED_TRACE(file);
    auto prefab = engine::Assets::Get<engine::Prefab>(file);
    ASSERT_TRUE(prefab.ok());
    // Drones are made without Stand, hang 3 m up and are asked for no more than a body pivot.
    GameObject* go = engine::Instantiate(**prefab, {x += 6, 3, 0}, {});
    auto* f = go->GetComponent<CharacterFigure>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->body);
  }
  // The log gathers lines from every prefab made above, so a single pass at the end covers them
  // all.
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("AI character"), std::string::npos) << line;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The two still scenes: every kind in a row, and the poses held from data.
TEST_F(PoseTest, TheLineUpScenesLoadAndHoldTheirPosesWithNoComplaint) {
  for (const char* scene : {"test/CharacterLineup", "test/CharacterPoses"}) {
    SCOPED_TRACE(scene);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(scene)));
    StepSeconds(2);
    // Checked inside the loop, so each scene must bring at least seven figures of its own.
    EXPECT_GE(engine::FindObjectsOfType<CharacterFigure>().size(), 7u);
  }
  // The second scene is the one loaded by now, and the two posed characters are looked up in it.
  GameObject* stunned = GameObject::Find("PoseStunned");
  GameObject* waiting = GameObject::Find("PoseWait");
  ASSERT_NE(stunned, nullptr);
  ASSERT_NE(waiting, nullptr);
  // The same bound as for a stunned guard in the pose table, here reached from scene data with no
  // test code setting the state.
  EXPECT_LT(stunned->transform().Find("Body/UpperBody/Neck")->position().y, 0.5f);
  EXPECT_GT(waiting->transform().Find("Body/UpperBody/Neck")->position().y, 1.4f);
  GameObject* drone = GameObject::Find("LineDrone");
  EXPECT_EQ(drone, nullptr);  // the first scene is gone
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("AI character"), std::string::npos) << line;
    // Leaving out the first letter catches the word with a capital or without.
    EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The real thing: the AI building's guard on its patrol, moved by its agent and
// motor. Walking it swings its legs; waiting at a point it stands still.
TEST_F(PoseTest, APatrollingGuardSwingsItsLegsWhileItWalksAndStandsStillWhileItWaits) {
  EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/AiBuilding")));
  Step(30);
  GameObject* go = GameObject::Find("Guard");
  ASSERT_NE(go, nullptr);
  auto* guard = go->GetComponent<AI_Controller>();
  auto* figure = go->GetComponent<CharacterFigure>();
  ASSERT_NE(figure, nullptr);
  float widestWalking = 0, widestStanding = 0;
  int walkingFrames = 0, standingFrames = 0;
  // Forty seconds at 60 frames a second, time for the patrol to include both walking and waiting.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Step();
    const float swing = std::abs(HangingPitch(*figure->legL));
    // Speed and state must agree before a frame is counted. Frames of setting off or slowing down,
    // such as a guard already waiting whose figure still shows some speed, fall in neither group
    // and cannot blur the two results.
    if (figure->speed() > 0.3f && guard->State() == AI_State::Walk) {
      ++walkingFrames;
      widestWalking = std::max(widestWalking, swing);
    } else if (figure->speed() == 0 && guard->State() == AI_State::Wait) {
      ++standingFrames;
      widestStanding = std::max(widestStanding, swing);
    }
  }
  // More than a second of each kind is required first; with no standing frames at all,
  // widestStanding would still be 0 and the last check would pass without having measured
  // anything.
  EXPECT_GT(walkingFrames, 60);
  EXPECT_GT(standingFrames, 60);
  EXPECT_GT(widestWalking, 8.0f);
  EXPECT_LT(widestStanding, 0.5f);
}

}  // namespace
}  // namespace game
