/*
 * Runs the colour lock screen from opening to the unlock callback. OpenPanel stores the expected
 * code and the callback, slot clicks write digits into code through PaintSlot, and EnterCode
 * compares the two. The opening and closing animations are awaited in WaitForTimeline, and
 * inProcess blocks further open and close requests until they end. A correct entry calls the
 * callback but leaves the panel open; closing is a separate step.
 */
#include "game/interactives/rgb_code_panel_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/ai/ai_data_about_player.h"
#include "game/audio/audio_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(RGBCodePanelController, "RGBCodePanelController") {
  t.Field("timelinePlayer", &RGBCodePanelController::timelinePlayer)
      .Field("openPanelAnim", &RGBCodePanelController::openPanelAnim)
      .Field("closePanelAnim", &RGBCodePanelController::closePanelAnim)
      .Field("closeBtn", &RGBCodePanelController::closeBtn)
      .Field("codeScreenText", &RGBCodePanelController::codeScreenText)
      .Field("buttonPressClip", &RGBCodePanelController::buttonPressClip)
      .Field("errorClip", &RGBCodePanelController::errorClip)
      .Field("defaultColor", &RGBCodePanelController::defaultColor)
      .Field("colors", &RGBCodePanelController::colors)
      .Field("codeSlots", &RGBCodePanelController::codeSlots)
      .Op("ClosePanel", &RGBCodePanelController::ClosePanel)
      .Op("SlotClickReaction", &RGBCodePanelController::SlotClickReaction)
      .Op("EnterCode", &RGBCodePanelController::EnterCode)
      .Op("ClearCode", &RGBCodePanelController::ClearCode)
      .Op("ClearError", &RGBCodePanelController::ClearError)
      .Op("ClearOpen", &RGBCodePanelController::ClearOpen);
}

namespace {
constexpr const char* kOpen = "OPEN!";
constexpr const char* kError = "ERROR!";
constexpr double kMessageSeconds = 1.5;
}  // namespace

void RGBCodePanelController::AwakeInit() {
  // One entry per slot, where -1 means that no colour has been chosen yet.
  code.assign(codeSlots.size(), -1);
}

void RGBCodePanelController::Start() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
  if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { ClosePanel(); });
}

void RGBCodePanelController::PlayUiSound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  AudioController* audio = AudioController::Instance();
  if (!audio) return;
  engine::Vector3 at;
  if (engine::Transform* player = AIDataAboutPlayer::playerTransform.get()) at = player->position();
  audio->PlaySoundAtPosition(at, clip, MixerGroup::UI, 1.0f);
}

void RGBCodePanelController::OpenPanel(const std::string& input_checkedValue,
                                       std::function<void()> callback) {
  // A second request is dropped while the panel is open or moving, so the code and callback of the
  // first lock are not replaced under the player's hands.
  if (panelIsActive || inProcess) return;
  checkedValue = input_checkedValue;
  callbackToOpenLock = std::move(callback);
  inProcess = true;
  if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance()) data->openedPanel(this);
  StartRoutine(WaitForTimeline(true));
}

void RGBCodePanelController::ClosePanel() {
  if (inProcess) return;
  inProcess = true;
  // Clears the registration only if it is still this panel's, so that of another panel survives.
  if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance())
    if (data->openedPanel() == this) data->openedPanel(nullptr);
  StartRoutine(WaitForTimeline(false));
}

engine::Routine RGBCodePanelController::WaitForTimeline(bool opening) {
  if (timelinePlayer) {
    timelinePlayer->Play(opening ? openPanelAnim : closePanelAnim);
    // The wait holds its own reference and also ends if the timeline player disappears; otherwise
    // inProcess would stay set and block the panel for good.
    engine::Ref<engine::TimelinePlayer> player = timelinePlayer;
    co_await engine::Wait::Until([player] { return !player || !player->isPlaying(); });
  }
  inProcess = false;
  panelIsActive = opening;
  if (!opening) checkedValue.clear();
}

std::int32_t RGBCodePanelController::FindSlotIndex(const engine::Image* img) const {
  for (std::size_t i = 0; i < codeSlots.size(); ++i)
    if (img && codeSlots[i].get() == img) return static_cast<std::int32_t>(i);
  return -1;
}

