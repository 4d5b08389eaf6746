/*
 * Joins the HUD's buttons and indicators to the game through events. Raycaster, inventory and gun
 * events come in and decide which buttons are shown and usable; clicks and presses go out as
 * static events that other code subscribes to. Grab, Use, Shoot and Reload share one place,
 * tracked by activeGrabListBtn and changed mainly through ChangeUseGrabButton. AwakeInit finds the
 * control blocker, and Start must find the controls before it binds them and sets their first
 * state. Elements that are not found are logged and stay null, so the methods test their
 * references before use.
 */
#include "game/hud/canvas_ui_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "game/framework/global_settings.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/player_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CanvasUIController, "CanvasUIController") {
  t.Field("normalColor", &CanvasUIController::normalColor)
      .Field("detectedColor", &CanvasUIController::detectedColor)
      .Field("progressCircleGradient", &CanvasUIController::progressCircleGradient)
      .Field("progressCircleSpeed", &CanvasUIController::progressCircleSpeed)
      .Op("InteractButtonPressed", &CanvasUIController::InteractButtonPressed)
      .Op("InteractButtonReleased", &CanvasUIController::InteractButtonReleased)
      .Op("ThrowButtonPress", &CanvasUIController::ThrowButtonPress)
      .Op("ThrowButtonRelease", &CanvasUIController::ThrowButtonRelease)
      .Op("SwitchToNormalColor", &CanvasUIController::SwitchToNormalColor)
      .Op("SwitchToDetectedColor", &CanvasUIController::SwitchToDetectedColor)
      .Field("defaultMaskSprite", &CanvasUIController::defaultMaskSprite)
      .Op("DisableUIFast", &CanvasUIController::DisableUIFast)
      .Op("EnableUIFast", &CanvasUIController::EnableUIFast)
      .Op("DisableUIAnim", &CanvasUIController::DisableUIAnim)
      .Op("EnableUIAnim", &CanvasUIController::EnableUIAnim)
      .Op("IntroVignette", &CanvasUIController::IntroVignette)
      .Op("BlackScreen", &CanvasUIController::BlackScreen)
      .Op("OpenEyes", &CanvasUIController::OpenEyes)
      .Op("CloseEyes", &CanvasUIController::CloseEyes)
      .Op("OpenEyesSlow", &CanvasUIController::OpenEyesSlow)
      .Op("MakePhoto", &CanvasUIController::MakePhoto)
      .Op("ShowHintMassage", &CanvasUIController::ShowHintMassage);
}

namespace {

// A button that cannot be used is faded to this alpha rather than hidden, so the player still sees
// where it is.
constexpr float kUnusableAlpha = 0.1f;

// The body shows the blocker exactly while player control is off.
const bool kBlockerHook = [] {
  // Set once during static initialization, before any HUD exists. The instance is therefore looked
  // up at each call, which serves the HUD of whichever scene is loaded and does nothing when there
  // is none.
  PlayerHooks::Get().showControlBlocker = [](bool block) {
    if (CanvasUIController* hud = CanvasUIController::Instance()) hud->BlockUnblockControl(block);
  };
  return true;
}();

// The button must not be null. Only the alpha is written, so the image keeps its tint.
void SetAlpha(engine::Button* btn, float alpha) {
  if (engine::Image* image = btn->GetComponent<engine::Image>()) image->color.a = alpha;
}

void Show(engine::Button* btn, bool shown) {
  if (btn) btn->gameObject().SetActive(shown);
}

// Searches by object name with no parent given, unlike the lookups under Mask. Null means either
// no such object or an object without an Image.
engine::Image* ImageNamed(std::string_view name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go ? go->GetComponent<engine::Image>() : nullptr;
}

void Missing(std::string_view name) {
  engine::Debug::Log("CanvasUIController: no \"" + std::string(name) + "\" in the HUD");
}

}  // namespace

// Interactable state and alpha change together here and in DisableButtonInteractable, so the look
// matches what a press will do. Visibility is separate: this does not activate a hidden button.
void CanvasUIController::EnableButtonInteractable(engine::Button* btn) {
  if (!btn) return;
  btn->interactable(true);
  SetAlpha(btn, 1);
}

void CanvasUIController::DisableButtonInteractable(engine::Button* btn) {
  if (!btn) return;
  btn->interactable(false);
  SetAlpha(btn, kUnusableAlpha);
}

