#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/singletone.h"
#include "game/hud/i_panel.h"
#include "game/interactives/color_code_slot.h"

namespace game {

// The lock screen of a locked hinged door: a row of slots, each tap steps a
// slot through the code colours, Enter compares the row with the door's
// colour code. Each slot also shows the shape of its digit (CodeDigitShape)
// in a text element among its children, so colour is never the only cue.
// The slots keep their colours while the panel is closed; a success or an
// error resets them.
class RGBCodePanelController : public Singletone<RGBCodePanelController>, public IPanel {
 public:
  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim;
  std::shared_ptr<engine::TimelineAsset> closePanelAnim;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> codeScreenText;
  std::shared_ptr<engine::AudioClip> buttonPressClip;
  std::shared_ptr<engine::AudioClip> errorClip;
  bool inProcess = false;
  bool panelIsActive = false;
  engine::Color defaultColor{65 / 255.0f, 237 / 255.0f, 247 / 255.0f, 1};
  std::vector<engine::Color> colors;
  std::vector<std::int32_t> code;
  std::vector<engine::Ref<engine::Image>> codeSlots;
  std::string checkedValue;
  std::function<void()> callbackToOpenLock;

  bool IsActive() const { return panelIsActive; }
  bool InProcess() const { return inProcess; }

  void OpenPanel(const std::string& input_checkedValue, std::function<void()> callback);
  void ClosePanel() override;
  void SlotClickReaction(engine::Image* img);
  void EnterCode();
  void ClearCode();
  void ClearError();
  void ClearOpen();
  std::int32_t FindSlotIndex(const engine::Image* img) const;
  bool ColorComparsion(engine::Color color, ColorCodeSlot& result) const;

  void AwakeInit() override;
  void Start() override;

 private:
  engine::Routine WaitForTimeline(bool opening);
  engine::Routine ClearLater(bool open);
  void PaintSlot(std::size_t index, std::int32_t digit);
  void PlayUiSound(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game
