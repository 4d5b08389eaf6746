#pragma once

#include "engine/anim/timeline_player.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/framework/singletone.h"

namespace game {

// Makes the HUD's help button flash from the start of every quest until the player
// presses it, so a new entry in the help panel is not missed.
class HelpBtnAnimController : public Singletone<HelpBtnAnimController> {
 public:
  engine::Ref<engine::Button> helpButton;
  engine::Ref<engine::TimelinePlayer> timelinePlayer;  // plays the flashing sequence
  engine::Ref<engine::Image> highlitedImage;           // the child "HelpHighlighted"

  void StartAnim();
  void StopAnim();
  // The flashing sequence drives the highlight's opacity through this.
  void SetHighlightAlpha(float alpha);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
