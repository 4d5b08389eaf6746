#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "game/framework/singletone.h"
#include "game/hud/i_panel.h"

namespace engine {
class Button;
class Text;
class TimelinePlayer;
struct TimelineAsset;
}  // namespace engine

namespace game {

// The full-screen keypad: digits, Enter and Clear, a display for the typed
// digits and for "OPEN!" / "ERROR!". One panel serves every keypad; what was
// typed stays across openings (also at another keypad) until Enter or Clear.
// While it is open it is the AI's open panel, so a catch closes it.
class CodePanelController : public Singletone<CodePanelController>, public IPanel {
 public:
  static constexpr const char* kOpenText = "OPEN!";
  static constexpr const char* kErrorText = "ERROR!";
  // How long "OPEN!" and "ERROR!" stay, unless typing replaces them first.
  static constexpr float kMessageSeconds = 1.5f;

  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim, closePanelAnim;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> codeScreenText;
  std::shared_ptr<engine::AudioClip> buttonPressClip, errorClip;
  bool inProcess = false;
  bool panelIsActive = false;
  std::vector<int> code;
  std::string checkedValue;
  std::function<void()> callbackToOpenLock;

  bool IsActive() const { return panelIsActive; }
  bool InProcess() const { return inProcess; }

  void OpenPanel(std::string input_checkedValue, std::function<void()> callback);
  void ClosePanel() override;
  void ButtonClickReciver(int value);
  void AddValue(int value);
  void ClearCode();
  void EnterCode();
  void ClearError();
  void ClearOpen();
  // What the display shows now.
  std::string DisplayText() const;

  void AwakeInit() override;
  void Start() override;

 private:
  engine::Routine OpenPanelCor();
  engine::Routine ClosePanelCor();
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  void Show(const std::string& text);
  bool Playing() const;
};

}  // namespace game
