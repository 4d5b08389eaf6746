/*
 * Runs a station that opens the shared MonitorPanel when used. Use gathers the hint text, code and
 * slider value according to the state of the gating quest, hands them to the panel, and routes the
 * panel's slider and button back to this station's events. The set-up is checked once, and a
 * station that fails the check ignores every later Use. The blocked state, in contrast, is worked
 * out again at each Use, because quests move on during play.
 */
#include "game/monitors/monitor_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "engine/render/outline.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_event_codec.h"
#include "game/interactives/code_input.h"
#include "game/interactives/i_code_generator.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/quest.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MonitorController, "MonitorController") {
  t.Field("popUpName", &MonitorController::popUpName)
      .Field("blocked", &MonitorController::blocked)
      .Field("unblockFromStartQuest", &MonitorController::unblockFromStartQuest)
      .Field("blockedPopUpName", &MonitorController::blockedPopUpName)
      .Field("unblockQuestName", &MonitorController::unblockQuestName)
      .Field("startUnblockQuestAfterUse", &MonitorController::startUnblockQuestAfterUse)
      .Field("sprite", &MonitorController::sprite)
      .Field("startWithSlider", &MonitorController::startWithSlider)
      .Field("startWithButton", &MonitorController::startWithButton)
      .Field("startWithImage", &MonitorController::startWithImage)
      .Field("startWithRGBCode", &MonitorController::startWithRGBCode)
      .Field("codeGenerator", &MonitorController::codeGenerator)
      .Field("callbackFunctionForSlider", &MonitorController::callbackFunctionForSlider)
      .Field("questStartIvent", &MonitorController::questStartIvent)
      .Field("callbackFunctionForButton", &MonitorController::callbackFunctionForButton)
      .Field("useEvent", &MonitorController::useEvent)
      .Op("Use", &MonitorController::Use)
      .Op("EnableOutline", &MonitorController::EnableOutline)
      .Op("DisableOutline", &MonitorController::DisableOutline);
}

namespace {
// Decides only how the outline starts out; afterwards the triggers below switch it.
constexpr float kOutlineDistance = 10;
}

void MonitorController::Start() {
  outline = GetComponent<engine::Outline>();
  // The outline may sit on the parent instead, so that is the second place to look; with neither,
  // the outline calls do nothing.
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Measured from one unit above the player's transform. A distance of exactly 10 still lights the
  // outline, and without a player it starts dark.
  if (body && body->playerTransform &&
      engine::Vector3::Distance(transform().position(),
                                body->playerTransform->position() + engine::Vector3(0, 1, 0)) <=
          kOutlineDistance)
    EnableOutline();
  else
    DisableOutline();
  blocked = !CheckForUnblock();
  // The keypads make their codes in their own Start: look at the set-up once
  // every object has started.
  Invoke([this] { Working(); }, 0);
}

// Checks on the first call, whoever makes it: if Use comes before the call deferred by Start, it
// runs the check itself, and the later call only returns the stored answer.
bool MonitorController::Working() {
  if (!checked_) CheckSetup();
  return !inert_;
}

void MonitorController::Refuse(const std::string& why) {
  engine::Debug::Log("MonitorController \"" + gameObject().name() + "\": " + why +
                     "; the station stays inert");
  // Nothing in this class clears the flag, and checked_ prevents a second check, so a refusal
  // lasts as long as the component.
  inert_ = true;
}

void MonitorController::CheckSetup() {
  // Set first, so that the early returns below also count as a finished check and the refusal is
  // logged once.
  checked_ = true;
  if (!unblockQuestName.empty()) {
    Storyline* story = Storyline::Instance();
    // A scene without a Storyline counts as not having the quest, so a gated station there is
    // refused.
    bool inBook =
        story && std::any_of(story->questList.begin(), story->questList.end(),
                             [&](const Quest& q) { return q.questName == unblockQuestName; });
    if (!inBook)
      return Refuse("its gating quest \"" + unblockQuestName + "\" is not in the quest book");
  }
  MonitorEventsReciever* receiver = GetComponent<MonitorEventsReciever>();
  if (startWithSlider && !receiver)
    return Refuse("it shows a slider but has no MonitorEventsReciever");
  if (receiver && receiver->codeInput) {
    MonitorPanel* panel = MonitorPanel::Instance();
    engine::Slider* slider = panel ? panel->slider.get() : nullptr;
    const std::string& code = receiver->codeInput->generatedCode;
    // Without a panel or slider there is no range to compare with, so the code is left unchecked
    // and the station stays usable.
    if (slider &&
        !MonitorEventsReciever::SliderCanMatch(code, slider->minValue(), slider->maxValue()))
      return Refuse("the code \"" + code + "\" of \"" + receiver->codeInput->gameObject().name() +
                    "\" is beyond the slider's values " +
                    std::to_string(static_cast<int>(slider->minValue())) + " to " +
                    std::to_string(static_cast<int>(slider->maxValue())));
  }
}

