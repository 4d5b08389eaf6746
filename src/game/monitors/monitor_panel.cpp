/*
 * Opens and closes a panel on behalf of whichever caller supplies the text, the parts and the
 * callbacks. OpenPanel stores the callbacks, shows the requested parts and starts the opening
 * clip; a routine waits for the clip to end before it marks the panel active. ClosePanel mirrors
 * this, and its routine reports the slider's value a last time before it hides the parts.
 * inProcess is true while either sequence runs and turns away further open and close requests.
 * Slider and button events reach the caller through the stored callbacks.
 */
#include "game/monitors/monitor_panel.h"

#include <cmath>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/audio/audio_controller.h"
#include "game/interactives/color_code_slot.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MonitorPanel, "MonitorPanel") {
  t.Field("timelinePlayer", &MonitorPanel::timelinePlayer)
      .Field("panelObject", &MonitorPanel::panelObject)
      .Field("openPanelAnim", &MonitorPanel::openPanelAnim)
      .Field("closePanelAnim", &MonitorPanel::closePanelAnim)
      .Field("closeBtn", &MonitorPanel::closeBtn)
      .Field("screenText", &MonitorPanel::screenText)
      .Field("buttonPressClip", &MonitorPanel::buttonPressClip)
      .Field("image", &MonitorPanel::image)
      .Field("RGBCodePanel", &MonitorPanel::RGBCodePanel)
      .Field("codeImages", &MonitorPanel::codeImages)
      .Field("sliderValueText", &MonitorPanel::sliderValueText)
      .Op("ClosePanel", &MonitorPanel::ClosePanel)
      .Op("SliderDeactivation", &MonitorPanel::SliderDeactivation)
      .Op("ActionButtonClick", &MonitorPanel::ActionButtonClick);
}

namespace {

void ShowObject(engine::Component* part, bool show) {
  if (part) part->gameObject().SetActive(show);
}

// The parts live under the panel's hidden frame, so the search takes the
// inactive ones too.
engine::Button* FindButton(const engine::GameObject& root, const std::string& name) {
  for (engine::Button* b : root.GetComponentsInChildren<engine::Button>(true))
    if (b->gameObject().name() == name) return b;
  return nullptr;
}

}  // namespace

void MonitorPanel::AwakeInit() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
}

void MonitorPanel::Start() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
  // A reference that is already set wins; the search only fills a gap, and it includes inactive
  // children.
  if (!slider) slider = gameObject().GetComponentInChildren<engine::Slider>(true);
  if (slider) {
    // The listeners are added once and stay. They go through callbackFunc and buttonCallback, so a
    // new caller only has to replace those two.
    slider->onValueChanged.AddListener(*this, [this](float v) { SliderValueChange(v); });
    ShowObject(slider.get(), false);
  }
  if (!actionButton) actionButton = FindButton(gameObject(), "AcceptActionBtn");
  if (actionButton) {
    actionButton->onClick.AddListener(*this, [this] { ActionButtonClick(); });
    ShowObject(actionButton.get(), false);
  }
  if (!closeBtn) closeBtn = FindButton(gameObject(), "CancelBtn");
  if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { ClosePanel(); });
  ShowObject(image.get(), false);
  if (RGBCodePanel) RGBCodePanel->SetActive(false);
  if (!panelObject)
    if (engine::Transform* child = transform().Find("Panel")) panelObject = &child->gameObject();
  // A panel that was opened before Start ran must stay visible, hence the test of both flags.
  if (panelObject && !panelIsActive && !inProcess) panelObject->SetActive(false);
}

void MonitorPanel::ResetStaticFields() {
  // The events are static members, so their listeners do not go away with the panel object and
  // have to be cleared here.
  e_MonitorPanelOpened.Clear();
  e_MonitorPanelClosed.Clear();
}

std::int32_t MonitorPanel::RoundedValue(float value) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

bool MonitorPanel::CodeDigitColour(int digit, engine::Color& out) {
  switch (digit) {
    case 0:
      out = {1, 0, 0, 1};
      return true;
    case 1:
      out = {0, 1, 0, 1};
      return true;
    case 2:
      out = {0, 0, 1, 1};
      return true;
    default:
      return false;
  }
}

bool MonitorPanel::Playing() const {
  // Without a player nothing counts as playing, so the waiting routines run through at once and
  // the panel still opens and closes.
  return timelinePlayer && timelinePlayer->isPlaying();
}

void MonitorPanel::Play(const std::shared_ptr<engine::TimelineAsset>& clip) {
  if (!timelinePlayer || !clip) return;
  timelinePlayer->Play(clip);
}

