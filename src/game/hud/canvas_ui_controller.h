#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/framework/singletone.h"
#include "game/hud/hud_key_labels.h"
#include "game/story/massage.h"

namespace game {

class InventoryItemObject;
class MassageBox;

// The in-game overlay. Its control side (this file's .cpp): the nine action
// buttons and which of them may be pressed, the events a press raises, the
// crouch and stand-up pair, the input blocker, the centre point's colour and
// the throw's progress circle. It never acts on the world itself: the body, the
// interaction logic, the inventory and the hands listen to its events.
// Its screen effects (hud_effects.cpp): the controls faded out and in, the
// vignette and the eyelids, the photo flash. Its message list
// (hud_messages.cpp) feeds the message box one message at a time.
class CanvasUIController : public Singletone<CanvasUIController> {
 public:
  using ButtonRef = engine::Ref<engine::Button>;

  ButtonRef interactButton, jumpButton, crouchButton, standUpButton, reloadButton, shootButton,
      useButton, grabButton, throwButton;
  // The hand-action group, in order: grab, use, shoot, reload. At most one shows.
  std::vector<ButtonRef> GrabBtnList;
  ButtonRef activeGrabListBtn;
  // "Mask": the container of every control; its alpha is their visibility.
  engine::Ref<engine::Image> mask;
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

  // The hands' reactions, called from their events: an item taken to the hands (the electro weapon
  // shows Shoot or Reload by its load, anything else shows Use), any object in the hands (Throw
  // usable), the hands emptied, and a shot or a reload of the weapon.
  void TakeUsableObjToHands(bool isElectroWeapon, int currentLoadCount);
  void TakeObjToHands();
  void ThrowObjFromHands();
  void ShootReloadEvent(int loadCount);
  // The hands' event for a usable item, read into the reaction above.
  void TakeUsableItemToHands(InventoryItemObject* item);

  // ---- screen effects (hud_effects.cpp) ----
  // The mask's state machine ("noise"; "UI_Noise", "Default"), off while idle.
  engine::Ref<engine::Animator> maskAnimator;
  // The picture the mask returns to whenever it is shown or hidden (may be none).
  std::shared_ptr<engine::Sprite> defaultMaskSprite;
  // The vignette's state machine ("open", "close", "openSlow", "hide",
  // "unhide"; "Eyes_Open_Slow") and its image.
  engine::Ref<engine::Animator> vignette;
  engine::Ref<engine::Image> vignetteImage;
  engine::Ref<engine::Animator> photoBlink;  // "blink"

  void DisableUIFast();
  void EnableUIFast();
  void DisableUIAnim();
  void EnableUIAnim();
  void IntroVignette();
  void BlackScreen();
  void OpenEyes();
  void CloseEyes();
  void OpenEyesSlow(bool withUIEnable = false);
  void MakePhoto();

  // ---- messages (hud_messages.cpp) ----
  engine::Ref<MassageBox> massageBox;
  std::deque<Massage> massageList;  // waiting, in arrival order
  bool massageListShow = false;     // the list's routine is running
  engine::RoutineHandle showMassageListCor;

  void ShowMassage(Massage massage);
  // For authored events (a timeline's signal, a trigger): the named hint of the
  // scene's hint table as a message, under its show limit. An unknown name is
  // logged and shows nothing.
  void ShowHintMassage(const std::string& hintName);
  int MassageListCount() const { return static_cast<int>(massageList.size()); }
  // The game's ending: the message on screen closes at once, the ones waiting are
  // dropped, and nothing more is shown until the scene ends (a quest's line over the
  // closing title would speak of a game that is over).
  void SilenceMassages();
  bool massagesSilenced = false;

  // ---- the player's HUD opacity and the key labels (hud_look.cpp) ----
  // On "Mask": fades every control by the stored HUD opacity.
  engine::Ref<engine::CanvasGroup> controlsGroup;
  HudKeyLabels keyLabels;
  void ApplyHudOpacity();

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
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindControls();
  void FindEffects();
  void SetUpLook();
  engine::Routine DisableUIAnimCor(float duration);
  engine::Routine EnableUIAnimCor(float duration);
  engine::Routine BoolPulseCor(const char* parameter);
  engine::Routine OpenEyesCor();
  engine::Routine CloseEyesCor();
  engine::Routine OpenEyesSlowCor(bool withUIEnable);
  engine::Routine PhotoCor();
  engine::Routine ShowMassageListCor();
  bool MaskStateIs(const char* state);
  void SetControlsAlpha(float alpha);
  void StopMaskSequence();
  bool VignetteBool(const char* parameter);

  void BindButtons();
  engine::Button* FindButton(std::string_view name);
  void ShowCrouchPair(bool crouching);
  engine::Routine CrouchPairCor(bool afterSitDown);
  engine::Routine ProgressCircleCor(float startValue, float speed);

  engine::RoutineHandle crouchPairCor_;
  engine::Ref<engine::GameObject> maskRoot_;  // "Mask"'s object, where the controls are found
  engine::RoutineHandle maskCor_;             // the running hide or show sequence
};

}  // namespace game