bool RGBCodePanelController::ColorComparsion(engine::Color color, ColorCodeSlot& result) const {
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const engine::Color& c = colors[i];
    // Exact float comparison works because PaintSlot copies these very values into the image.
    // Alpha is ignored, so a faded slot still matches.
    if (c.r == color.r && c.g == color.g && c.b == color.b) {
      result = {static_cast<std::int32_t>(i), c};
      return true;
    }
  }
  result = {0, defaultColor};
  return false;
}

void RGBCodePanelController::PaintSlot(std::size_t index, std::int32_t digit) {
  if (index >= codeSlots.size()) return;
  if (code.size() < codeSlots.size()) code.resize(codeSlots.size(), -1);
  // The digit is recorded before the image is checked, so code stays complete even for a slot
  // whose image is gone.
  code[index] = digit;
  engine::Image* img = codeSlots[index].get();
  if (!img) return;
  bool known = digit >= 0 && static_cast<std::size_t>(digit) < colors.size();
  img->color = known ? colors[static_cast<std::size_t>(digit)] : defaultColor;
  if (engine::Text* shape = img->GetComponentInChildren<engine::Text>())
    shape->text = std::string(known ? CodeDigitShape(digit) : "");
}

void RGBCodePanelController::SlotClickReaction(engine::Image* img) {
  PlayUiSound(buttonPressClip);
  std::int32_t slot = FindSlotIndex(img);
  if (slot < 0 || colors.empty()) return;
  ColorCodeSlot current;
  // The current digit is read back from the slot's colour, not from code. With three colours,
  // clicks on an empty slot give 0, 1, 2 and then 0 again.
  if (ColorComparsion(img->color, current)) {
    std::int32_t last = static_cast<std::int32_t>(colors.size()) - 1;
    PaintSlot(static_cast<std::size_t>(slot), current.value < last ? current.value + 1 : 0);
  } else {
    PaintSlot(static_cast<std::size_t>(slot), 0);
  }
}

void RGBCodePanelController::EnterCode() {
  PlayUiSound(buttonPressClip);
  std::vector<std::int32_t> expected;
  expected.reserve(checkedValue.size());
  // Turns characters into digit values: "021" becomes 0, 2, 1. An untouched slot holds -1 and so
  // cannot match a digit from 0 to 2.
  for (char ch : checkedValue) expected.push_back(ch - '0');
  if (code.size() == expected.size()) {
    // No slots and no code: there is nothing to compare, so neither message appears and the
    // callback is not run.
    if (expected.empty()) return;
    if (code == expected) {
      ClearCode();
      if (codeScreenText) codeScreenText->text = kOpen;
      if (callbackToOpenLock) callbackToOpenLock();
      StartRoutine(ClearLater(true));
      return;
    }
  }
  // Reached by wrong digits and by a length that differs from the number of slots. The row is
  // wiped, so the player starts again from empty slots.
  ClearCode();
  if (codeScreenText) codeScreenText->text = kError;
  PlayUiSound(errorClip);
  StartRoutine(ClearLater(false));
}

engine::Routine RGBCodePanelController::ClearLater(bool open) {
  // Real seconds: the message must go even while the game stands paused
  // behind the panel.
  co_await engine::Wait::RealSeconds(kMessageSeconds);
  if (open)
    ClearOpen();
  else
    ClearError();
}

void RGBCodePanelController::ClearCode() {
  for (std::size_t i = 0; i < codeSlots.size(); ++i) PaintSlot(i, -1);
  // PaintSlot covers just the existing slots; this also resets entries left over if code is longer
  // than codeSlots.
  for (std::int32_t& c : code) c = -1;
}

void RGBCodePanelController::ClearError() {
  // The text is compared first because a timer may outlive its message: if an error is followed by
  // a success one second later, the error's timer fires after another half second and must leave
  // "OPEN!" standing.
  if (codeScreenText && codeScreenText->text == kError) codeScreenText->text.clear();
}

void RGBCodePanelController::ClearOpen() {
  if (codeScreenText && codeScreenText->text == kOpen) codeScreenText->text.clear();
}

}  // namespace game
