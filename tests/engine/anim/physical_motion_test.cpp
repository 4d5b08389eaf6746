// Root motion and the character motor on bodies with physics: a character
// controller capsule, a dynamic rigidbody, and a bare body kept on the ground.

#include <gtest/gtest.h>

#include <filesystem>

#include "anim_test_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Calls Move every frame, as a character's AI does.
struct Driver : Component {
  // Has to be set before the first frame, because Update calls through it without a check.
  CharacterMotor* motor = nullptr;
  Vector3 move;
  bool jump = false;
  void Update() override {
    // Move runs on every frame, even with a zero vector, so a test steers by changing the fields
    // between steps.
    motor->Move(move, false, jump);
    // A jump request lasts for one Update. A test that sets it once gets one jump, however many
    // frames it then steps.
    jump = false;
  }
};

class PhysicalMotion : public testing_support::WorldTest {
 protected:
  // The position goes to the Transform and the box lies around it, so a floor 1 m high at y = -0.5
  // has its top at y = 0.
  BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* go = Make(name);
    go->transform().position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  // A body whose Transform is at its feet, on a floor whose top is y = 0.
  GameObject* Body(const std::string& name) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* go = Make(name);
    return go;
  }
  // The centre lies at half the height, 0.9 of 1.8, which puts the capsule's lowest point at the
  // Transform. Height checks can therefore read the Transform's y as the height of the feet.
  CharacterController* Capsule(GameObject* go) {
    auto* cc = go->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    cc->center = {0, 0.9f, 0};
    return cc;
  }
  // Has the same measures as Capsule, so both kinds of body stand with their feet at the
  // Transform. Rotation is frozen because a free upright capsule would topple over.
  Rigidbody* DynamicCapsule(GameObject* go) {
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    capsule->center = {0, 0.9f, 0};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    return rb;
  }
  // A file that fails to load is reported here and gives a null controller. The test then runs on
  // without animation, so its later failures follow from this one.
  std::shared_ptr<AnimatorController> Authored(const std::string& name) {
    auto path = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data/animators/test" / name;
    auto c = LoadAnimatorControllerFile(path.string());
    EXPECT_TRUE(c) << c.error().Text();
    return c ? *c : nullptr;
  }
};

}  // namespace

// At 1.5 m/s, 60 frames of 1/60 s cover 1.5 m. After 180 frames the body would be at 4.5 m, had
// the wall not held it.
TEST_F(PhysicalMotion, RootMotionMovesACapsuleAtTheVelocityOfItsParametersUntilAWall) {
  GameObject* player = Body("Player");
  player->transform().position({0, 0.1f, 0});
  Capsule(player);
  Box("Wall", {0, 1, 4}, {10, 2, 1});  // its face at z = 3.5
  auto* animator = player->AddComponent<Animator>();
  animator->controller = Authored("walker.json");
  animator->applyRootMotion = true;
  animator->SetFloat("yAxis", 1);  // 1.5 m/s ahead
  Step(60);
  EXPECT_NEAR(player->transform().position().z, 1.5f, 0.02f);
  Step(120);
  float stoppedAt = player->transform().position().z;
  // The capsule's radius of 0.4 keeps its centre about 3.1 m along. The upper limit of 3.11 leaves
  // 1 cm of slack, and the lower one shows that it did get to the wall.
  EXPECT_LT(stoppedAt, 3.5f - 0.39f) << "the capsule stops at the wall";
  EXPECT_GT(stoppedAt, 3.0f);
  EXPECT_NEAR(player->transform().position().x, 0, 1e-3f);
}

