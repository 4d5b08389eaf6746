#include "game/story/massage_box.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MassageBox, "MassageBox") {
  t.Op("PauseMassage", &MassageBox::PauseMassage).Op("UnPauseMassage", &MassageBox::UnPauseMassage);
}

namespace {

void Missing(const char* name) {
  engine::Debug::Log(std::string("MassageBox: no \"") + name + "\" in the message box");
}

void SetAlpha(engine::Graphic* g, float alpha) {
  if (g) g->color.a = alpha;
}

void ShowElement(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

void MassageBox::StartInit() {
  image = engine::FindChildComponent<engine::Image>(transform(), "Image");
  text = engine::FindChildComponent<engine::Text>(transform(), "Text");
  animator = GetComponent<engine::Animator>();
  if (!image) Missing("Image");
  if (!text) Missing("Text");
  if (!animator) Missing("Animator");
  if (text) {
    engine::RectTransform& rt = engine::RectTransformOf(text->gameObject());
    textPosition_ = rt.anchoredPosition;
    textSize_ = rt.sizeDelta;
  }
  if (image) {
    engine::RectTransform& rt = engine::RectTransformOf(image->gameObject());
    pictureShift_ = rt.anchoredPosition.x + rt.sizeDelta.x;
  }
  gameObject().SetActive(false);
}

bool MassageBox::Busy() const {
  return gameObject().activeSelf();
}

void MassageBox::ShowMassage(std::shared_ptr<engine::Sprite> sprite, const std::string& massage,
                             float time) {
  // The HUD list opens the box first; a direct call opens it here, since
  // nothing runs on a closed box.
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (image) {
    image->sprite = std::move(sprite);
    ShowElement(image.get(), image->sprite != nullptr);
  }
  if (text) text->text = massage;
  LayOutText(image && image->sprite);
  // A time that is not a number, or negative, would hold the box forever or
  // not at all; both mean "no time of its own".
  if (!(time >= 0)) time = 0;
  StopRoutine(showCor_);
  showCor_ = StartRoutine(ShowCor(time));
}

void MassageBox::PauseMassage() {
  pauseMassage = true;
  ShowElement(image.get(), false);
  ShowElement(text.get(), false);
}

void MassageBox::UnPauseMassage() {
  pauseMassage = false;
  if (image) ShowElement(image.get(), image->sprite != nullptr);
  ShowElement(text.get(), true);
}

// A message without a picture gets the picture's place for its text.
void MassageBox::LayOutText(bool withPicture) {
  if (!text) return;
  engine::RectTransform& rt = engine::RectTransformOf(text->gameObject());
  float shift = withPicture ? 0 : pictureShift_;
  rt.anchoredPosition = {textPosition_.x - shift / 2, textPosition_.y};
  rt.sizeDelta = {textSize_.x + shift, textSize_.y};
}

bool MassageBox::StateIs(const char* name) {
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(name);
}

void MassageBox::SetContentAlpha(float alpha) {
  SetAlpha(image.get(), alpha);
  SetAlpha(text.get(), alpha);
}

void MassageBox::SetBoolPulse(const char* name, bool value) {
  if (animator) animator->SetBool(name, value);
}

// Without an animator the box simply opens and closes at once; the timing of
// the message itself is the same.
engine::Routine MassageBox::ShowCor(float time) {
  while (pauseMassage) co_await engine::Wait::NextFrame();
  SetBoolPulse("Show", true);
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::NextFrame();
  SetBoolPulse("Show", false);
  while (StateIs("Default") || StateIs("MassageShow")) co_await engine::Wait::NextFrame();
  while (pauseMassage) co_await engine::Wait::NextFrame();
  SetContentAlpha(1);
  float shown = 0;
  while (shown < time && !skipThisBlock) {
    co_await engine::Wait::NextFrame();
    if (!pauseMassage) shown += engine::Time::deltaTime();
  }
  skipThisBlock = false;
  while (pauseMassage) co_await engine::Wait::NextFrame();
  SetBoolPulse("Hide", true);
  co_await engine::Wait::NextFrame();
  SetBoolPulse("Hide", false);
  while (animator && !StateIs("Default")) co_await engine::Wait::NextFrame();
  SetContentAlpha(0);
  gameObject().SetActive(false);
}

}  // namespace game
