/*
 * Checks which trigger callbacks reach which objects as a kinematic ball and a trigger volume
 * meet, part, are switched off or are destroyed. The fixture starts them apart; a test moves the
 * ball through its Transform, runs some steps so that the overlap is noticed, and reads the text
 * lines both recorders have gathered. Clearing the lines forgets only the record, not the contact,
 * so tests use it to look at what follows an enter.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine {
namespace {

using namespace physics_test;

// A trigger volume with a recorder, and a kinematic ball with a recorder
// that the tests move in and out of it.
class TriggerCallbacks : public PhysicsTest {
 protected:
  // The volume spans -1 to 1 on each axis and the ball waits at x = -5, so no contact exists at
  // the start. Being kinematic, the ball does not fall, and its body is what lets the pair report
  // at all, since static colliders inside the volume stay silent.
  TriggerCallbacks() {
    volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->isTrigger = true;
    volumeLog = volume->gameObject().AddComponent<ContactRecorder>();
    ball = Ball("Ball", {-5, 0, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    ballLog = ball->gameObject().AddComponent<ContactRecorder>();
  }
  void MoveBallTo(Vector3 p) { ball->transform().position(p); }
  void Clear() {
    volumeLog->lines.clear();
    ballLog->lines.clear();
  }
  BoxCollider* volume;
  SphereCollider* ball;
  ContactRecorder* volumeLog;
  ContactRecorder* ballLog;
};

TEST_F(TriggerCallbacks, EnterStayExitReachBothObjects) {
  Step(3);
  EXPECT_TRUE(volumeLog->lines.empty());
  MoveBallTo({0, 0, 0});
  Run(0.1);  // five fixed steps
  EXPECT_EQ(volumeLog->Count("enter Ball"), 1);
  EXPECT_EQ(ballLog->Count("enter Volume"), 1);
  // The first of the five steps can enter, which leaves four for stays; asking for three allows
  // one step of slack.
  EXPECT_GE(volumeLog->Count("stay Ball"), 3);
  EXPECT_EQ(volumeLog->Count("stay Ball"), ballLog->Count("stay Volume"));
  EXPECT_EQ(volumeLog->lines.front(), "enter Ball");
  MoveBallTo({5, 0, 0});
  Run(0.1);
  EXPECT_EQ(volumeLog->Count("exit Ball"), 1);
  EXPECT_EQ(ballLog->Count("exit Volume"), 1);
  EXPECT_EQ(volumeLog->lines.back(), "exit Ball");
}

TEST_F(TriggerCallbacks, ActivatingAVolumeOverABodyEntersAtTheNextStep) {
  volume->gameObject().SetActive(false);
  MoveBallTo({0, 0, 0});
  Run(0.1);
  EXPECT_TRUE(ballLog->lines.empty());
  volume->gameObject().SetActive(true);
  // 0.03 s is one and a half fixed steps, enough for the single step in which the enter is due.
  Run(0.03);
  EXPECT_EQ(ballLog->Count("enter Volume"), 1);
  EXPECT_EQ(volumeLog->Count("enter Ball"), 1);
}

TEST_F(TriggerCallbacks, DeactivationEndsTheContactForTheSurvivorAndReentersLater) {
  MoveBallTo({0, 0, 0});
  Run(0.1);
  Clear();
  volume->gameObject().SetActive(false);
  Run(0.1);
  // The whole list is compared, so a second exit or a stray stay would fail here too.
  EXPECT_EQ(ballLog->lines, std::vector<std::string>{"exit Volume"})
      << "one exit, no stays while the volume is away";
  EXPECT_TRUE(volumeLog->lines.empty()) << "an inactive object hears nothing";
  Clear();
  volume->gameObject().SetActive(true);
  Run(0.05);
  EXPECT_EQ(ballLog->Count("enter Volume"), 1);
}

TEST_F(TriggerCallbacks, DisablingTheColliderEndsTheContactOnBothSides) {
  MoveBallTo({0, 0, 0});
  Run(0.1);
  Clear();
  volume->enabled(false);
  Run(0.05);
  EXPECT_EQ(ballLog->Count("exit Volume"), 1);
  EXPECT_EQ(volumeLog->Count("exit Ball"), 1) << "the object itself is still active";
  EXPECT_EQ(ballLog->Count("stay Volume"), 0);
}

TEST_F(TriggerCallbacks, DestroyedCollidersAreNeverCalledAndEndTheirContacts) {
  MoveBallTo({0, 0, 0});
  Run(0.1);
  Clear();
  // From here on ball and ballLog lead to a destroyed object, so only the volume's record is read.
  Destroy(&ball->gameObject());
  Step(1);  // destroyed at the end of this frame
  Run(0.1);
  EXPECT_TRUE(volumeLog->lines.empty())
      << "the destroyed ball cannot be named to the survivor, and no stays follow";
  // A new ball entering later is a fresh enter.
  SphereCollider* other = Ball("Other", {0, 0, 0}, 0.5f);
  other->GetComponent<Rigidbody>()->isKinematic = true;
  Run(0.05);
  EXPECT_EQ(volumeLog->Count("enter Other"), 1);
}

// Destroys the other object from inside its own enter callback.
class DestroyOnEnter : public Component {
 public:
  int calls = 0;
  // Destroys at once, while the step's callbacks are still being handed out, so the caller must
  // cope with a partner that is gone when this returns.
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    DestroyImmediate(&other.gameObject());
  }
};

TEST_F(TriggerCallbacks, ACallbackThatDestroysThePartnerStopsFurtherCallsToIt) {
  auto* killer = volume->gameObject().AddComponent<DestroyOnEnter>();
  // The Ref turns false once its object is destroyed, which the raw ball pointer cannot show.
  Ref<GameObject> ballObject(&ball->gameObject());
  MoveBallTo({0, 0, 0});
  Run(0.1);
  EXPECT_EQ(killer->calls, 1);
  EXPECT_FALSE(ballObject);
  EXPECT_EQ(volumeLog->Count("stay Ball"), 0);
}

TEST_F(TriggerCallbacks, StaticCollidersInsideAVolumeDoNotReport) {
  // The wall fills x from 0 to 1, well inside the volume, while the ball stays away at x = -5.
  Box("Wall", {0.5f, 0, 0}, {1, 1, 1});
  Run(0.1);
  EXPECT_TRUE(volumeLog->lines.empty());
}

TEST_F(TriggerCallbacks, TheLayerMatrixSilencesAPair) {
  ball->gameObject().layer(9);
  Physics::IgnoreLayerCollision(0, 9);
  MoveBallTo({0, 0, 0});
  Run(0.1);
  EXPECT_TRUE(volumeLog->lines.empty());
  Physics::IgnoreLayerCollision(0, 9, false);
  // The ball has not moved since the pair was silenced; lifting the ban alone must produce the
  // enter.
  Run(0.05);
  EXPECT_EQ(volumeLog->Count("enter Ball"), 1);
}

TEST_F(TriggerCallbacks, ABodysChildTriggerReportsToTheChildAndTheBodyObject) {
  GameObject* carrier = Make("Carrier");
  carrier->transform().position({-5, 3, 0});
  carrier->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  carrier->AddComponent<Rigidbody>()->isKinematic = true;
  auto* carrierLog = carrier->AddComponent<ContactRecorder>();
  BoxCollider* sensor = Box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, carrier);
  sensor->transform().localPosition({0, -1, 0});
  sensor->isTrigger = true;
  auto* sensorLog = sensor->gameObject().AddComponent<ContactRecorder>();
  EXPECT_EQ(sensor->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
  // A static crate under the volume's side: only the child sensor reaches it.
  Box("Crate", {0, 0, 3}, {1, 1, 1});
  // The crate spans y from -0.5 to 0.5. The carrier's own box now ends at 0.75, above it, while
  // the sensor, 1 m lower, sits at y = 0 inside it. An enter in the carrier's log therefore comes
  // from the child's contact.
  carrier->transform().position({0, 1, 3});
  Run(0.1);
  EXPECT_EQ(sensorLog->Count("enter Crate"), 1);
  EXPECT_EQ(carrierLog->Count("enter Crate"), 1);
}

}  // namespace
}  // namespace engine
