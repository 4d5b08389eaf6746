#include "autoplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ads/house_advert.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/math/random.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ai/ai_controller.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"

namespace app {

namespace {

// The longest a whole run may take before it is called stuck whatever the quests do.
constexpr double kRunLimitSeconds = 4 * 3600;

std::string Position(engine::Vector3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

Autoplay::Autoplay(std::vector<WalkStep> steps, std::FILE* out, AutoplayHooks hooks)
    : steps_(std::move(steps)), out_(out), hooks_(std::move(hooks)), log_(out) {
  input_.onEvent = [this](const engine::InputEvent& e) {
    if (hooks_.input) hooks_.input(e, frame_);
  };
  log_.onQuestStarted = [this](const std::string& quest) {
    if (hooks_.questStarted) hooks_.questStarted(*this, quest);
  };
  log_.onCaught = [this] { OnCaught(); };
}

engine::Vector3 Autoplay::PlayerPosition() const {
  const game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  if (!body || !body->playerTransform) return {};
  return body->playerTransform->position();
}

bool Autoplay::PlayerHasControl() const {
  const game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  return body && body->playerTransform && !body->controlDisabled;
}

void Autoplay::InsertNext(std::vector<WalkStep> steps) {
  steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(current_),
                std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
  StartStep();
}

void Autoplay::StartStep() {
  stepTime_ = phaseTime_ = 0;
  phase_ = tries_ = 0;
  touchedSlots_ = 0;
  steering_.Reset();
  steering_.Stop(input_);
}

void Autoplay::OnCaught() {
  // Caught: hands off until the player wakes at the respawn point, then the section's steps
  // again from wherever that is.
  input_.ReleaseAll();
  rewind_ = true;
}

void Autoplay::Fail(const std::string& why) {
  if (why != pendingFailure_) log_.Line(gameTime_, "trouble: " + why);
  pendingFailure_ = why;
}

int Autoplay::Finish(int code, const std::string& why) {
  input_.ReleaseAll();
  if (code == kAutoplayFinished) {
    log_.Line(gameTime_, "autoplay finished: " + why + "; " + std::to_string(log_.catches()) +
                             " catches, " + std::to_string(log_.saves()) + " saves, " +
                             std::to_string(frame_) + " frames");
  } else {
    log_.Line(gameTime_, "autoplay stuck: last quest " + log_.lastQuest() + ", position " +
                             Position(PlayerPosition()) + ", reason: " + why);
  }
  return code;
}

bool Autoplay::CloseAdvert() {
  // A full-screen advert card stops the game until it is closed: the player closes it with its
  // button, as anyone does. A clip plays to its end; a strip along the edge is left alone.
  for (engine::HouseAdvertView* advert : engine::FindObjectsOfType<engine::HouseAdvertView>()) {
    if (advert->kind() == engine::HouseAdvertKind::Strip) continue;
    engine::Button* close = advert->closeButton();
    if (advert->kind() == engine::HouseAdvertKind::Card && close &&
        close->gameObject().activeInHierarchy() && frame_ % 30 == 0) {
      steering_.Stop(input_);
      input_.Click(engine::RectTransformOf(close->gameObject()).screenRect().center());
    }
    return true;
  }
  return false;
}

bool Autoplay::Skip(const WalkStep& step) const {
  if (!step.skipIfStarted.empty() && log_.Started(step.skipIfStarted)) return true;
  if (!step.skipIfFinished.empty() && log_.Finished(step.skipIfFinished)) return true;
  const engine::Vector3 p = PlayerPosition();
  auto inside = [&p](const std::array<float, 4>& r) {
    return p.x >= r[0] && p.z >= r[1] && p.x <= r[2] && p.z <= r[3];
  };
  if (step.onlyIfIn && !inside(*step.onlyIfIn)) return true;
  if (step.onlyIfOut && inside(*step.onlyIfOut)) return true;
  return false;
}

// With AUTOPLAY_TRACE set, once a second: the step, where the player stands, what it holds,
// which characters are near and what the interaction ray rests on. For finding out why a
// walkthrough stalls; a run's log is the same without it.
void Autoplay::Trace() {
  if (current_ >= steps_.size()) return;
  const game::FPSAnimatorController* b = game::FPSAnimatorController::Instance();
  std::string near;
  for (game::AI_Controller* ai : engine::FindObjectsOfType<game::AI_Controller>(true)) {
    const engine::Vector3 q = ai->transform().position();
    const float d = engine::Vector3::Distance(q, PlayerPosition());
    if (d < 20)
      near += " " + ai->gameObject().name() +
              (ai->gameObject().activeInHierarchy() ? "" : "(off)") + Position(q) + "/" +
              std::to_string(static_cast<int>(ai->State()));
  }
  if (!near.empty()) log_.Line(gameTime_, "near" + near);
  if (const game::FirstPersonRaycaster* ray = game::FirstPersonRaycaster::Instance())
    log_.Line(gameTime_,
              std::string("ray on ") + (ray->objOnTarget ? ray->objOnTarget->name() : "-"));
  log_.Line(gameTime_,
            "trace " + steps_[current_].Describe() + " at " + Position(PlayerPosition()) +
                (PlayerHasControl() ? " control" : " nocontrol") +
                (b && b->Climbing() ? " climbing" : "") +
                (input_.Held(engine::Key::W) ? " W" : "") +
                " ts=" + std::to_string(engine::Time::timeScale()) +
                (game::TriggerReactionController::playerIndoor ? " indoor" : " outdoor"));
}

int Autoplay::Run(engine::World& world, double fixedDt) {
  // The game's dice from a known seed, so that the same walkthrough plays the same run.
  engine::Random::InitState(kSeed);
  trace_ = std::getenv("AUTOPLAY_TRACE") != nullptr;
  StartStep();
  for (;;) {
    input_.BeginFrame();
    if (rewind_ && PlayerHasControl()) {
      // Awake again after a catch: back to the start of the section.
      rewind_ = false;
      current_ = sectionStart_;
      StartStep();
      log_.Line(gameTime_, "going on from " + Position(PlayerPosition()));
    }
    if (current_ >= steps_.size()) return Finish(kAutoplayFinished, "the walkthrough is done");
    WalkStep& step = steps_[current_];
    if (!rewind_ && !CloseAdvert()) {
      if (Skip(step) || TickStep(step) == StepStatus::Done) {
        if (step.action == "section") sectionStart_ = current_;
        ++current_;
        pendingFailure_.clear();
        StartStep();
      }
    }

    world.Tick();
    ++frame_;
    gameTime_ += fixedDt;
    stepTime_ += fixedDt;
    phaseTime_ += fixedDt;
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene != sceneName_) {
      sceneName_ = scene;
      log_.SceneChanged();
    }
    log_.Poll(gameTime_);
    if (trace_ && frame_ % 60 == 0) Trace();
    if (hooks_.frame) hooks_.frame(*this);

    if (engine::Application::quitRequested()) return Finish(kAutoplayStuck, "the game quit");
    if (gameTime_ - log_.lastProgress() > kStallSeconds) {
      return Finish(
          kAutoplayStuck,
          "no quest moved for five minutes, at " +
              (current_ < steps_.size() ? steps_[current_].Describe() : std::string("the end")) +
              (pendingFailure_.empty() ? "" : " (" + pendingFailure_ + ")"));
    }
    if (gameTime_ > kRunLimitSeconds) return Finish(kAutoplayStuck, "the run went on too long");
  }
}

}  // namespace app
