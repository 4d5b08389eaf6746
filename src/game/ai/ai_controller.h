#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/ai/ai_path.h"
#include "game/ai/ai_state.h"
#include "game/ai/calc_nav_mesh_path_length.h"
#include "game/framework/object_id.h"
#include "game/player/noise.h"

namespace engine {
class Animator;
class CharacterMotor;
class Collider;
class GameObject;
class MeshRenderer;
class NavMeshAgent;
class Rigidbody;
class Transform;
struct Collision;
struct Material;
}  // namespace engine

namespace game {

class DialogsHelper;

// One non-player character: a guard that hunts the player, or a neutral or
// friendly passer-by. A state machine over AI_State: it patrols the points of
// its path, waits, goes to look where it heard something, glances for a
// second at what it saw, pursues, catches, is stunned, talks, and goes back
// to patrolling. Every change of state goes through StateChanger, so the
// shared knowledge about the player always hears of an enemy's change.
//
// The agent plans and the motor walks: the agent never moves the body on its
// own speed, the motor is fed the agent's wish each frame (MoveTo).
//
// Flying drones derive from this class and override the set-up, the
// per-frame step and PlayerDetected; keep the virtual operations in order.
class AI_Controller : public engine::Component {
 public:
  AI_Controller() = default;
  ~AI_Controller() override;

  Guid uID;
  std::string ID;
  engine::Event<> e_DestinationPointChanged;
  engine::Event<> e_StateChanged;
  engine::Ref<engine::Transform> pathPointsParent;
  engine::Ref<engine::Transform> defaultPathPointsParent;
  AI_Path aiPath;
  AI_Path defaultAiPath;
  engine::Color pathColor = engine::Color::white();
  bool onePlace = false;
  AI_Type aiType = AI_Type::Enemy;
  AI_State aiState = AI_State::None;
  bool isHuman = false;
  bool isDrone = false;
  float busyTime = 30;
  float catchUpDistance = 2.5f;
  float waitingInterval = 10;
  float seekingInterval = 1;
  bool onTarget = false;
  engine::Ref<engine::Animator> animator;
  float moveSpeedMultiplayerWalk = 0.4f;
  float moveSpeedMultiplayerRun = 0.8f;
  std::vector<engine::Ref<AI_Controller>> sendStartPursuitMassageControllers;
  engine::Ref<engine::GameObject> syringeGun;
  engine::Vector3 lastSightPosition;
  CalcNavMeshPathLength calcNavMeshPathLength;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::CharacterMotor> character;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::RoutineHandle waitingLatencyCor, seekCor, brakeCor, catchCor, busyCor;
  float debugSpeed = 0, avgSpeed = 0, speedSum = 0;
  int startAvgSpeedCounterFrame = 0;
  engine::Vector3 lastFramePosition;
  engine::Ref<engine::Transform> thisTransform;
  bool resetStarted = false;
  bool afterPursuitSeekInProcess = false;
  bool brakeInProcess = false;
  engine::Ref<engine::Transform> rayEmiter;
  std::shared_ptr<engine::Material> busyMaterial, defaultMaterial;
  engine::Ref<engine::MeshRenderer> changebleRenderer;
  engine::Ref<engine::GameObject> busyObj;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::AnimationCurve noiseByDistance;
  Noise prevNoise;
  engine::RoutineHandle talkCor;
  bool canShock = false;
  float shockerIKWeight = 0;
  engine::Ref<DialogsHelper> dialogsHelper;
  bool resetPrevNoiseInProcess = false;
  engine::Vector3 tempDestinationPoint;

  // Virtual operations, in the order a drone overrides them.
  // The set-up before the first frame.
  void Start() override;
  // Handler of AIDataAboutPlayer::e_Noise: walk or run to look, by loudness
  // weighed over the walkable path.
  virtual void NoiseReaction(Noise noise);
  // The one way to change state (the target (0,0,0) counts as none).
  virtual void StateChanger(AI_State nextState, engine::Vector3 targetPoint = {},
                            bool unlock = false);
  // The per-frame step.
  void Update() override;
  virtual void MoveTo(bool crouch, bool jump);
  virtual void NextStateGenerator();
  // Handlers of the vision's events, raised every frame.
  virtual void PlayerDetected();
  virtual void PlayerLost();
  virtual engine::Routine SeekCor();

  // Read-only state; the type with its marker colour; pinning.
  AI_State State() const { return aiState; }
  AI_Type AI_Type_Change() const { return aiType; }
  void AI_Type_Change(AI_Type value);
  bool OnePlace() const { return onePlace; }
  void OnePlace(bool value);

  void StartTalk();
  // Handler of TriggerReactionController::e_PlayerOutdoor.
  void StopPursuit();
  void RestartAfterEnable();
  void ChangeMaterials(const std::shared_ptr<engine::Material>& newMaterial);

  // Paths and navigation.
  void InitAiPath();
  void ChangeAIPath(engine::Transform* pathParentTransform);
  void RestoreAiPath();
  void AgentSetDestination(engine::Vector3 destinationPoint);
  void CheckSpeed();
  void AIReset();
  void StopAIReset();

  // Whether this character's pinning is kept under its ID (false when the ID
  // is empty or another character already has it).
  bool StoresProgress() const { return storesProgress_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnAnimatorIK(int layerIndex) override;

  // Distances the per-frame step works with.
  static constexpr float kStoppingDistance = 0.2f;
  static constexpr float kPursuitStoppingDistance = 1.2f;
  static constexpr float kNearClosestPoint = 10;

 protected:
  engine::Routine WaitingLatencyCor();
  engine::Routine AfterPursuitSeek();
  engine::Routine AIResetCor();
  engine::Routine BrakeCor();
  engine::Routine ResetPrevNoiseCor();
  engine::Routine CatchUpCor();
  engine::Routine BusyCor();
  engine::Routine TalkCor(AI_State prevState, engine::Vector3 prevDestination);

  // The alert of a seek: every listed character not already pursuing runs to
  // the sighting.
  void AlertListed();
  // The per-frame speed figure and the stuck check.
  void MeasureSpeed();
  // Stops the routine the handle names, if any, and clears the handle.
  void StopRoutineIf(engine::RoutineHandle& handle);
  engine::Vector3 Position() const;
  // Where "stay here" sends the agent: the character's own place (a flying
  // drone's is the point of the mesh below it, as its body is out of the
  // mesh's reach).
  virtual engine::Vector3 StandPoint() const { return Position(); }
  bool PlayerInSight() const { return onTarget; }
  // One frame's turn toward the player on the ground plane, by at most 4 x frame
  // time radians; false (and no turn) once the body faces `firstDirection` within
  // 2 degrees, or when there is nothing to face.
  bool TurnTowardPlayer(engine::Vector3 firstDirection);
  // The faults of the scene data a character can meet, each said once.
  void Complain(const std::string& fault);

  engine::RoutineHandle afterPursuitSeekCor_, resetCor_, resetPrevNoiseCor_;
  bool storesProgress_ = true;
  bool setUp_ = false;
  bool saidOffMesh_ = false, saidUnreachableNoise_ = false, saidNoDoor_ = false;
};

}  // namespace game
