// The walkthrough's actions, one frame at a time: each reads the world to decide and acts only
// through the player's input.
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "autoplay.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/inventory/item_type.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"

namespace app {

namespace {

engine::GameObject* Find(const std::string& pathOrName) {
  if (pathOrName.empty()) return nullptr;
  engine::GameObject* go = engine::GameObject::Find(pathOrName);
  return go && go->activeInHierarchy() ? go : nullptr;
}

engine::Transform* Eye() {
  engine::GameObject* eye = engine::GameObject::Find("FirstPersonCharacter");
  return eye ? &eye->transform() : nullptr;
}

engine::Transform* Body() {
  game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  return body && body->playerTransform ? body->playerTransform.get() : nullptr;
}

// The button's centre on the screen, where a click lands on it.
engine::Vector2 ScreenCentre(engine::GameObject& go) {
  return engine::RectTransformOf(go).screenRect().center();
}

std::string PositionText(engine::Vector3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

// The item kinds by the names the walkthrough uses (those of the item definitions).
std::optional<game::ItemType> ItemTypeNamed(const std::string& name) {
  static constexpr std::array<const char*, 12> kNames = {
      "YellowKeyCard", "RedKeyCard", "BlueKeyCard", "Battery",
      "ElectroWeapon", "EnrgyDrink", "Note",        "Other",
      "Money",         "FoodPack",   "None",        "ElectromagneticTrap"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<game::ItemType>(i);
  return std::nullopt;
}

}  // namespace

bool Autoplay::Targeted(const engine::GameObject& target) const {
  const game::FirstPersonRaycaster* ray = game::FirstPersonRaycaster::Instance();
  if (!ray || !ray->objOnTarget) return false;
  const engine::Transform& on = ray->objOnTarget->transform();
  return &on == &target.transform() || on.IsChildOf(target.transform()) ||
         target.transform().IsChildOf(on);
}

bool Autoplay::AimAt(engine::Vector3 point) {
  engine::Transform* eye = Eye();
  if (!eye) return false;
  return Steering::Turn(input_, *eye, point, true) < 1.5f;
}

StepStatus Autoplay::TickStep(WalkStep& step) {
  if (step.custom) return step.custom(*this);
  const std::string& a = step.action;
  if (a == "section") return StepStatus::Done;
  if (a == "newGame") return NewGame(step);
  if (a == "go") return Go(step);
  if (a == "look") return LookAt(step);
  if (a == "interact") return Interact(step, engine::Key::E);
  if (a == "grab") return Interact(step, engine::Key::F);
  if (a == "talk") return Talk(step);
  if (a == "waitQuest") return WaitQuest(step);
  if (a == "code") return TypeCode(step);
  if (a == "climb") return Climb(step);
  if (a == "click") return ClickButton(step);
  if (a == "read") return Read(step);
  if (a == "select") return Select(step);
  if (a == "crouch" || a == "stand") return Stance(step);
  if (a == "waitClear") return WaitClear(step);
  if (a == "ghost") return Ghost(step);
  if (a == "waitIndoor") {
    // The building's music and its guards' ears come with the indoor verdict; without it the
    // doors inside take the player for someone on the street.
    steering_.Stop(input_);
    if (game::TriggerReactionController::playerIndoor) return StepStatus::Done;
    if (step.seconds > 0 && stepTime_ > step.seconds) {
      Fail("the building never noticed the player inside at " + step.Describe());
      current_ = sectionStart_;
      StartStep();
    }
    return StepStatus::Running;
  }
  if (a == "drag") return DragSlider(step);
  if (a == "readShapes") return ReadShapes(step);
  if (a == "matchShapes") return MatchShapes(step);
  if (a == "wait") return stepTime_ >= step.seconds ? StepStatus::Done : StepStatus::Running;
  if (a == "key") {
    if (auto key = engine::KeyFromName(step.key)) input_.Tap(*key);
    return StepStatus::Done;
  }
  if (a == "hold") {
    if (auto key = engine::KeyFromName(step.key)) {
      if (stepTime_ < step.seconds) {
        input_.Hold(*key);
        return StepStatus::Running;
      }
      input_.Release(*key);
    }
    return StepStatus::Done;
  }
  if (a == "menu")
    return engine::SceneManager::GetActiveScene().name == "MainMenu" ? StepStatus::Done
                                                                     : StepStatus::Running;
  Fail("no way to do " + a);
  return StepStatus::Running;
}

StepStatus Autoplay::NewGame(WalkStep& step) {
  (void)step;
  const std::string scene = engine::SceneManager::GetActiveScene().name;
  // Started again after a step put in before it (a visit to the menu and back): the game is
  // already under way, so the click is behind it.
  if (phase_ == 0 && scene == "Game" && engine::Preferences::GetInt("IntroComplete") == 1)
    phase_ = 1;
  if (phase_ == 0) {
    // The menu's New Game button, clicked where it shows once the menu has settled.
    if (scene != "MainMenu" || stepTime_ < 1.0) return StepStatus::Running;
    engine::GameObject* button = Find("MenuCanvas/Buttons/NewGameBtn");
    if (!button) {
      Fail("the menu shows no New Game button");
      return StepStatus::Running;
    }
    input_.Click(ScreenCentre(*button));
    phase_ = 1;
    phaseTime_ = 0;
    return StepStatus::Running;
  }
  if (scene != "Game") {
    if (phaseTime_ > 20) phase_ = 0;  // the click went nowhere: again
    return StepStatus::Running;
  }
  // The intro plays until it hands the player over.
  if (engine::Preferences::GetInt("IntroComplete") == 1 && PlayerHasControl()) {
    if (phase_ == 1) {
      phase_ = 2;
      phaseTime_ = 0;
    }
    return phaseTime_ > 0.5 ? StepStatus::Done : StepStatus::Running;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::Go(WalkStep& step) {
  engine::Transform* body = Body();
  engine::Transform* eye = Eye();
  if (!body || !eye || !PlayerHasControl()) {
    steering_.Stop(input_);
    return StepStatus::Running;
  }
  engine::Vector3 goal;
  if (step.at) {
    goal = *step.at;
  } else if (engine::GameObject* target = Find(step.target)) {
    goal = target->transform().position();
  } else {
    Fail("nothing to walk to: " + step.target);
    steering_.Stop(input_);
    return StepStatus::Running;
  }
  const float left = steering_.Toward(input_, *body, *eye, goal, engine::Time::unscaledDeltaTime());
  const bool sameFloor = std::fabs(goal.y - body->position().y) < 1.6f;
  if (left < step.within && (sameFloor || step.target.empty() == false)) {
    steering_.Stop(input_);
    return StepStatus::Done;
  }
  if (step.seconds > 0 && stepTime_ > step.seconds) {
    Fail("did not reach " + step.Describe() + " in time");
    steering_.Reset();
    stepTime_ = 0;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::LookAt(WalkStep& step) {
  engine::GameObject* target = Find(step.target);
  if (!target) {
    Fail("nothing to look at: " + step.target);
    return StepStatus::Running;
  }
  if (!PlayerHasControl()) return StepStatus::Running;
  const bool on = AimAt(target->transform().position() + engine::Vector3(0, step.aim, 0));
  if (Targeted(*target) || (on && step.aim < 0)) return StepStatus::Done;
  if (stepTime_ > 6) {
    Fail("cannot bring " + step.target + " into the sight");
    return StepStatus::Done;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::Interact(WalkStep& step, engine::Key key) {
  engine::GameObject* target = Find(step.target);
  // A grabbed item leaves the world: the step is done once it is gone.
  if (!target) return phase_ > 0 || step.action == "grab" ? StepStatus::Done : StepStatus::Running;
  // An item taken into the hand stays in the world, held up in front of the eyes.
  if (step.action == "grab") {
    const game::InventoryForPlayer* hands = game::InventoryForPlayer::Instance();
    const engine::Transform* body = Body();
    if ((hands && hands->objInHands.get() == target) ||
        (body && target->transform().IsChildOf(*body))) {
      input_.Release(engine::Key::S);
      return StepStatus::Done;
    }
  }
  if (phase_ == 0) {
    if (!PlayerHasControl()) return StepStatus::Running;
    AimAt(target->transform().position() + engine::Vector3(0, step.aim, 0));
    if (Targeted(*target)) {
      input_.Tap(key);
      phase_ = 1;
      phaseTime_ = 0;
    } else if (phaseTime_ > 4) {
      // Too near (or standing on it) to see it: a step back and another look.
      Fail("cannot bring " + step.target + " into the sight to use it (it is at " +
           PositionText(target->transform().position()) + ")");
      phase_ = 2;
      phaseTime_ = 0;
    }
    return StepStatus::Running;
  }
  if (phase_ == 2) {
    const bool back = phaseTime_ < 0.5;
    if (back)
      input_.Hold(engine::Key::S);
    else
      input_.Release(engine::Key::S);
    if (phaseTime_ > 1.0) {
      phase_ = 0;
      phaseTime_ = 0;
    }
    return StepStatus::Running;
  }
  if (phaseTime_ < 0.5) return StepStatus::Running;
  if (step.action == "grab" && phaseTime_ > 2 && ++tries_ < 4) {
    phase_ = 0;  // still there: again
    return StepStatus::Running;
  }
  return step.action == "grab" ? (tries_ >= 4 ? StepStatus::Done : StepStatus::Running)
                               : StepStatus::Done;
}

StepStatus Autoplay::Talk(WalkStep& step) {
  engine::GameObject* target = Find(step.target);
  if (!target) {
    Fail("nobody to talk to: " + step.target);
    return StepStatus::Running;
  }
  switch (phase_) {
    case 0:  // look at them and press E
      if (!PlayerHasControl()) return StepStatus::Running;
      AimAt(target->transform().position() + engine::Vector3(0, step.aim, 0));
      if (Targeted(*target) && phaseTime_ > 0.2) {
        input_.Tap(engine::Key::E);
        phase_ = 1;
        phaseTime_ = 0;
      } else if (phaseTime_ > 8) {
        Fail("cannot bring " + step.target + " into the sight to talk");
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    case 1:  // the dialog takes the control while it runs
      if (!PlayerHasControl()) {
        phase_ = 2;
        phaseTime_ = 0;
      } else if (phaseTime_ > 3) {
        phase_ = 0;  // it did not start: look and press again
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    default:  // and gives it back at its end
      return PlayerHasControl() ? StepStatus::Done : StepStatus::Running;
  }
}

StepStatus Autoplay::WaitQuest(WalkStep& step) {
  const bool started = step.started.empty() || log_.Started(step.started);
  const bool finished = step.finished.empty() || log_.Finished(step.finished);
  if (started && finished) return StepStatus::Done;
  if (step.seconds > 0 && stepTime_ > step.seconds) {
    // Not come in time: the section's steps again, from wherever the player is.
    Fail("waited " + std::to_string(static_cast<int>(step.seconds)) + " s in vain for " +
         step.Describe());
    current_ = sectionStart_;
    StartStep();
    return StepStatus::Running;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::Read(WalkStep& step) {
  engine::GameObject* shown = Find(step.text);
  const engine::Text* text = shown ? shown->GetComponent<engine::Text>() : nullptr;
  // The longest run of digits on the screen is the code; a note's other numbers are shorter.
  std::string best, run;
  if (text) {
    for (char c : text->text + " ") {
      if (std::isdigit(static_cast<unsigned char>(c))) {
        run += c;
      } else {
        if (run.size() > best.size()) best = run;
        run.clear();
      }
    }
  }
  if (best.size() < 3) {
    Fail("no code to read on " + step.text);
    return StepStatus::Running;
  }
  std::vector<std::string> digits;
  for (char c : best) digits.emplace_back(1, c);
  memory_[step.as] = digits;
  log_.Line(gameTime_, "read the code " + best + " off " + step.text);
  return StepStatus::Done;
}

StepStatus Autoplay::ReadShapes(WalkStep& step) {
  engine::GameObject* row = Find(step.target);
  if (!row) {
    Fail("no shapes shown on " + step.target);
    return StepStatus::Running;
  }
  std::vector<std::string> shapes;
  std::string said;
  for (int c = 0; c < row->transform().childCount(); ++c) {
    engine::Transform* child = row->transform().GetChild(c);
    const engine::Text* shape = child->gameObject().GetComponentInChildren<engine::Text>(true);
    if (!shape || shape->text.empty()) continue;
    shapes.push_back(shape->text);
    said += shape->text;
  }
  if (shapes.empty()) {
    Fail("the row " + step.target + " shows no shapes");
    return StepStatus::Running;
  }
  memory_[step.as] = shapes;
  log_.Line(gameTime_, "read the colour code " + said + " off " + step.target);
  return StepStatus::Done;
}

StepStatus Autoplay::MatchShapes(WalkStep& step) {
  // Taps each slot of the panel until it shows the shape read off the monitor.
  engine::GameObject* row = Find(step.target);
  const auto wanted = memory_.find(step.from);
  if (!row || wanted == memory_.end()) {
    Fail("no panel " + step.target + " or no code " + step.from + " in mind");
    return StepStatus::Running;
  }
  if (frame_ % 3) return StepStatus::Running;  // a tap and a look each few frames
  const engine::Transform& slots = row->transform();
  for (std::size_t i = 0;
       i < static_cast<std::size_t>(slots.childCount()) && i < wanted->second.size(); ++i) {
    engine::GameObject& slot = slots.GetChild(static_cast<int>(i))->gameObject();
    const engine::Text* shape = slot.GetComponentInChildren<engine::Text>(true);
    // Each slot is tapped at least once: what a slot shows before the player's own taps is
    // not what the panel has taken in.
    const bool touched = (touchedSlots_ >> i) & 1u;
    if (touched && shape && shape->text == wanted->second[i]) continue;
    touchedSlots_ |= 1u << i;
    if (++phase_ > 40) {
      Fail("the panel's slot " + std::to_string(i) + " never shows " + wanted->second[i]);
      phase_ = 0;
    }
    input_.Click(ScreenCentre(slot));
    return StepStatus::Running;
  }
  std::string shown;
  for (int c = 0; c < slots.childCount(); ++c)
    if (const engine::Text* t =
            slots.GetChild(c)->gameObject().GetComponentInChildren<engine::Text>(true))
      shown += "[" + t->text + "]";
  log_.Line(gameTime_, "set the panel " + step.target + " to " + shown);
  return StepStatus::Done;
}

StepStatus Autoplay::TypeCode(WalkStep& step) {
  const auto code = memory_.find(step.from);
  if (code == memory_.end()) {
    Fail("no code " + step.from + " in mind");
    return StepStatus::Running;
  }
  // Every other frame one digit, then Enter: keys as a player taps them.
  if (frame_ % 2) return StepStatus::Running;
  if (phase_ < static_cast<int>(code->second.size())) {
    const std::string name = "Num" + code->second[static_cast<std::size_t>(phase_)];
    if (auto key = engine::KeyFromName(name)) input_.Tap(*key);
    ++phase_;
    return StepStatus::Running;
  }
  input_.Tap(engine::Key::Enter);
  return StepStatus::Done;
}

StepStatus Autoplay::Climb(WalkStep& step) {
  game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  engine::GameObject* ladder = Find(step.target);
  if (!body || !ladder) {
    Fail("no ladder " + step.target);
    return StepStatus::Running;
  }
  const engine::Key stick = step.up ? engine::Key::W : engine::Key::S;
  switch (phase_) {
    case 0: {  // look at the rails (the foot's from below, the top's from the gallery), press E
      if (!PlayerHasControl()) return StepStatus::Running;
      const engine::Transform* point =
          ladder->transform().Find(step.up ? "BottomPoint" : "TopPoint");
      const engine::Vector3 rails = (point ? point->position() : ladder->transform().position()) +
                                    engine::Vector3(0, step.up ? 1.5f : 0.6f, 0);
      AimAt(rails);
      if (Targeted(*ladder) && phaseTime_ > 0.2) {
        input_.Tap(engine::Key::E);
        phase_ = 1;
        phaseTime_ = 0;
      } else if (phaseTime_ > 8) {
        Fail("cannot bring the ladder " + step.target + " into the sight");
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    }
    case 1:  // on the rails: the stick up (or down) until the ladder lets go
      if (body->Climbing()) {
        phase_ = 2;
        phaseTime_ = 0;
      } else if (phaseTime_ > 2) {
        phase_ = 0;
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    default:
      if (body->Climbing()) {
        input_.Hold(stick);
        if (phaseTime_ > 30) Fail("the ladder " + step.target + " never ends");
        return StepStatus::Running;
      }
      input_.Release(stick);
      return StepStatus::Done;
  }
}

StepStatus Autoplay::Select(WalkStep& step) {
  // A tap on the bar's slot that shows the item puts it in the hand.
  const std::optional<game::ItemType> type = ItemTypeNamed(step.target);
  game::InventoryUI* bar = game::InventoryUI::Instance();
  game::InventoryForPlayer* hands = game::InventoryForPlayer::Instance();
  if (!type || !bar || !hands) {
    Fail("no item " + step.target + " to take in the hand");
    return StepStatus::Running;
  }
  if (const game::InventoryItemObject* held = hands->GetCurrentInvItemObj();
      held && held->inventoryItemDefinition && held->inventoryItemDefinition->itemType == *type)
    return StepStatus::Done;
  game::InventoryUISlot* slot = bar->GetItemByType(*type);
  if (!slot) {
    Fail("the bar holds no " + step.target);
    return StepStatus::Running;
  }
  if (phaseTime_ > 1 || phase_ == 0) {
    input_.Click(ScreenCentre(slot->gameObject()));
    phase_ = 1;
    phaseTime_ = 0;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::DragSlider(WalkStep& step) {
  // The slider's handle taken with the mouse and dragged past the right end of its track.
  engine::GameObject* go = Find(step.target);
  engine::Slider* slider = go ? go->GetComponent<engine::Slider>() : nullptr;
  if (!slider || !slider->handleRect) {
    Fail("no slider " + step.target + " on the screen");
    return StepStatus::Running;
  }
  const engine::Rect track = engine::RectTransformOf(*go).screenRect();
  const engine::Vector2 from = ScreenCentre(slider->handleRect->gameObject());
  const engine::Vector2 end(track.xMax() + 40, from.y);
  if (phase_ == 0) {
    input_.Press(from);
  } else if (phase_ <= 10) {
    input_.MoveTo(from + (end - from) * (static_cast<float>(phase_) / 10));
  } else {
    input_.Lift(end);
    return StepStatus::Done;
  }
  ++phase_;
  return StepStatus::Running;
}

StepStatus Autoplay::Stance(WalkStep& step) {
  // C crouches and stands up again: pressed until the body is as the step wants it.
  game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  if (!body || !PlayerHasControl()) return StepStatus::Running;
  const bool wantCrouch = step.action == "crouch";
  if (body->Crouch() == wantCrouch && !body->sitStandInProcess) return StepStatus::Done;
  if (!body->sitStandInProcess && phaseTime_ > 0.6) {
    steering_.Stop(input_);
    input_.Tap(engine::Key::C);
    phaseTime_ = 0;
  }
  return StepStatus::Running;
}

StepStatus Autoplay::Ghost(WalkStep& step) {
  // Ghost mode as the help panel sells it: H opens the panel, its ghost button plays a
  // rewarded clip, and Continue goes back to the game with the guards blind for a while.
  (void)step;
  const game::AIDataAboutPlayer* knowledge = game::AIDataAboutPlayer::Instance();
  engine::GameObject* panel = Find("HelpPanel/Panel");
  switch (phase_) {
    case 0:
      // Still on, and long enough to go: the player remembers when it was bought.
      if (knowledge && knowledge->ghostMode && gameTime_ - ghostSince_ < kGhostTrust)
        return StepStatus::Done;
      if (!PlayerHasControl()) return StepStatus::Running;
      steering_.Stop(input_);
      input_.Tap(engine::Key::H);
      phase_ = 1;
      phaseTime_ = 0;
      return StepStatus::Running;
    case 1:
      if (!panel) {
        if (phaseTime_ > 3) phase_ = 0;
        return StepStatus::Running;
      }
      if (phaseTime_ < 1.0 && stepTime_ < 60) return StepStatus::Running;  // the panel slides in
      if (engine::GameObject* button = Find("HelpPanel/Panel/Entries/GhostModeSlot/GhostButton")) {
        input_.Click(ScreenCentre(*button));
        phase_ = 2;
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    case 2:  // the clip plays (the run waits for it), then the panel is left
      if (knowledge && knowledge->ghostMode) {
        ghostSince_ = gameTime_;
        if (engine::GameObject* button = Find("HelpPanel/Panel/Continue")) {
          if (static_cast<int>(phaseTime_ * 10) % 10 == 0) input_.Click(ScreenCentre(*button));
          return StepStatus::Running;
        }
        return StepStatus::Done;
      }
      if (phaseTime_ > 20) {
        Fail("the help panel's ghost button gave no ghost mode");
        if (engine::GameObject* button = Find("HelpPanel/Panel/Continue"))
          input_.Click(ScreenCentre(*button));
        phase_ = 0;
        phaseTime_ = 0;
      }
      return StepStatus::Running;
    default:
      return StepStatus::Done;
  }
}

StepStatus Autoplay::WaitClear(WalkStep& step) {
  // Stands still (in the shadows it came to) until the guard named, or every enemy, is
  // farther than `within` from the point (or from the player): what a player watching the
  // rounds does before slipping past.
  steering_.Stop(input_);
  const engine::Vector3 spot = step.at ? *step.at : PlayerPosition();
  for (game::AI_Controller* ai : engine::FindObjectsOfType<game::AI_Controller>()) {
    if (ai->AI_Type_Change() != game::AI_Type::Enemy) continue;
    if (!step.target.empty() && ai->gameObject().name() != step.target) continue;
    const engine::Vector3 p = ai->transform().position();
    if (std::fabs(p.y - spot.y) < 2.5f && Steering::GroundDistance(p, spot) < step.within) {
      if (step.seconds > 0 && stepTime_ > step.seconds) return StepStatus::Done;  // risk it
      return StepStatus::Running;
    }
  }
  return StepStatus::Done;
}

StepStatus Autoplay::ClickButton(WalkStep& step) {
  engine::GameObject* button = Find(step.target);
  if (!button) {
    Fail("no button " + step.target + " on the screen");
    return StepStatus::Running;
  }
  input_.Click(ScreenCentre(*button));
  return StepStatus::Done;
}

}  // namespace app