// A button under an inactive parent counts as unusable even if its own flags are on.
bool CanvasUIController::IsUsable(const engine::Button* btn) {
  return btn && btn->interactable() && btn->gameObject().activeInHierarchy();
}

// The blocker is found already at Awake, because the showControlBlocker hook can reach this object
// as soon as the instance is set, which may be before Start.
void CanvasUIController::AwakeInit() {
  engine::Transform* block = transform().Find("BlockControlImage");
  if (block) blockControlImage = block->gameObject().GetComponent<engine::Image>();
  if (!blockControlImage) Missing("BlockControlImage");
}

// Static events outlive the scene's objects, so each one raised by this class has to be in this
// list; one left out would keep its old subscribers into the next scene.
void CanvasUIController::ResetStaticFields() {
  for (engine::Event<>* e :
       {&e_InteractButtonClick, &e_InteractButtonPress, &e_InteractButtonRelease,
        &e_SitDownButtonClick, &e_StandUpButtonClick, &e_JumpButtonClick, &e_GrabButtonClick,
        &e_UseButtonClick, &e_ShootButtonClick, &e_ReloadButtonClick, &e_ThrowButtonPress,
        &e_ThrowButtonRelease, &e_ButtonInStackChanged})
    e->Clear();
  hintImageTemplate.reset();
}

// The order matters: the later steps use the references that FindControls fills in, and
// ChangeUseGrabButton searches GrabBtnList, so the list has to be set before the call.
void CanvasUIController::Start() {
  FindControls();
  FindEffects();
  SetUpLook();
  BindButtons();
  crouchPairCor_ = StartRoutine(CrouchPairCor(false));
  GrabBtnList = {grabButton, useButton, shootButton, reloadButton};
  // Puts Grab in the shared place and hides Use, Shoot and Reload. The next call then fades Grab
  // along with Interact and Throw, so the HUD starts with nothing usable until an event enables a
  // button.
  ChangeUseGrabButton(grabButton.get());
  DisableActiveInteractButtons();
}

void CanvasUIController::FindControls() {
  engine::Transform* maskT = engine::FindChildByName(transform(), "Mask");
  if (maskT) {
    maskRoot_ = &maskT->gameObject();
    mask = maskT->gameObject().GetComponent<engine::Image>();
  } else {
    Missing("Mask");
  }
  if (engine::Transform* hints = maskT ? engine::FindChildByName(*maskT, "HintPoints") : nullptr) {
    // The first child of HintPoints serves as the template for hint images; it is hidden so that
    // it does not show up as a hint itself.
    if (hints->childCount() > 0)
      hintImageTemplate = hints->GetChild(0)->gameObject().GetComponent<engine::Image>();
    if (hintImageTemplate) hintImageTemplate->gameObject().SetActive(false);
  } else {
    Missing("HintPoints");
  }
  if (maskT) centerPoint = engine::FindChildComponent<engine::Image>(*maskT, "CenterPoint");
  if (!centerPoint) Missing("CenterPoint");
  if (centerPoint)
    centerProgressCircle =
        engine::FindChildComponent<engine::Image>(centerPoint->transform(), "ProgressCircle");
  // A fill by its nature; scene data cannot name an image's type (the key
  // belongs to the component's own type), so it is set here.
  if (centerProgressCircle) {
    centerProgressCircle->type = engine::ImageType::Filled;
    centerProgressCircle->fillAmount(0);
  } else {
    Missing("ProgressCircle");
  }
  staminaMeter = ImageNamed("StaminaMeter");
  noiseMeter = ImageNamed("NoiseMeter");
  if (!staminaMeter) Missing("StaminaMeter");
  if (!noiseMeter) Missing("NoiseMeter");
  interactButton = FindButton("InteractBtn");
  jumpButton = FindButton("JumpBtn");
  crouchButton = FindButton("CrouchBtn");
  standUpButton = FindButton("StandUpBtn");
  reloadButton = FindButton("ReloadBtn");
  shootButton = FindButton("ShootBtn");
  useButton = FindButton("UseBtn");
  grabButton = FindButton("GrabBtn");
  throwButton = FindButton("ThrowBtn");
}

// Searches only under Mask. Without a Mask each button is logged as missing and comes back null,
// and BindButtons then skips it.
engine::Button* CanvasUIController::FindButton(std::string_view name) {
  engine::Button* btn =
      maskRoot_ ? engine::FindChildComponent<engine::Button>(maskRoot_->transform(), name)
                : nullptr;
  if (!btn) Missing(name);
  return btn;
}