TEST_F(PhysicalMotion, RootMotionDrivesADynamicBodyByItsVelocityAndStopsIt) {
  GameObject* guard = Body("Guard");
  Rigidbody* rb = DynamicCapsule(guard);
  auto* animator = guard->AddComponent<Animator>();
  animator->controller = Authored("walker.json");
  animator->applyRootMotion = true;
  animator->SetFloat("xAxis", 1);
  Step(60);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(guard->transform().position().x, 1.0f, 0.1f);
  EXPECT_NEAR(guard->transform().position().y, 0, 0.05f) << "it stays on the floor";
  animator->SetFloat("xAxis", 0);
  // The body gets half a second to come to rest before its place is noted, so the second half
  // second measures standing only.
  Step(30);
  float x = guard->transform().position().x;
  Step(30);
  EXPECT_NEAR(guard->transform().position().x, x, 1e-3f) << "no motion: it stands";
}

TEST_F(PhysicalMotion, TheMotorWalksADynamicBodyOffALedgeAndItFalls) {
  GameObject* guard = Body("Guard");
  Box("Ledge", {0, 0.5f, 0}, {2, 1, 2});  // a 1 m high block under the guard, edge at x = 1
  guard->transform().position({0, 1, 0});
  DynamicCapsule(guard);
  auto* motor = guard->AddComponent<CharacterMotor>();
  auto* animator = guard->AddComponent<Animator>();
  animator->controller = Authored("humanoid.json");
  auto* driver = guard->AddComponent<Driver>();
  driver->motor = motor;
  Step(10);
  EXPECT_TRUE(motor->isGrounded());
  EXPECT_TRUE(animator->GetBool("OnGround"));
  // The full input is 5 m/s, so 0.4 of it gives 2 m/s.
  driver->move = Vector3::right() * 0.4f;  // 2 m/s
  // Walk on until clear of the ledge and falling.
  bool fell = false;
  // One frame at a time, so that the first frame off the ground is seen and OnGround is read in
  // that same frame. The limit of 120 frames, 4 m of walking, ends the loop if the guard never
  // falls.
  for (int i = 0; i < 120 && !fell; ++i) {
    Step();
    fell = !motor->isGrounded();
  }
  EXPECT_TRUE(fell);
  EXPECT_FALSE(animator->GetBool("OnGround"));
  Step(90);
  EXPECT_TRUE(motor->isGrounded()) << "landed on the floor";
  EXPECT_NEAR(guard->transform().position().y, 0, 0.05f);
}

TEST_F(PhysicalMotion, TheMotorMovesACharacterControllerWithGravityAndJumps) {
  GameObject* body = Body("Body");
  body->transform().position({0, 0.5f, 0});
  Capsule(body);
  auto* motor = body->AddComponent<CharacterMotor>();
  auto* driver = body->AddComponent<Driver>();
  driver->motor = motor;
  driver->move = Vector3::forward();
  Step(60);
  EXPECT_TRUE(motor->isGrounded());
  EXPECT_LT(body->transform().position().y, 0.15f) << "it fell onto the floor";
  // A move of length 1 is 5 m/s, and 60 frames are one second.
  EXPECT_NEAR(body->transform().position().z, 5.0f, 0.1f);
  driver->jump = true;
  Step(10);
  EXPECT_FALSE(motor->isGrounded());
  EXPECT_GT(body->transform().position().y, 0.5f);
  // Another 1.5 s is enough to come down again while the driver keeps walking forward.
  Step(90);
  EXPECT_TRUE(motor->isGrounded());
}

// The body gets no collider, rigidbody or controller, so only the motor can change its height. It
// must follow the step up and down again to within a millimetre.
TEST_F(PhysicalMotion, ABodyWithoutPhysicsIsSetOntoTheGroundBelowIt) {
  GameObject* body = Body("Ghost");
  Box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});  // 0.2 m high, from z = 2 to 4
  auto* motor = body->AddComponent<CharacterMotor>();
  auto* driver = body->AddComponent<Driver>();
  driver->motor = motor;
  driver->move = Vector3::forward() * 0.2f;  // 1 m/s
  Step(150);                                 // z = 2.5: on the step
  EXPECT_NEAR(body->transform().position().y, 0.2f, 1e-3f);
  EXPECT_TRUE(motor->isGrounded());
  Step(120);  // z = 4.5: off it again
  EXPECT_NEAR(body->transform().position().y, 0, 1e-3f);
}