bool MonitorController::CheckForUnblock() const {
  // No gating quest means open, whereas a gating quest without a Storyline means blocked.
  // Otherwise unblockFromStartQuest decides whether the quest has to be active or completed.
  if (unblockQuestName.empty()) return true;
  Storyline* story = Storyline::Instance();
  if (!story) return false;
  return unblockFromStartQuest ? story->IsInActiveQuests(unblockQuestName)
                               : story->IsInCompletedeQuests(unblockQuestName);
}

// An empty name, a missing table and an unknown hint all give an empty string, so the callers need
// no check and the panel opens without text.
std::string MonitorController::HintText(const std::string& name) const {
  if (name.empty()) return "";
  PopUpMassages* table = PopUpMassages::Instance();
  PopUp* hint = table ? table->GetHintByName(name) : nullptr;
  return hint ? hint->displayedText : "";
}

void MonitorController::Use() {
  if (!Working()) return;
  blocked = !CheckForUnblock();
  std::string colourCode;
  std::int32_t sliderValue = 0;
  std::string text;
  // A blocked station shows only its blocked hint: the code source is not asked, questStartIvent
  // is not raised, and the slider value stays 0.
  if (blocked) {
    text = HintText(blockedPopUpName);
    // Starts the quest only when its completion is what unblocks the station, never when its start
    // alone would. `blocked` is already settled, so this use still shows the blocked text.
    if (!unblockQuestName.empty() && !unblockFromStartQuest && startUnblockQuestAfterUse)
      if (Storyline* story = Storyline::Instance()) story->StartQuest(unblockQuestName);
  } else {
    text = HintText(popUpName);
    if (ICodeGenerator* source =
            codeGenerator ? codeGenerator->GetComponent<ICodeGenerator>() : nullptr) {
      std::string code = source->GetGeneratedCode();
      // A colour code goes to the panel on its own and to the event as the first argument, leaving
      // the text as it is. Any other code is filled into the text and passed as the second
      // argument.
      if (source->IsRGBCode()) {
        startWithRGBCode = true;
        colourCode = code;
        questStartIvent.Invoke(colourCode, "");
      } else {
        text = FillCode(text, code);
        questStartIvent.Invoke("", code);
      }
    }
    // Opens the slider at the value the receiver holds instead of at 0.
    if (startWithSlider)
      if (MonitorEventsReciever* receiver = GetComponent<MonitorEventsReciever>())
        sliderValue = receiver->recivedValue;
  }
  // An image cannot be shown without a sprite, so the panel is not asked for one.
  if (!sprite) startWithImage = false;
  MonitorPanel* panel = MonitorPanel::Instance();
  if (!panel) {
    engine::Debug::Log("MonitorController \"" + gameObject().name() +
                       "\": no monitor panel in the scene");
  } else {
    // Through a Ref: the panel outlives a station destroyed while it is open.
    engine::Ref<MonitorController> self(this);
    auto onSlider = [self](std::int32_t v) {
      if (self) self->callbackFunctionForSlider.Invoke(v);
    };
    auto onButton = [self] {
      if (self) self->callbackFunctionForButton.Invoke();
    };
    // The short call passes no slider, button, image or colour settings, so a blocked station
    // hands over nothing but its text and the callbacks.
    if (blocked)
      panel->OpenPanel(text, onSlider, onButton);
    else
      panel->OpenPanel(text, onSlider, onButton, startWithSlider, startWithButton, startWithImage,
                       sprite, startWithRGBCode, colourCode, sliderValue);
  }
  // Raised for blocked stations and without a panel too; only an inert station, which returned at
  // the top, skips it.
  useEvent.Invoke();
}

void MonitorController::EnableOutline() {
  if (outline) outline->enabled(true);
}

void MonitorController::DisableOutline() {
  if (outline) outline->enabled(false);
}

// Only colliders tagged "OutlineHelper" switch the outline; anything else passing through the
// trigger leaves it alone.
void MonitorController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void MonitorController::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) DisableOutline();
}

}  // namespace game