// Clicks are bound here; the pointer-down and pointer-up handlers of Interact
// and Throw too, so a prefab cannot forget them.
void CanvasUIController::BindButtons() {
  auto bind = [this](const ButtonRef& btn, std::function<void()> fn) {
    if (btn) btn->onClick.AddListener(*this, std::move(fn));
  };
  bind(interactButton, [this] { InteractButtonClick(); });
  bind(crouchButton, [this] { SitDownClick(); });
  bind(standUpButton, [this] { StandUpClick(); });
  // These five only pass the click on. They capture nothing because the events are static, while
  // the crouch pair above goes through methods that also start a routine.
  bind(grabButton, [] { e_GrabButtonClick.Raise(); });
  bind(jumpButton, [] { e_JumpButtonClick.Raise(); });
  bind(useButton, [] { e_UseButtonClick.Raise(); });
  bind(shootButton, [] { e_ShootButtonClick.Raise(); });
  bind(reloadButton, [] { e_ReloadButtonClick.Raise(); });
  if (interactButton) {
    interactButton->onPointerDown.AddListener(*this, [this] { InteractButtonPressed(); });
    interactButton->onPointerUp.AddListener(*this, [this] { InteractButtonReleased(); });
  }
  if (throwButton) {
    throwButton->onPointerDown.AddListener(*this, [this] { ThrowButtonPress(); });
    throwButton->onPointerUp.AddListener(*this, [this] { ThrowButtonRelease(); });
  }
}

