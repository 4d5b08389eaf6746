// The HUD's screen effects: the controls faded out and in through the mask,
// the vignette's black screen and eyelids, and the photo flash. Each effect
// only sets its animator's parameters in the order below and waits on its
// states; the looks themselves are the animators' data (OverlayStateFader).
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/find_element.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/player_hooks.h"
#include "game/story/massage_box.h"

namespace game {
namespace {

constexpr float kUISequenceSeconds = 1.5f;

// The caught sequence and the eye cuts of the body reach the HUD through the
// player's hooks.
const bool kEffectHooks = [] {
  PlayerHooks& hooks = PlayerHooks::Get();
  hooks.disableUIAnim = [] {
    if (CanvasUIController* hud = CanvasUIController::Instance()) hud->DisableUIAnim();
  };
  hooks.enableUIAnim = [] {
    if (CanvasUIController* hud = CanvasUIController::Instance()) hud->EnableUIAnim();
  };
  hooks.closeEyes = [] {
    if (CanvasUIController* hud = CanvasUIController::Instance()) hud->CloseEyes();
  };
  hooks.openEyes = [] {
    if (CanvasUIController* hud = CanvasUIController::Instance()) hud->OpenEyes();
  };
  return true;
}();

void MissingEffect(std::string_view what) {
  engine::Debug::Log("CanvasUIController: no \"" + std::string(what) + "\" in the HUD");
}

void SetBool(engine::Animator* a, const char* name, bool value) {
  if (a) a->SetBool(name, value);
}

}  // namespace

void CanvasUIController::FindEffects() {
  if (mask) maskAnimator = mask->GetComponent<engine::Animator>();
  if (mask && !maskAnimator) MissingEffect("Mask animator");
  if (maskAnimator) maskAnimator->enabled(false);  // idle until a sequence runs
  engine::Transform* flash = transform().Find("PhotoBlink");
  if (flash) photoBlink = flash->gameObject().GetComponent<engine::Animator>();
  if (!photoBlink) MissingEffect("PhotoBlink");
  engine::Transform* vig = transform().Find("Vignette");
  if (vig) {
    vignette = vig->gameObject().GetComponent<engine::Animator>();
    vignetteImage = vig->gameObject().GetComponent<engine::Image>();
  }
  if (!vignette || !vignetteImage) MissingEffect("Vignette");
  massageBox = MassageBox::Instance();
  if (massageBox) {
    massageBox->StartInit();
  } else {
    MissingEffect("MassageBox");
  }
}

bool CanvasUIController::MaskStateIs(const char* state) {
  return maskAnimator && maskAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

bool CanvasUIController::VignetteBool(const char* parameter) {
  return vignette && vignette->GetBool(parameter);
}

// Asked for from outside, a fast hide or show is the last word: a hide or show sequence
// still under way would otherwise end by putting the controls back over, say, the ending's
// black screen. The sequences themselves set the mask through SetControlsAlpha.
void CanvasUIController::DisableUIFast() {
  StopMaskSequence();
  SetControlsAlpha(0);
}

void CanvasUIController::EnableUIFast() {
  StopMaskSequence();
  SetControlsAlpha(1);
}

void CanvasUIController::SetControlsAlpha(float alpha) {
  if (!mask) return;
  if (defaultMaskSprite) mask->sprite = defaultMaskSprite;
  mask->color.a = alpha;
}

void CanvasUIController::StopMaskSequence() {
  if (!maskCor_) return;
  StopRoutine(maskCor_);
  maskCor_ = {};
  SetBool(maskAnimator.get(), "noise", false);
  if (maskAnimator) maskAnimator->enabled(false);
}

// A later sequence replaces a running one, so a show asked for during a hide
// leaves the controls shown (two at once would end in whichever finished last).
void CanvasUIController::DisableUIAnim() {
  StopRoutine(maskCor_);
  if (maskAnimator) maskAnimator->enabled(true);
  maskCor_ = StartRoutine(DisableUIAnimCor(kUISequenceSeconds));
}

void CanvasUIController::EnableUIAnim() {
  StopRoutine(maskCor_);
  if (maskAnimator) maskAnimator->enabled(true);
  maskCor_ = StartRoutine(EnableUIAnimCor(kUISequenceSeconds));
}

engine::Routine CanvasUIController::DisableUIAnimCor(float duration) {
  SetBool(maskAnimator.get(), "noise", true);
  co_await engine::Wait::Seconds(duration);
  SetBool(maskAnimator.get(), "noise", false);
  SetControlsAlpha(0);
  if (maskAnimator) maskAnimator->enabled(false);
  maskCor_ = {};
}

// Without a mask animator there are no states to wait on: the controls come
// back after the same time.
engine::Routine CanvasUIController::EnableUIAnimCor(float duration) {
  SetControlsAlpha(0);
  SetBool(maskAnimator.get(), "noise", true);
  while (maskAnimator && !MaskStateIs("UI_Noise")) co_await engine::Wait::NextFrame();
  SetControlsAlpha(1);
  co_await engine::Wait::Seconds(duration);
  SetBool(maskAnimator.get(), "noise", false);
  while (maskAnimator && !MaskStateIs("Default")) co_await engine::Wait::NextFrame();
  SetControlsAlpha(1);
  if (maskAnimator) maskAnimator->enabled(false);
  maskCor_ = {};
}

void CanvasUIController::IntroVignette() {
  if (vignetteImage) vignetteImage->color = engine::Color::black();
  StartRoutine(BoolPulseCor("unhide"));
}

void CanvasUIController::BlackScreen() {
  if (vignetteImage) vignetteImage->color = engine::Color::black();
  StartRoutine(BoolPulseCor("hide"));
}

engine::Routine CanvasUIController::BoolPulseCor(const char* parameter) {
  SetBool(vignette.get(), parameter, true);
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::NextFrame();
  SetBool(vignette.get(), "hide", false);
  SetBool(vignette.get(), "unhide", false);
}

void CanvasUIController::OpenEyes() {
  StartRoutine(OpenEyesCor());
}

void CanvasUIController::CloseEyes() {
  StartRoutine(CloseEyesCor());
}

// The vignette's own states clear "open" and "close" once their animation has
// played; these wait for the other one's to end first.
engine::Routine CanvasUIController::OpenEyesCor() {
  while (VignetteBool("close")) co_await engine::Wait::NextFrame();
  SetBool(vignette.get(), "open", true);
}

engine::Routine CanvasUIController::CloseEyesCor() {
  while (VignetteBool("open")) co_await engine::Wait::NextFrame();
  SetBool(vignette.get(), "close", true);
}

void CanvasUIController::OpenEyesSlow(bool withUIEnable) {
  StartRoutine(OpenEyesSlowCor(withUIEnable));
}

engine::Routine CanvasUIController::OpenEyesSlowCor(bool withUIEnable) {
  if (withUIEnable) DisableUIFast();
  SetBool(vignette.get(), "openSlow", true);
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::NextFrame();
  SetBool(vignette.get(), "openSlow", false);
  if (!withUIEnable) co_return;
  while (vignette && vignette->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Open_Slow"))
    co_await engine::Wait::NextFrame();
  EnableUIAnim();
}

void CanvasUIController::MakePhoto() {
  if (!photoBlink || photoBlink->GetBool("blink")) return;
  StartRoutine(PhotoCor());
}

// One frame later the flag goes down again. Asked for after the frame's
// animation step (from LateUpdate, or between frames), that one frame would end
// before the flash's state machine ever saw the flag, so the flag waits one
// more frame then.
engine::Routine CanvasUIController::PhotoCor() {
  auto state = [this] {
    return photoBlink ? photoBlink->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
  };
  const std::uint64_t before = state();
  SetBool(photoBlink.get(), "blink", true);
  co_await engine::Wait::NextFrame();
  if (state() == before) co_await engine::Wait::NextFrame();
  SetBool(photoBlink.get(), "blink", false);
}

}  // namespace game
