#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/framework/singletone.h"
#include "game/hud/i_panel.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class TimelinePlayer;
struct Sprite;
struct TimelineAsset;
}  // namespace engine

namespace game {

// The one full-screen monitor panel every station and tablet opens: a text and,
// as the station asks, a slider, an action button, a picture and a row of
// colour squares that spell a colour code. The slider's value goes to the
// station on every change and once more as the panel closes, so the station
// keeps the value the player left it at. While it is on screen it is the AI's
// open panel, so a catch closes it.
class MonitorPanel : public Singletone<MonitorPanel>, public IPanel {
 public:
  // The colours of the code digits 0, 1 and 2, the same as the colour panel's.
  static constexpr std::size_t kCodeColourCount = 3;
  // The picture is drawn a little smaller than the sprite, inside its frame.
  static constexpr float kImageScale = 0.9f;

  // Raised as the opening sequence starts (scripts make the slider read-only
  // here before the player can touch it); raised when the panel has closed.
  static inline engine::Event<MonitorPanel*> e_MonitorPanelOpened;
  static inline engine::Event<> e_MonitorPanelClosed;

  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  // What the sequences show and hide; by default the child "Panel". It is authored
  // shown, so its labels wake with the scene and take their texts, and hidden at start.
  engine::Ref<engine::GameObject> panelObject;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim, closePanelAnim;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> actionButton;
  engine::Ref<engine::Text> screenText;
  engine::Ref<engine::Slider> slider;
  std::shared_ptr<engine::AudioClip> buttonPressClip;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> RGBCodePanel;
  std::vector<engine::Ref<engine::Image>> codeImages;
  // The number beside the slider, so the player sees the value being set.
  engine::Ref<engine::Text> sliderValueText;
  bool inProcess = false;
  bool panelIsActive = false;
  // The current station's slider and button callbacks.
  std::function<void(std::int32_t)> callbackFunc;
  std::function<void()> buttonCallback;

  bool InProcess() const { return inProcess; }
  bool IsActive() const { return panelIsActive; }

  void OpenPanel(const std::string& text, std::function<void(std::int32_t)> sliderCallback,
                 std::function<void()> btnCallback, bool enableSlider = false,
                 bool enableActionButton = false, bool enableImage = false,
                 std::shared_ptr<engine::Sprite> sprite = nullptr, bool enableRGBCode = false,
                 const std::string& RGBcode = "", std::int32_t startSliderValue = 0);
  void ClosePanel() override;
  void SliderDeactivation();
  void SliderValueChange(float value);
  void ActionButtonClick();

  // The slider's value as the station receives it: the nearest whole number,
  // halves to even.
  static std::int32_t RoundedValue(float value);
  // The colour of a code digit on the squares; false for a digit without one.
  static bool CodeDigitColour(int digit, engine::Color& out);

  void AwakeInit() override;
  void Start() override;
  void ResetStaticFields() override;

 private:
  engine::Routine OpenPanelCor();
  engine::Routine ClosePanelCor();
  bool Playing() const;
  void Play(const std::shared_ptr<engine::TimelineAsset>& clip);
  void ShowImage(bool enable, const std::shared_ptr<engine::Sprite>& sprite);
  void ShowColourCode(bool enable, const std::string& code);
  void HideParts();
};

}  // namespace game
