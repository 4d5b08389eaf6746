/*
 * Runs a conversation from the first press to its consequences. Use hands the chosen lines to the
 * HUD and starts DialogCor, which holds the player until the HUD's message list is empty or the
 * wait runs out, then applies the quest and shop effects and gives the controls back. The lines
 * are built ahead of time from hint names, at the start and again on a language change, so Use
 * only picks between two ready lists. The static inTalk is shared by all partners, while
 * dialogInProcess belongs to one.
 */
#include "game/story/dialogs_helper.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/ui_event_codec.h"
#include "game/ai/ai_controller.h"
#include "game/audio/audio_controller.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/localisation/languages.h"
#include "game/localisation/pop_up_massages.h"
#include "game/localisation/table_check.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"

namespace game {

// dialogMassages and defaulMassages are not registered because UpdateDialogList derives them from
// the two name lists.
ENGINE_REGISTER_COMPONENT(DialogsHelper, "DialogsHelper") {
  t.Field("charName", &DialogsHelper::charName)
      .Field("questNameForDialog", &DialogsHelper::questNameForDialog)
      .Field("dialogPopUpNames", &DialogsHelper::dialogPopUpNames)
      .Field("defaultDialogPopUpNames", &DialogsHelper::defaultDialogPopUpNames)
      .Field("questNameForStartAfterDialog", &DialogsHelper::questNameForStartAfterDialog)
      .Field("questNameForFinishAfterDialog", &DialogsHelper::questNameForFinishAfterDialog)
      .Field("questStartEvent", &DialogsHelper::questStartEvent)
      .Field("withShop", &DialogsHelper::withShop)
      .Field("goodsList", &DialogsHelper::goodsList)
      .Field("dialogClip", &DialogsHelper::dialogClip)
      .Op("Use", &DialogsHelper::Use)
      .Op("UpdateDialogList", &DialogsHelper::UpdateDialogList)
      .Op("NameCanShowEnabler", &DialogsHelper::NameCanShowEnabler);
}

namespace {

void ShowMassage(Massage massage) {
  if (CanvasUIController* hud = CanvasUIController::Instance())
    hud->ShowMassage(std::move(massage));
}

// Compares identity, not names: the cast gives this object's IInteractiveObject address, the same
// kind of pointer the raycaster holds. Without a raycaster nobody is targeted.
bool RayTargetsMe(const DialogsHelper& me) {
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  return ray && ray->interactiveObject() == static_cast<const IInteractiveObject*>(&me);
}

void SetControlDisabled(bool disabled) {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->SetControlDisabled(disabled);
}

}  // namespace

void DialogsHelper::OnEnable() {
  FirstPersonRaycaster::InteractiveObjectFinded.Subscribe(this, &DialogsHelper::ShowName);
  PopUpMassages::ChangeLanguageEvent.Subscribe(this, &DialogsHelper::UpdateDialogList);
}

void DialogsHelper::OnDisable() {
  FirstPersonRaycaster::InteractiveObjectFinded.Unsubscribe(this, &DialogsHelper::ShowName);
  PopUpMassages::ChangeLanguageEvent.Unsubscribe(this, &DialogsHelper::UpdateDialogList);
}

void DialogsHelper::Start() {
  UpdateDialogList();
}

// The test on dialogInProcess keeps a partner that is not talking from clearing a flag another one
// has set.
void DialogsHelper::OnDestroy() {
  // A partner destroyed mid-dialog (a scene change) must not leave the flag for the next.
  if (dialogInProcess) inTalk = false;
}

std::vector<Massage> DialogsHelper::BuildLines(const std::vector<std::string>& names) const {
  std::vector<Massage> lines;
  PopUpMassages* table = PopUpMassages::Instance();
  for (const std::string& name : names) {
    PopUp* hint = table ? table->GetHintByName(name) : nullptr;
    if (hint && !IsMissingText(hint->displayedText)) lines.emplace_back(nullptr, hint);
  }
  // An empty name list is a partner set up without lines and is not logged. Names that all failed
  // to give a line are, and so is a missing table, since it makes every lookup fail.
  if (lines.empty() && !names.empty()) {
    engine::Debug::Log("DialogsHelper \"" + gameObject().name() + "\": no lines in " +
                       LanguageName(GlobalSettings::Language()) + "; the partner says nothing");
  }
  return lines;
}

void DialogsHelper::UpdateDialogList() {
  dialogMassages = BuildLines(dialogPopUpNames);
  defaulMassages = BuildLines(defaultDialogPopUpNames);
}

// The event does not say what was found, so each enabled partner hears it and the ray test picks
// the right one. A missing name hint returns before nameCanShow is cleared, so the next find tries
// again.
void DialogsHelper::ShowName() {
  if (!nameCanShow || !RayTargetsMe(*this)) return;
  PopUpMassages* table = PopUpMassages::Instance();
  PopUp* name = table ? table->GetHintByName(charName) : nullptr;
  if (!name) return;
  ShowMassage(Massage(nullptr, name->displayedText, kNameShowTime));
  nameCanShow = false;
  // The rest counts from the moment of showing: a name shown at second 10 can show again from
  // second 100.
  Invoke([this] { NameCanShowEnabler(); }, kNameRest);
}

void DialogsHelper::NameCanShowEnabler() {
  nameCanShow = true;
}

void DialogsHelper::Use() {
  if (!RayTargetsMe(*this)) return;
  Storyline* story = Storyline::Instance();
  bool questDialog = story && story->IsInActiveQuests(questNameForDialog);
  // The lines must be with the HUD before the routine starts, because DialogCor takes an empty
  // message list as the end of the talk. A repeated use during a dialog hands the lines over again
  // but starts no second routine.
  for (const Massage& line : questDialog ? dialogMassages : defaulMassages) ShowMassage(line);
  if (!dialogInProcess) StartRoutine(DialogCor(questDialog));
}

void DialogsHelper::OpenShop() const {
  if (!withShop || goodsList.empty()) return;
  if (const auto& open = StoryHooks::Get().openShop) open(goodsList);
}

// questDialog is fixed when the dialog starts, so a quest that changes state during the talk does
// not change which ending runs.
engine::Routine DialogsHelper::DialogCor(bool questDialog) {
  dialogInProcess = true;
  inTalk = true;
  // Drops any older handle, so the Stop at the end can only reach the sound started here. With no
  // clip or no audio controller it stays empty and that Stop is skipped.
  voice_.reset();
  if (dialogClip) {
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(transform().position() + engine::Vector3(0, kVoiceHeight, 0),
                                 dialogClip, MixerGroup::Scenery, voice_, true);
  }
  if (AI_Controller* character = GetComponent<AI_Controller>()) character->StartTalk();
  SetControlDisabled(true);
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    if (FirstPersonController_My* view = body->GetFirstPersonController()) view->ResetCamera();

  float waited = 0;
  // Without a HUD the wait ends at once. Reaching the limit is no cancellation: the quest and shop
  // steps below still run.
  while (waited < kMaxDialogWait) {
    CanvasUIController* hud = CanvasUIController::Instance();
    if (!hud || hud->MassageListCount() <= 0) break;
    co_await engine::Wait::NextFrame();
    waited += engine::Time::deltaTime();
  }
  co_await engine::Wait::Seconds(0.1);

  if (questDialog) {
    Storyline* story = Storyline::Instance();
    if (story && !questNameForStartAfterDialog.empty())
      story->StartQuest(questNameForStartAfterDialog);
    questStartEvent.Invoke();
    // Fetched again because the event's handlers can run arbitrary code, and the pointer taken
    // before them may no longer hold. The order is start, event, finish, so the follow-up quest is
    // started before the other is finished.
    story = Storyline::Instance();
    if (story && !questNameForFinishAfterDialog.empty())
      story->FinishQuest(questNameForFinishAfterDialog);
    // Repeats OpenShop's own test so that the extra pause, with the controls still off, happens
    // only when there are goods to show.
    if (withShop && !goodsList.empty()) {
      OpenShop();
      co_await engine::Wait::Seconds(0.1);
    }
  } else {
    OpenShop();
  }

  if (voice_) voice_->Stop();
  voice_.reset();
  SetControlDisabled(false);
  // Cleared last, since until then Use must not start another routine over this one.
  dialogInProcess = false;
  inTalk = false;
}

}  // namespace game
