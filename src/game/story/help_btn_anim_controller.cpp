/*
 * Starts the button's timeline whenever the storyline raises its start-quest event, and stops it
 * when the button is clicked. The subscription lasts from OnEnable to OnDisable, while the button,
 * player and image are looked up in Start. An event may therefore arrive before those lookups, so
 * the methods test each reference before using it.
 */
#include "game/story/help_btn_anim_controller.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HelpBtnAnimController, "HelpBtnAnimController") {
  t.Op("StartAnim", &HelpBtnAnimController::StartAnim)
      .Op("StopAnim", &HelpBtnAnimController::StopAnim)
      .Op("SetHighlightAlpha", &HelpBtnAnimController::SetHighlightAlpha);
}

void HelpBtnAnimController::OnEnable() {
  Storyline::e_StartQuest.Subscribe(this, &HelpBtnAnimController::StartAnim);
}

void HelpBtnAnimController::OnDisable() {
  Storyline::e_StartQuest.Unsubscribe(this, &HelpBtnAnimController::StartAnim);
}

void HelpBtnAnimController::Start() {
  helpButton = GetComponent<engine::Button>();
  timelinePlayer = GetComponent<engine::TimelinePlayer>();
  highlitedImage = engine::FindChildComponent<engine::Image>(transform(), "HelpHighlighted");
  if (highlitedImage) {
    engine::Color c = highlitedImage->color;
    // Only the alpha is cleared; the authored red, green and blue stay, so SetHighlightAlpha can
    // later bring the same tint back.
    highlitedImage->color = {c.r, c.g, c.b, 0};
  } else {
    engine::Debug::Log("HelpBtnAnimController: no \"HelpHighlighted\" on the help button");
  }
  if (helpButton) helpButton->onClick.AddListener(*this, [this] { StopAnim(); });
}

void HelpBtnAnimController::StartAnim() {
  // A quest may start before this button's first frame (the intro's first one does).
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
  if (timelinePlayer) timelinePlayer->Play();
}

void HelpBtnAnimController::StopAnim() {
  if (timelinePlayer) timelinePlayer->Stop();
  // A stop leaves the sequence where it was; the highlight must not stay half lit.
  SetHighlightAlpha(0);
}

void HelpBtnAnimController::SetHighlightAlpha(float alpha) {
  // Does nothing until Start has found the image, or if there is none.
  if (highlitedImage) highlitedImage->color.a = alpha;
}

}  // namespace game