// Each subscription here has its counterpart in OnDisable with the same method. A new one must be
// added in both places, or a switched-off HUD would go on reacting to it.
void CanvasUIController::OnEnable() {
  FirstPersonRaycaster::InteractiveObjectFinded.Subscribe(
      this, &CanvasUIController::InteractiveButtonActivate);
  FirstPersonRaycaster::InteractiveObjectLost.Subscribe(
      this, &CanvasUIController::InteractiveButtonDeactivate);
  FirstPersonRaycaster::InventoryObjectFinded.Subscribe(this,
                                                        &CanvasUIController::GrabButtonActivate);
  FirstPersonRaycaster::InventoryObjectLost.Subscribe(this,
                                                      &CanvasUIController::GrabButtonDeActivate);
  GlobalSettings::e_onHudOpacityChanged.Subscribe(this, &CanvasUIController::ApplyHudOpacity);
  // Messages queued while the HUD was off go on where they stood.
  if (!massageList.empty() && !massageListShow)
    showMassageListCor = StartRoutine(ShowMassageListCor());
  InventoryForPlayer::e_TakeUsableObjToHands.Subscribe(this,
                                                       &CanvasUIController::TakeUsableItemToHands);
  InventoryForPlayer::e_TakeObjToHands.Subscribe(this, &CanvasUIController::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Subscribe(this, &CanvasUIController::ThrowObjFromHands);
  GunHelper::e_ShootReloadEvent.Subscribe(this, &CanvasUIController::ShootReloadEvent);
}

void CanvasUIController::OnDisable() {
  FirstPersonRaycaster::InteractiveObjectFinded.Unsubscribe(
      this, &CanvasUIController::InteractiveButtonActivate);
  FirstPersonRaycaster::InteractiveObjectLost.Unsubscribe(
      this, &CanvasUIController::InteractiveButtonDeactivate);
  FirstPersonRaycaster::InventoryObjectFinded.Unsubscribe(this,
                                                          &CanvasUIController::GrabButtonActivate);
  FirstPersonRaycaster::InventoryObjectLost.Unsubscribe(this,
                                                        &CanvasUIController::GrabButtonDeActivate);
  GlobalSettings::e_onHudOpacityChanged.Unsubscribe(this, &CanvasUIController::ApplyHudOpacity);
  // The list's routine ends with the HUD's object; stopped here as well, so a
  // component switched off and on again never runs two.
  StopRoutine(showMassageListCor);
  // Cleared by hand because the stopped routine cannot do it. OnEnable restarts the message list
  // only while this is false.
  massageListShow = false;
  InventoryForPlayer::e_TakeUsableObjToHands.Unsubscribe(
      this, &CanvasUIController::TakeUsableItemToHands);
  InventoryForPlayer::e_TakeObjToHands.Unsubscribe(this, &CanvasUIController::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Unsubscribe(this, &CanvasUIController::ThrowObjFromHands);
  GunHelper::e_ShootReloadEvent.Unsubscribe(this, &CanvasUIController::ShootReloadEvent);
}

// An item without a definition is ignored. An ElectroWeapon without a usable part counts as load 0
// and so brings up Reload.
void CanvasUIController::TakeUsableItemToHands(InventoryItemObject* item) {
  if (!item || !item->inventoryItemDefinition) return;
  IUsableInventoryItem* usable = item->usableInventoryItem();
  TakeUsableObjToHands(item->inventoryItemDefinition->itemType == ItemType::ElectroWeapon,
                       usable ? usable->GetCurrentLoadCount() : 0);
}

void CanvasUIController::InteractiveButtonActivate() {
  EnableButtonInteractable(interactButton.get());
}

void CanvasUIController::InteractiveButtonDeactivate() {
  DisableButtonInteractable(interactButton.get());
}

// Targeting an item gives Grab the shared place, hiding Use, Shoot or Reload if one of them was
// there.
void CanvasUIController::GrabButtonActivate() {
  ChangeUseGrabButton(grabButton.get());
}

// Grab is faded but not hidden. The shared place is freed only if Grab holds it, so a Use or Shoot
// button that has taken over stays active.
void CanvasUIController::GrabButtonDeActivate() {
  DisableButtonInteractable(grabButton.get());
  if (grabButton && activeGrabListBtn.get() == grabButton.get()) activeGrabListBtn.reset();
}

// Gives the shared place to one button, or frees it when passed null. A button passed in must be a
// member of GrabBtnList, since only members are shown and enabled. Giving the place hides the
// other members; freeing it only fades the button that held it.
void CanvasUIController::ChangeUseGrabButton(engine::Button* btnForEnable) {
  engine::Button* before = activeGrabListBtn.get();
  if (!btnForEnable) {
    FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
    bool itemTargeted = ray && ray->inventoryItemObject;
    // While the ray still has an item targeted and Grab is active, freeing the place is refused.
    // Otherwise throwing the held object would disable Grab for an item the player is looking at.
    if (itemTargeted && before && before == grabButton.get()) return;
    DisableButtonInteractable(before);
    activeGrabListBtn.reset();
    engine::Debug::Log("AllDisabled");
  } else {
    for (const ButtonRef& member : GrabBtnList) {
      engine::Button* btn = member.get();
      if (!btn) continue;
      if (btn == btnForEnable) {
        Show(btn, true);
        EnableButtonInteractable(btn);
        activeGrabListBtn = btn;
        engine::Debug::Log(btn->gameObject().name() + " enabled");
      } else {
        Show(btn, false);
        DisableButtonInteractable(btn);
      }
    }
  }
  // Compared with the state at entry, so enabling the same button again raises nothing. A shot
  // that takes the load from 3 to 2 keeps Shoot and stays silent; one from 1 to 0 swaps to Reload
  // and raises the event. The new button is stored before listeners run.
  if (activeGrabListBtn.get() != before) {
    if (before) engine::Debug::Log(before->gameObject().name() + " changed");
    e_ButtonInStackChanged.Raise();
  }
}

// Fades the active button of the shared place but leaves it in activeGrabListBtn, so a later
// change is still measured against it.
void CanvasUIController::DisableActiveInteractButtons() {
  DisableButtonInteractable(interactButton.get());
  DisableButtonInteractable(activeGrabListBtn.get());
  DisableButtonInteractable(throwButton.get());
}

void CanvasUIController::BlockUnblockControl(bool block) {
  if (blockControlImage) blockControlImage->gameObject().SetActive(block);
}

void CanvasUIController::SwitchToNormalColor() {
  if (centerPoint) centerPoint->color = normalColor;
}

void CanvasUIController::SwitchToDetectedColor() {
  if (centerPoint) centerPoint->color = detectedColor;
}

// For the weapon the load decides between Shoot and Reload; other usable items get Use.
void CanvasUIController::TakeUsableObjToHands(bool isElectroWeapon, int currentLoadCount) {
  if (!isElectroWeapon) return ChangeUseGrabButton(useButton.get());
  ShootReloadEvent(currentLoadCount);
}

// Throw is outside the shared place, so it can be usable alongside Grab, Use, Shoot or Reload.
void CanvasUIController::TakeObjToHands() {
  EnableButtonInteractable(throwButton.get());
}

void CanvasUIController::ThrowObjFromHands() {
  DisableButtonInteractable(throwButton.get());
  ChangeUseGrabButton(nullptr);
}

// Zero or a negative count shows Reload, and a count of 1 or more shows Shoot.
void CanvasUIController::ShootReloadEvent(int loadCount) {
  ChangeUseGrabButton(loadCount <= 0 ? reloadButton.get() : shootButton.get());
}

void CanvasUIController::InteractButtonClick() {
  e_InteractButtonClick.Raise();
}

// The event goes out first so the body can react before the routine checks it a frame later. A
// check still pending from an earlier click is stopped, so quick clicks leave just the latest one
// running.
void CanvasUIController::SitDownClick() {
  e_SitDownButtonClick.Raise();
  StopRoutine(crouchPairCor_);
  crouchPairCor_ = StartRoutine(CrouchPairCor(true));
}

void CanvasUIController::StandUpClick() {
  e_StandUpButtonClick.Raise();
  StopRoutine(crouchPairCor_);
  crouchPairCor_ = StartRoutine(CrouchPairCor(false));
}

// Exactly one of the two is switched on, provided both were found.
void CanvasUIController::ShowCrouchPair(bool crouching) {
  Show(crouchButton.get(), !crouching);
  Show(standUpButton.get(), crouching);
}

// A frame later the body has taken the change, or refused it (an obstacle
// above a crouching player): only a change it took swaps the pair.
engine::Routine CanvasUIController::CrouchPairCor(bool afterSitDown) {
  co_await engine::Wait::NextFrame();
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // With no body the player counts as standing, so the call from Start shows the crouch button. If
  // stand-up was refused, afterSitDown is false and crouching is true; they differ, and the pair
  // stays as it is.
  bool crouching = body && body->Crouch();
  if (afterSitDown == crouching) ShowCrouchPair(crouching);
}

// The pointer listeners are separate from onClick, so the interactable test is made here to drop a
// press on a faded button.
void CanvasUIController::InteractButtonPressed() {
  if (interactButton && interactButton->interactable()) e_InteractButtonPress.Raise();
}

void CanvasUIController::InteractButtonReleased() {
  if (interactButton && interactButton->interactable()) e_InteractButtonRelease.Raise();
}

void CanvasUIController::ThrowButtonPress() {
  if (throwButton && throwButton->interactable()) e_ThrowButtonPress.Raise();
}

void CanvasUIController::ThrowButtonRelease() {
  if (!throwButton || !throwButton->interactable()) return;
  // Listeners run while the circle still holds its fill, and before StopInteractProgress hands
  // that fill to the callback and clears it.
  e_ThrowButtonRelease.Raise();
  StopInteractProgress();
}

// Starting again replaces a running progress, and the earlier callback is dropped without being
// called. A speed of 0 selects progressCircleSpeed.
void CanvasUIController::StartInteractProgress(float startValue, float speed,
                                               std::function<void(float)> callback) {
  StopRoutine(progressCircleCor);
  throwCallback = std::move(callback);
  progressCircleCor = StartRoutine(ProgressCircleCor(startValue, speed));
}

void CanvasUIController::StopInteractProgress() {
  StopRoutine(progressCircleCor);
  progressCircleCor = {};
  // The fill is read before the circle is reset, since it is the result the callback receives.
  // Without a circle the callback gets 0.
  float fill = centerProgressCircle ? centerProgressCircle->fillAmount() : 0;
  if (throwCallback) throwCallback(fill);
  if (centerProgressCircle) centerProgressCircle->fillAmount(0);
  throwCallback = nullptr;
}

// On real time: a throw charges the same while the game is paused.
engine::Routine CanvasUIController::ProgressCircleCor(float startValue, float speed) {
  // The circle is left untouched for the first 0.1 s. A release within that time stops the routine
  // here, so a short tap reports the fill that was there before, which is 0 after an earlier stop.
  co_await engine::Wait::RealSeconds(0.1);
  if (speed == 0) speed = progressCircleSpeed;
  if (centerProgressCircle) centerProgressCircle->fillAmount(startValue);
  // Runs until it is stopped or the circle is destroyed; a full circle stays at 1 and waits for
  // the release. From 0 at speed 0.5, a frame of 0.02 s adds 0.01, so filling takes about 2 s.
  while (engine::Image* circle = centerProgressCircle.get()) {
    circle->fillAmount(
        std::min(1.0f, circle->fillAmount() + speed * engine::Time::unscaledDeltaTime()));
    // Evaluated after the fill has advanced, so the colour belongs to the amount shown in this
    // frame.
    circle->color = progressCircleGradient.Evaluate(circle->fillAmount());
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace game
