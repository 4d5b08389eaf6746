#include "game/story/hint_slot.h"

#include "engine/core/application.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "game/ai/ai_data_about_player.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/color_code_slot.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HintSlot, "HintSlot") {
  t.Field("questName", &HintSlot::questName)
      .Field("hintText", &HintSlot::hintText)
      .Field("images", &HintSlot::images)
      .Field("listParent", &HintSlot::listParent)
      .Field("ghostModeHint", &HintSlot::ghostModeHint)
      .Op("ButtonClickReaction", &HintSlot::ButtonClickReaction);
}

namespace {

// A player who cannot tell the colours apart reads the digit from the shape in
// the square's label, the same shape the colour panel shows for it.
void ShowDigitShape(engine::Image* square, std::int32_t digit) {
  if (!square) return;
  if (engine::Text* shape = square->GetComponentInChildren<engine::Text>(true))
    shape->text = std::string(CodeDigitShape(digit));
}

}  // namespace

void HintSlot::BindButton() {
  // A copy of the template carries the template's listener list empty (run-time
  // listeners are not copied), so each entry binds its own once.
  if (hintButton && clickListener_) hintButton->onClick.RemoveListener(clickListener_);
  hintButton = GetComponentInChildren<engine::Button>(true);
  clickListener_ = {};
  if (hintButton)
    clickListener_ = hintButton->onClick.AddListener(*this, [this] { ButtonClickReaction(); });
}

void HintSlot::Init(bool isGraphicCode, const std::string& code) {
  gameObject().SetActive(true);
  parentTransform = transform().parent();
  _text = engine::FindChildComponent<engine::Text>(transform(), "HintText");
  BindButton();
  if (_text) _text->text = hintText;
  if (listParent) listParent->SetActive(false);

  for (const auto& image : images) ShowDigitShape(image.get(), -1);
  if (!isGraphicCode || images.empty() || code.empty()) return;
  // A count that does not match would paint a wrong code: better none at all.
  if (images.size() != code.size()) return;
  for (std::size_t i = 0; i < images.size(); ++i) {
    engine::Color colour;
    std::int32_t digit = CodeDigitValue(code[i]);
    if (!images[i] || !CodeDigitColor(digit, colour)) continue;
    images[i]->color = colour;
    ShowDigitShape(images[i].get(), digit);
  }
  if (listParent) listParent->SetActive(true);
}

void HintSlot::Translate() {
  if (_text) _text->text = hintText;
  if (auto* caption = GetComponentInChildren<LocalizationForTextEditor>(true))
    caption->ChangeLanguage();
}

void HintSlot::Start() {
  if (ghostModeHint) BindButton();
  // A new entry wakes when the panel first shows it; its caption comes in with it.
  Translate();
}

void HintSlot::ButtonClickReaction() {
  const auto& showRewarded = StoryHooks::Get().showRewarded;
  // Without the advertising service no advert can be shown, and an advert that cannot be
  // shown gives no reward.
  if (showRewarded) {
    if (ghostModeHint) {
      showRewarded(
          [] {
            if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance()) ai->GhostModeEnabler();
          },
          {}, "");
    } else {
      showRewarded(
          {},
          [](const std::string& name) {
            if (Storyline* story = Storyline::Instance()) story->EnableQuestHint(name);
          },
          questName);
    }
  }
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    CanvasUIController* hud = CanvasUIController::Instance();
    PopUpMassages* table = PopUpMassages::Instance();
    PopUp* hint = table ? table->GetHintByName("NoInternet") : nullptr;
    if (hud && hint) hud->ShowMassage(Massage(nullptr, hint));
  }
}

}  // namespace game
