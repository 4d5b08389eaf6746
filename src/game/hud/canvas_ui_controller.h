#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/framework/singletone.h"

namespace game {

// The in-game overlay, its control side: the nine action buttons and which of
// them may be pressed, the events a press raises, the crouch and stand-up pair,
// the input blocker, the centre point's colour and the throw's progress circle.
// It never acts on the world itself: the body, the interaction logic, the
// inventory and the hands listen to its events.
class CanvasUIController : public Singletone<CanvasUIController> {
 public:
  using ButtonRef = engine::Ref<engine::Button>;

  ButtonRef interactButton, jumpButton, crouchButton, standUpButton, reloadButton, shootButton,
      useButton, grabButton, throwButton;
  // The hand-action group, in order: grab, use, shoot, reload. At most one shows.
  std::vector<ButtonRef> GrabBtnList;
  ButtonRef activeGrabListBtn;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::Image> blockControlImage;
  engine::Ref<engine::Image> centerPoint;
  engine::Color normalColor = engine::Color::white();
  engine::Color detectedColor{1, 0.8f, 0.2f, 1};
  engine::Ref<engine::Image> centerProgressCircle;
  engine::Gradient progressCircleGradient;
  float progressCircleSpeed = 1;
  engine::RoutineHandle progressCircleCor;
  std::function<void(float)> throwCallback;
  engine::Ref<engine::Image> staminaMeter, noiseMeter;
  // The hidden picture the storyline copies once per hint object of a started quest.
  static inline engine::Ref<engine::Image> hintImageTemplate;

  static inline engine::Event<> e_InteractButtonClick;
  static inline engine::Event<> e_InteractButtonPress;
  static inline engine::Event<> e_InteractButtonRelease;
  static inline engine::Event<> e_SitDownButtonClick;
  static inline engine::Event<> e_StandUpButtonClick;
  static inline engine::Event<> e_JumpButtonClick;
  static inline engine::Event<> e_GrabButtonClick;
  static inline engine::Event<> e_UseButtonClick;
  static inline engine::Event<> e_ShootButtonClick;
  static inline engine::Event<> e_ReloadButtonClick;
  static inline engine::Event<> e_ThrowButtonPress;
  static inline engine::Event<> e_ThrowButtonRelease;
  static inline engine::Event<> e_ButtonInStackChanged;

  engine::Button* GetActiveGrabListBtn() const { return activeGrabListBtn.get(); }

  // Usable: interactable at full opacity. Unusable: not interactable at one
  // tenth opacity, its colour otherwise kept. A missing button is left alone.
  static void EnableButtonInteractable(engine::Button* btn);
  static void DisableButtonInteractable(engine::Button* btn);
  static bool IsUsable(const engine::Button* btn);

  void InteractiveButtonActivate();
  void InteractiveButtonDeactivate();
  void GrabButtonActivate();
  void GrabButtonDeActivate();
  void ChangeUseGrabButton(engine::Button* btnForEnable = nullptr);
  void DisableActiveInteractButtons();
  void BlockUnblockControl(bool block);
  void SwitchToNormalColor();
  void SwitchToDetectedColor();

  // The hands' reactions, called from their events once the hands are in the
  // game: an item taken to the hands (the electro weapon shows Shoot or Reload
  // by its load, anything else shows Use), any object in the hands (Throw
  // usable), the hands emptied, and a shot or a reload of the weapon.
  void TakeUsableObjToHands(bool isElectroWeapon, int currentLoadCount);
  void TakeObjToHands();
  void ThrowObjFromHands();
  void ShootReloadEvent(int loadCount);

  void StartInteractProgress(float startValue = 0, float speed = 0,
                             std::function<void(float)> callback = {});
  void StopInteractProgress();

  void InteractButtonClick();
  void SitDownClick();
  void StandUpClick();
  void InteractButtonPressed();
  void InteractButtonReleased();
  void ThrowButtonPress();
  void ThrowButtonRelease();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindControls();
  void BindButtons();
  engine::Button* FindButton(std::string_view name);
  void ShowCrouchPair(bool crouching);
  engine::Routine CrouchPairCor(bool afterSitDown);
  engine::Routine ProgressCircleCor(float startValue, float speed);

  engine::RoutineHandle crouchPairCor_;
};

}  // namespace game