void MonitorPanel::OpenPanel(const std::string& text,
                             std::function<void(std::int32_t)> sliderCallback,
                             std::function<void()> btnCallback, bool enableSlider,
                             bool enableActionButton, bool enableImage,
                             std::shared_ptr<engine::Sprite> sprite, bool enableRGBCode,
                             const std::string& RGBcode, std::int32_t startSliderValue) {
  // A second request is dropped whole, so the callbacks of the caller that opened the panel stay
  // in place until it has closed.
  if (panelIsActive || inProcess) return;
  inProcess = true;
  // The callbacks are replaced before the slider gets its start value, so a change raised by that
  // value goes to the new caller and not to the previous one.
  callbackFunc = std::move(sliderCallback);
  buttonCallback = std::move(btnCallback);
  if (screenText) screenText->text = text;
  if (slider && enableSlider) {
    ShowObject(slider.get(), true);
    // SliderDeactivation may have locked the slider for an earlier caller.
    slider->interactable(true);
    slider->value(static_cast<float>(startSliderValue));
    // Written here directly, so the label is right even if the start value equals the old one and
    // raises no change. The value is read back from the slider rather than taken from the
    // argument.
    if (sliderValueText) sliderValueText->text = std::to_string(RoundedValue(slider->value()));
  }
  if (actionButton && enableActionButton) ShowObject(actionButton.get(), true);
  ShowImage(enableImage, sprite);
  ShowColourCode(enableRGBCode, RGBcode);
  Play(openPanelAnim);
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance()) ai->openedPanel(this);
  StartRoutine(OpenPanelCor());
}

void MonitorPanel::ShowImage(bool enable, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!image) return;
  if (!enable) {
    ShowObject(image.get(), false);
    return;
  }
  image->sprite = sprite;
  // A sprite 200 wide gives a picture 180 wide. Without a sprite the rectangle keeps its size.
  if (auto* rect = image->GetComponent<engine::RectTransform>(); rect && sprite)
    rect->sizeDelta = sprite->size() * kImageScale;
  ShowObject(image.get(), true);
}

void MonitorPanel::ShowColourCode(bool enable, const std::string& code) {
  if (!enable || code.empty() || !RGBCodePanel) return;
  // A code that does not fit the row is not shown at all: a partial row would
  // spell a wrong code.
  if (code.size() != codeImages.size()) return;
  for (std::size_t i = 0; i < code.size(); ++i) {
    engine::Image* square = codeImages[i].get();
    engine::Color colour;
    int digit = code[i] - '0';
    if (!square || !CodeDigitColour(digit, colour)) continue;
    square->color = colour;
    // The shape beside the colour, for a player who cannot tell the colours apart.
    if (engine::Text* shape = square->GetComponentInChildren<engine::Text>(true))
      shape->text = std::string(CodeDigitShape(digit));
  }
  RGBCodePanel->SetActive(true);
}

engine::Routine MonitorPanel::OpenPanelCor() {
  e_MonitorPanelOpened.Raise(this);
  while (Playing()) co_await engine::Wait::NextFrame();
  // Until the clip has ended inProcess stays true, so ClosePanel is ignored during the opening.
  inProcess = false;
  panelIsActive = true;
}

void MonitorPanel::ClosePanel() {
  if (inProcess) return;
  inProcess = true;
  Play(closePanelAnim);
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance())
    if (ai->openedPanel() == this) ai->openedPanel(nullptr);
  StartRoutine(ClosePanelCor());
}

engine::Routine MonitorPanel::ClosePanelCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  // This has to come before HideParts: the active slider is the sign that the caller asked for
  // one, and hiding it would drop the last report.
  if (slider && slider->gameObject().activeSelf() && callbackFunc)
    callbackFunc(RoundedValue(slider->value()));
  HideParts();
  // Both flags are reset before the event is raised, so a listener may open the panel again
  // straight away.
  inProcess = false;
  panelIsActive = false;
  e_MonitorPanelClosed.Raise();
}

// OpenPanel only ever switches the slider, the button and the colour row on. Without this step a
// part shown for one caller would still be there for the next.
void MonitorPanel::HideParts() {
  ShowObject(slider.get(), false);
  ShowObject(actionButton.get(), false);
  ShowObject(image.get(), false);
  if (RGBCodePanel) RGBCodePanel->SetActive(false);
}

// Locks the slider against input but leaves it visible, so its value is still reported on closing.
// The lock lasts until the panel is next opened with a slider.
void MonitorPanel::SliderDeactivation() {
  if (slider) slider->interactable(false);
}

void MonitorPanel::SliderValueChange(float value) {
  if (sliderValueText) sliderValueText->text = std::to_string(RoundedValue(value));
  if (callbackFunc) callbackFunc(RoundedValue(value));
}

void MonitorPanel::ActionButtonClick() {
  if (buttonPressClip) {
    if (AudioController* audio = AudioController::Instance()) {
      FPSAnimatorController* body = FPSAnimatorController::Instance();
      // The sound is placed at the player if the body is known, otherwise at the panel.
      engine::Vector3 at = body && body->playerTransform ? body->playerTransform->position()
                                                         : transform().position();
      audio->PlaySoundAtPosition(at, buttonPressClip, MixerGroup::UI, 1.0f);
    }
  }
  // Runs whether or not a click sound could be played.
  if (buttonCallback) buttonCallback();
}

}  // namespace game
