/*
 * Runs the keypad from opening to result. OpenPanel stores the expected code and a callback, then
 * a routine waits for the animation before marking the panel active; ClosePanel mirrors this and
 * drops the expected code at the end. In between, button values arrive at ButtonClickReciver and
 * build up the typed digits, which EnterCode compares with the expected ones, running the callback
 * on a match. inProcess is set while either animation runs and blocks a second open or close.
 */
#include "game/interactives/code_panel_controller.h"

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/audio/audio_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CodePanelController, "CodePanelController") {
  t.Field("timelinePlayer", &CodePanelController::timelinePlayer)
      .Field("openPanelAnim", &CodePanelController::openPanelAnim)
      .Field("closePanelAnim", &CodePanelController::closePanelAnim)
      .Field("closeBtn", &CodePanelController::closeBtn)
      .Field("codeScreenText", &CodePanelController::codeScreenText)
      .Field("buttonPressClip", &CodePanelController::buttonPressClip)
      .Field("errorClip", &CodePanelController::errorClip)
      .Op("ButtonClickReciver", &CodePanelController::ButtonClickReciver)
      .Op("ClosePanel", &CodePanelController::ClosePanel)
      .Op("ClearCode", &CodePanelController::ClearCode)
      .Op("EnterCode", &CodePanelController::EnterCode);
}

void CodePanelController::AwakeInit() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
}

void CodePanelController::Start() {
  if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { ClosePanel(); });
}

bool CodePanelController::Playing() const {
  return timelinePlayer && timelinePlayer->isPlaying();
}

void CodePanelController::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  AudioController* audio = AudioController::Instance();
  if (!clip || !audio) return;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  engine::Vector3 at =
      body && body->playerTransform ? body->playerTransform->position() : transform().position();
  audio->PlaySoundAtPosition(at, clip, MixerGroup::UI, 1.0f);
}

void CodePanelController::Show(const std::string& text) {
  if (codeScreenText) codeScreenText->text = text;
}

std::string CodePanelController::DisplayText() const {
  return codeScreenText ? codeScreenText->text : std::string();
}

void CodePanelController::OpenPanel(std::string input_checkedValue,
                                    std::function<void()> callback) {
  // Returning before the assignments below keeps the code and callback of the keypad already being
  // served.
  if (panelIsActive || inProcess) return;
  checkedValue = std::move(input_checkedValue);
  callbackToOpenLock = std::move(callback);
  inProcess = true;
  if (timelinePlayer && openPanelAnim) {
    timelinePlayer->Play(openPanelAnim);
  }
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance()) ai->openedPanel(this);
  StartRoutine(OpenPanelCor());
}

// Without a timeline player Playing is false at once, so the panel becomes active with no wait.
engine::Routine CodePanelController::OpenPanelCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  inProcess = false;
  panelIsActive = true;
}

void CodePanelController::ClosePanel() {
  if (inProcess) return;
  inProcess = true;
  if (timelinePlayer && closePanelAnim) {
    timelinePlayer->Play(closePanelAnim);
  }
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance()) ai->openedPanel(nullptr);
  StartRoutine(ClosePanelCor());
}

engine::Routine CodePanelController::ClosePanelCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  inProcess = false;
  panelIsActive = false;
  // With the expected code empty, AddValue's length limit is zero, so it takes no digits until the
  // next opening.
  checkedValue.clear();
}

void CodePanelController::ButtonClickReciver(int value) {
  if (value >= 0 && value <= 9)
    AddValue(value);
  else if (value == 10)
    EnterCode();
  else if (value == -1)
    ClearCode();
}

void CodePanelController::AddValue(int value) {
  // Played before the length test, so a fifth press against a four-digit code still clicks but
  // changes nothing.
  PlayClip(buttonPressClip);
  if (code.size() >= checkedValue.size()) return;  // the code's length is all a keypad takes
  code.push_back(value);
  std::string shown;
  for (int d : code) shown += static_cast<char>('0' + d);
  Show(shown);
}

void CodePanelController::ClearCode() {
  PlayClip(buttonPressClip);
  code.clear();
  Show("");
}

void CodePanelController::EnterCode() {
  PlayClip(buttonPressClip);
  std::vector<int> expected;
  for (char c : checkedValue) expected.push_back(c - '0');
  if (code.size() == expected.size()) {
    // Reached when nothing is typed and nothing is expected: two empty lists would compare equal
    // and open the lock.
    if (expected.empty()) return;
    if (code == expected) {
      // ClearCode blanks the display, so it has to come before Show, here and in the error case
      // below.
      ClearCode();
      Show(kOpenText);
      if (callbackToOpenLock) callbackToOpenLock();
      Invoke([this] { ClearOpen(); }, kMessageSeconds);
      return;
    }
  }
  // Wrong digits and a wrong length both end here: with "123" expected, 1-2-4 and 1-2 alike.
  ClearCode();
  Show(kErrorText);
  PlayClip(errorClip);
  Invoke([this] { ClearError(); }, kMessageSeconds);
}

void CodePanelController::ClearError() {
  // The display may have changed since the message was scheduled; digits typed in the meantime
  // must stay.
  if (DisplayText() == kErrorText) Show("");
}

void CodePanelController::ClearOpen() {
  if (DisplayText() == kOpenText) Show("");
}

}  // namespace game
