/*
 * Gives HUD buttons a small text naming the key that presses them, and shows these texts only
 * while the keyboard is the device in use. Build pairs each button with the first action that
 * lists it and stores the new text beside the button's image. Follow, run from the HUD's Update,
 * switches visibility when the device calls for it and then copies each image's alpha to its text.
 * Until Build has run there is nothing for Follow to show.
 */
#include "game/hud/hud_key_labels.h"

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/key.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

// The bindings may name a button by its path ("Mask/JumpBtn"); its own name
// is the last part.
std::string_view LastPart(std::string_view path) {
  // With "Mask/JumpBtn" the slash is at 4, so the part from 5 on, "JumpBtn", is returned; a name
  // without a slash comes back whole.
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The first action listing the button wins. The result points into `bindings`, so it must not
// outlive them; null means no action presses the button.
const engine::ActionBinding* ActionFor(const engine::InputBindings& bindings,
                                       std::string_view buttonName) {
  for (const engine::ActionBinding& action : bindings.actions)
    for (const std::string& b : action.buttons)
      if (LastPart(b) == buttonName) return &action;
  return nullptr;
}

engine::Text* MakeLabel(engine::Button& button, std::string_view keyName) {
  engine::GameObject* go = engine::GameObject::Create("KeyLabel", &button.transform());
  engine::RectTransform& rt = engine::RectTransformOf(*go);
  // Anchors and pivot share the corner (1, 1), so the text stays on the button's corner whatever
  // the button's size.
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {1, 1};
  rt.anchoredPosition = {6, 6};
  rt.sizeDelta = {120, 40};
  engine::Text* text = go->AddComponent<engine::Text>();
  text->text = std::string(keyName);
  text->fontSize = 28;
  text->fontStyle = engine::FontStyle::Bold;
  text->alignment = engine::TextAnchor::UpperRight;
  text->color = {1, 0.93f, 0.7f, 1};
  // Matches `shown_` being false after Build; Follow calls Show only when that flag has to change.
  go->SetActive(false);
  return text;
}

}  // namespace

void HudKeyLabels::Build(const std::vector<engine::Button*>& buttons,
                         const engine::InputBindings& bindings) {
  for (engine::Button* button : buttons) {
    if (!button) continue;
    const engine::ActionBinding* action = ActionFor(bindings, button->gameObject().name());
    if (!action || action->keys.empty()) continue;
    labels_.push_back({MakeLabel(*button, engine::KeyName(action->keys.front())),
                       button->GetComponent<engine::Image>()});
  }
  shown_ = false;
}

void HudKeyLabels::Follow(engine::InputDevice lastDevice) {
  switch (lastDevice) {
    case engine::InputDevice::Keyboard:
      if (!shown_) Show(true);
      break;
    case engine::InputDevice::Touch:
    case engine::InputDevice::Gamepad:
      if (shown_) Show(false);
      break;
    default:
      break;
  }
  if (!shown_) return;
  // Only alpha is copied, every frame while shown: a button dimmed to 0.1 gives a label at 0.1 in
  // its own colour.
  for (const Label& label : labels_)
    if (label.text && label.buttonImage) label.text->color.a = label.buttonImage->color.a;
}

void HudKeyLabels::Show(bool shown) {
  shown_ = shown;
  for (const Label& label : labels_)
    if (label.text) label.text->gameObject().SetActive(shown);
}

}  // namespace game
