/*
 * Opens and closes the help panel in two halves: a method starts the animation, and a routine
 * waits for it to end and then settles the state. inProcess is set before the animation and
 * cleared by the routine, so it covers the whole transition, while panelIsActive changes only at
 * the end. Opening pauses the message box and then stops game time; closing undoes both once its
 * animation is over.
 */
#include "game/story/help_panel_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/story/hint_slot.h"
#include "game/story/massage_box.h"
#include "game/story/story_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HelpPanelController, "HelpPanelController") {
  t.Field("openPanelAnim", &HelpPanelController::openPanelAnim)
      .Field("closePanelAnim", &HelpPanelController::closePanelAnim)
      .Op("OpenPanel", &HelpPanelController::OpenPanel)
      .Op("ClosePanel", &HelpPanelController::ClosePanel);
}

void HelpPanelController::AwakeInit() {
  // The panel starts closed, its entries hidden with it: look below the panel itself,
  // where a scene-wide search would pass over inactive objects.
  hintSlotTemplate = engine::FindChildComponent<HintSlot>(transform(), "HintSlot");
  if (!hintSlotTemplate) {
    engine::Debug::Log("HelpPanelController: no \"HintSlot\" in the help panel");
    return;
  }
  // Init also records the template's parent as the place for new entries, and it activates the
  // object, so the template has to be hidden after this call, not before.
  hintSlotTemplate->Init(false, "");
  hintSlotTemplate->gameObject().SetActive(false);
}

void HelpPanelController::ResetStaticFields() {
  // Static members outlive the component. Clear drops all subscribers, so whoever needs the event
  // must subscribe again afterwards.
  e_HelpPanelActivated.Clear();
  hintSlotTemplate.reset();
}

void HelpPanelController::TranslateCaptions() {
  for (auto* caption : gameObject().GetComponentsInChildren<LocalizationForTextEditor>(true))
    caption->ChangeLanguage();
}

void HelpPanelController::Start() {
  timelinePlayer = GetComponent<engine::TimelinePlayer>();
  // The panel is authored open, so that its captions wake with the scene; it starts closed.
  TranslateCaptions();
  // Only the first child is hidden. The component's own object is left alone, so it can still run
  // the opening routine.
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
  if (transform().childCount() > 0)
    continueBtn = engine::FindChildComponent<engine::Button>(*transform().GetChild(0), "Continue");
  if (continueBtn)
    continueBtn->onClick.AddListener(*this, [this] { ClosePanel(); });
  else
    engine::Debug::Log("HelpPanelController: no \"Continue\" button in the help panel");

  CanvasUIController* hud = CanvasUIController::Instance();
  if (hud && hud->mask)
    helpBtn = engine::FindChildComponent<engine::Button>(hud->mask->transform(), "HelpBtn");
  if (helpBtn)
    helpBtn->onClick.AddListener(*this, [this] { OpenPanel(); });
  else
    engine::Debug::Log("HelpPanelController: no \"HelpBtn\" under the HUD's \"Mask\"");
}

void HelpPanelController::Play(const std::shared_ptr<engine::TimelineAsset>& anim) {
  // Without a player nothing is animated, and the waiting loops in both routines end at once, so
  // the panel's state still changes.
  if (!timelinePlayer) return;
  timelinePlayer->Play(anim);
}

void HelpPanelController::OpenPanel() {
  // A second press during the animation, or on an open panel, must not start another routine.
  if (panelIsActive || inProcess) return;
  inProcess = true;
  if (MassageBox* box = MassageBox::Instance()) box->PauseMassage();
  engine::Time::timeScale(0);
  // A language may have changed since the last opening.
  TranslateCaptions();
  Play(openPanelAnim);
  // The hook is optional; when it is unset the panel opens without it.
  if (const auto& interstitial = StoryHooks::Get().showInterstitial) interstitial(false);
  StartRoutine(OpeningCor());
}

void HelpPanelController::ClosePanel() {
  if (inProcess) return;
  inProcess = true;
  Play(closePanelAnim);
  StartRoutine(ClosingCor());
}

engine::Routine HelpPanelController::OpeningCor() {
  // Raised ahead of the wait, so listeners can fill the entries without waiting for the opening
  // animation to finish.
  e_HelpPanelActivated.Raise();
  while (timelinePlayer && timelinePlayer->isPlaying()) co_await engine::Wait::NextFrame();
  inProcess = false;
  panelIsActive = true;
}

engine::Routine HelpPanelController::ClosingCor() {
  while (timelinePlayer && timelinePlayer->isPlaying()) co_await engine::Wait::NextFrame();
  // Time restarts only after the closing animation, so the game stands still until the panel has
  // finished closing.
  engine::Time::timeScale(1);
  if (MassageBox* box = MassageBox::Instance()) box->UnPauseMassage();
  inProcess = false;
  panelIsActive = false;
}

}  // namespace game
