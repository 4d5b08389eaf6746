/*
 * Gives game code named access to an animator controller's parameters and states, and does one
 * object's share of the animation frame. Enabling and disabling enter it in and take it off the
 * AnimationService, which calls StepStateMachine, FireEvents, ApplyRootMotion and AskForIK in that
 * order. The first fills step_ and the next two use it up, so the order matters. The state machine
 * itself lives in playback_, which is replaced when the controller field changes.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_service.h"
#include "engine/anim/body_motion.h"
#include "engine/anim/operation_dispatch.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_ENUM(AnimatorUpdateMode, {{"normal", AnimatorUpdateMode::Normal},
                                          {"unscaledTime", AnimatorUpdateMode::UnscaledTime}});

ENGINE_REGISTER_COMPONENT(Animator, "Animator") {
  t.Field("controller", &Animator::controller)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("updateMode", &Animator::updateMode)
      .Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Op("SetTrigger", &Animator::SetTriggerOperation)
      .Op("ResetTrigger", &Animator::ResetTriggerOperation)
      .Op("Rebind", &Animator::Rebind);
}

// Copies the settings only. A copied service slot would make Add take the copy for listed already,
// and its Remove would empty the original's slot.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      applyRootMotion(other.applyRootMotion),
      updateMode(other.updateMode),
      speed(other.speed),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable) {}

Animator::~Animator() {
  // Covers an animator destroyed while still listed, which would leave the service a dangling
  // pointer. The service is looked up with FindService because it may no longer be there.
  if (serviceIndex_ >= 0)
    if (auto* service = gameObject().world().FindService<AnimationService>()) service->Remove(this);
}

void Animator::OnEnable() {
  gameObject().world().GetService<AnimationService>().Add(this);
}

void Animator::OnDisable() {
  if (auto* service = gameObject().world().FindService<AnimationService>()) service->Remove(this);
  // Unless the state is to be kept, the next enabling starts from a reset playback.
  if (!keepAnimatorStateOnDisable) playback_.Reset();
}

AnimatorPlayback& Animator::playback() {
  // The controller field may have been assigned since the last use.
  if (playback_.controller() != controller.get()) playback_ = AnimatorPlayback(controller);
  return playback_;
}

void Animator::Report(const std::string& text) {
  // Once per animator: a name the controller lacks is usually set every frame.
  if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
  reported_.push_back(text);
  Debug::Log(text);
}

// Gives the parameter's index, or -1 after reporting a missing controller or name. It goes through
// playback(), so callers may then use playback_ directly and the index fits the current
// controller.
int Animator::Parameter(std::string_view name, const char* operation) {
  AnimatorPlayback& p = playback();
  if (!p.controller()) {
    Report("Animator on \"" + gameObject().name() + "\" has no controller (" + operation + " \"" +
           std::string(name) + "\")");
    return -1;
  }
  int index = p.controller()->FindParameter(name);
  if (index < 0) {
    Report("Animator on \"" + gameObject().name() + "\": parameter \"" + std::string(name) +
           "\" does not exist in \"" + p.controller()->name + "\"");
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = Parameter(name, "SetBool");
  // The playback refuses a value of the wrong type by returning false, which is reported here; the
  // other setters work the same way.
  if (i >= 0 && !playback_.SetBool(i, value))
    Report("Animator: \"" + std::string(name) + "\" is not a bool parameter");
}

bool Animator::GetBool(std::string_view name) {
  int i = Parameter(name, "GetBool");
  // A missing parameter reads as false, or as zero in the number getters.
  return i >= 0 && playback_.GetBool(i);
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = Parameter(name, "SetFloat");
  if (i >= 0 && !playback_.SetFloat(i, value))
    Report("Animator: \"" + std::string(name) + "\" is not a float parameter");
}

float Animator::GetFloat(std::string_view name) {
  int i = Parameter(name, "GetFloat");
  return i >= 0 ? playback_.GetFloat(i) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = Parameter(name, "SetInteger");
  if (i >= 0 && !playback_.SetInteger(i, value))
    Report("Animator: \"" + std::string(name) + "\" is not an int parameter");
}

int Animator::GetInteger(std::string_view name) {
  int i = Parameter(name, "GetInteger");
  return i >= 0 ? playback_.GetInteger(i) : 0;
}

void Animator::SetTrigger(std::string_view name) {
  int i = Parameter(name, "SetTrigger");
  if (i >= 0 && !playback_.SetTrigger(i))
    Report("Animator: \"" + std::string(name) + "\" is not a trigger parameter");
}

void Animator::ResetTrigger(std::string_view name) {
  int i = Parameter(name, "ResetTrigger");
  if (i >= 0 && !playback_.ResetTrigger(i))
    Report("Animator: \"" + std::string(name) + "\" is not a trigger parameter");
}

bool Animator::HasParameter(std::string_view name) {
  const AnimatorController* c = playback().controller();
  // Looks the name up directly instead of through Parameter, so asking about a missing one logs
  // nothing.
  return c && c->FindParameter(name) >= 0;
}

int Animator::layerCount() {
  return playback().layerCount();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
  return playback().CurrentStateInfo(layerIndex);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) {
  return playback().NextStateInfo(layerIndex);
}

bool Animator::IsInTransition(int layerIndex) {
  return playback().IsInTransition(layerIndex);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  AnimatorPlayback& p = playback();
  if (!p.controller()) return;
  // A negative layer searches all layers from 0 and takes the first state of that name; otherwise
  // only the given layer is tried. A layer past the last skips the loop and ends in the report.
  for (int l = layer < 0 ? 0 : layer; l < p.layerCount(); ++l) {
    int state = p.controller()->FindState(l, stateName);
    if (state >= 0) {
      p.Play(l, state, normalizedTime);
      return;
    }
    if (layer >= 0) break;
  }
  Report("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(stateName) +
         "\"");
}

void Animator::Rebind() {
  playback().Reset();
}

// ---- frame work ----

void Animator::StepStateMachine(float gameDelta, float unscaledDelta) {
  // The frame's time is kept without the speed, because ApplyRootMotion passes it on to MoveBody.
  // At speed 0.5 and a frame of 0.02 seconds the state machine steps 0.01, while frameDelta_ stays
  // 0.02. A negative speed counts as 0.
  frameDelta_ = updateMode == AnimatorUpdateMode::Normal ? gameDelta : unscaledDelta;
  playback().Step(frameDelta_ * std::max(0.0f, speed), step_);
}

void Animator::FireEvents() {
  if (step_.events.empty()) return;
  // The events may destroy this animator or change its controller; the
  // controller's calls stay alive through this shared copy.
  std::shared_ptr<const AnimatorController> keep = playback_.sharedController();
  std::vector<const OperationCall*> events;
  // Taking the list out of step_ lets the loop go on without touching this animator, and leaves
  // nothing to fire twice.
  events.swap(step_.events);
  Ref<GameObject> self(&gameObject());
  for (const OperationCall* call : events) {
    // Checked before each call, since the previous event may have destroyed the object.
    if (!self) return;
    if (CallOnComponents(*self, *call) == 0)
      Report("Animation event \"" + call->operation + "\" has no receiver on \"" + self->name() +
             "\"");
  }
}

void Animator::ApplyRootMotion() {
  Transform& t = transform();
  Quaternion rotation = t.rotation();
  // The step's movement is relative to the body, so it is turned by the rotation the body has
  // before this frame's yaw. Both deltas are stored even when root motion is not applied below.
  deltaPosition_ = rotation * step_.deltaPosition;
  deltaRotation_ = Quaternion::AngleAxis(step_.deltaYaw, Vector3::up());
  // A controller with root motion anywhere drives the body on every frame,
  // standing still included (a body moved by its velocity must be stopped).
  const AnimatorController* c = playback_.controller();
  if (!applyRootMotion || !c || !c->hasRootMotion) return;
  MoveBody(gameObject(), deltaPosition_, frameDelta_);
  // The yaw is multiplied on the left, which turns the body about the world's up axis even when it
  // is tilted.
  if (step_.deltaYaw != 0) t.rotation(deltaRotation_ * t.rotation());
}

void Animator::AskForIK() {
  // The weights are cleared each frame, so a goal holds only as long as components keep asking for
  // it in OnAnimatorIK.
  lookAtWeight_ = 0;
  for (IKGoal& g : ik_) g.positionWeight = g.rotationWeight = 0;
  // A component may swap the controller while answering; keep this one alive.
  std::shared_ptr<const AnimatorController> c = playback_.sharedController();
  if (!c) return;
  Ref<Animator> self(this);
  for (int layer = 0; layer < static_cast<int>(c->layers.size()); ++layer) {
    if (!c->layers[layer].ikPass) continue;
    // An answer for an earlier layer may have destroyed this animator; `c` is a local, so reading
    // the layers above is still valid then.
    if (!self) return;
    gameObject().SendToComponents([layer](Component& comp) { comp.OnAnimatorIK(layer); });
  }
}

}  // namespace engine
