/*
 * Carries quests through their life. StartQuest takes a record from questList, gives it a hint,
 * markers and a help panel entry, and adds a pointer to it to activeQuests; FinishQuest removes
 * those parts and records the name as completed. Both then raise events and save, except for a
 * start made by LoadQuests, which stays silent. The active pointers lead into questList, so that
 * vector must not be resized or reordered while quests are under way.
 */
#include "game/story/storyline.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/help_panel_controller.h"
#include "game/story/hint_slot.h"
#include "game/story/massage.h"
#include "game/story/story_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Storyline, "Storyline") {
  t.Field("questList", &Storyline::questList)
      .Field("playerCar", &Storyline::playerCar)
      .Field("staticPlayerCar", &Storyline::staticPlayerCar)
      .Field("JoIntro", &Storyline::JoIntro)
      .Op("StartQuest", &Storyline::StartQuestFromEvent)
      .Op("StartQuestWithCode", &Storyline::StartQuestWithCode)
      .Op("StartQuestWithColourCode", &Storyline::StartQuestWithColourCode)
      .Op("FinishQuest", &Storyline::FinishQuest)
      .Op("EnableQuestHint", &Storyline::EnableQuestHint)
      .Op("DisableQuestHints", &Storyline::DisableQuestHints)
      .Op("IntroStart", &Storyline::IntroStart)
      .Op("IntroFinish", &Storyline::IntroFinish)
      .Op("IntroCloseEyes", &Storyline::IntroCloseEyes)
      .Op("IntroOpenEyes", &Storyline::IntroOpenEyes);
}

namespace {

// Without a HUD the message is dropped and the quest carries on.
void ShowMassage(Massage massage) {
  if (CanvasUIController* hud = CanvasUIController::Instance())
    hud->ShowMassage(std::move(massage));
}

}  // namespace

void Storyline::ReportOnce(const std::string& line) {
  // insert gives true in second only for a line this storyline has not logged yet.
  if (reported_.insert(line).second) engine::Debug::Log(line);
}

// The events are static and outlive any one storyline; clearing them drops every handler still
// subscribed.
void Storyline::ResetStaticFields() {
  e_StartQuest.Clear();
  e_FinishQuest.Clear();
  e_FinishQuestWithName.Clear();
  e_StartIntro.Clear();
  e_FinishIntro.Clear();
}

void Storyline::OnEnable() {
  PopUpMassages::ChangeLanguageEvent.Subscribe(this, &Storyline::UpdateQuestLanguage);
  // One handler serves both events, and OnDisable has to drop both, or a disabled storyline would
  // still be called.
  HelpPanelController::e_HelpPanelActivated.Subscribe(this, &Storyline::UpdateQuestLanguage);
}

void Storyline::OnDisable() {
  PopUpMassages::ChangeLanguageEvent.Unsubscribe(this, &Storyline::UpdateQuestLanguage);
  HelpPanelController::e_HelpPanelActivated.Unsubscribe(this, &Storyline::UpdateQuestLanguage);
}

Quest* Storyline::FindActiveQuest(std::string_view questName) const {
  for (Quest* q : activeQuests)
    if (q->questName == questName) return q;
  return nullptr;
}

// The first match wins, so a second record with the same name in the book can never be started.
Quest* Storyline::FindInBook(std::string_view questName) {
  for (Quest& q : questList)
    if (q.questName == questName) return &q;
  return nullptr;
}

bool Storyline::IsInActiveQuests(std::string_view questName) const {
  return FindActiveQuest(questName) != nullptr;
}

bool Storyline::IsInCompletedeQuests(std::string_view questName) const {
  return std::find(completedQuestsNames.begin(), completedQuestsNames.end(), questName) !=
         completedQuestsNames.end();
}

void Storyline::MakeMarkers(Quest& quest) {
  engine::Image* templ = CanvasUIController::hintImageTemplate.get();
  for (std::size_t i = 0; i < quest.objectsForHint.size(); ++i) {
    // Tested inside the loop so that a quest without targets does not report a template it has no
    // use for.
    if (!templ) {
      ReportOnce("Storyline: the HUD has no quest-marker template; \"" + quest.questName +
                 "\" gets no markers");
      return;
    }
    engine::GameObject* copy =
        engine::Instantiate(templ->gameObject(), templ->transform().parent());
    // Markers start hidden, so starting a quest shows none of them.
    copy->SetActive(false);
    // One push per target keeps questHintImages[i] paired with objectsForHint[i]. FinishQuest
    // empties the list, so a quest started again after it pairs from index 0 once more.
    quest.questHintImages.push_back(copy->GetComponent<engine::Image>());
  }
}

// Needs quest.description to be non-null and quest.code already set, since both go into the
// entry's text. Without a template the quest stays under way with no entry, which is why
// FinishQuest and UpdateQuestLanguage test the slot before using it.
void Storyline::MakeHintSlot(Quest& quest, bool withGraphicCode) {
  HintSlot* templ = HelpPanelController::hintSlotTemplate.get();
  if (!templ) {
    ReportOnce("Storyline: the help panel has no \"HintSlot\" template; quests get no entries");
    return;
  }
  // Entries go under HintSlot's own parent when that is set, otherwise beside the template.
  engine::Transform* parent =
      HintSlot::parentTransform ? HintSlot::parentTransform.get() : templ->transform().parent();
  engine::GameObject* copy = engine::Instantiate(templ->gameObject(), parent);
  HintSlot* slot = copy->GetComponent<HintSlot>();
  slot->questName = quest.description->name;
  copy->name(quest.description->name);
  slot->hintText = FillCode(quest.description->displayedText, quest.code);
  slot->Init(withGraphicCode, quest.code);
  quest.hintSlot = slot;
}

// The refusals all come before the first marker is made, so a start that is turned away leaves no
// marker, entry, event or save behind.
void Storyline::StartQuest(const std::string& questName, bool fromLoad, bool withGraphicCode,
                           const std::string& code) {
  if (IsInActiveQuests(questName)) return;
  Quest* quest = FindInBook(questName);
  if (!quest) {
    ReportOnce("Storyline: no quest \"" + questName + "\" in the quest book");
    return;
  }
  // A quest without singleTimes passes here after its finish and can run again.
  if (quest->singleTimes && IsInCompletedeQuests(questName)) return;
  // Without its description the quest would have no entry and no message: leave it out.
  quest->SetQuestHint();
  if (!quest->description) {
    ReportOnce("Storyline: the quest \"" + questName + "\" has no hint of its name; skipped");
    return;
  }

  MakeMarkers(*quest);
  // Both values are stored before MakeHintSlot, which reads quest.code, and before SaveQuestsData,
  // which writes the pair so that a continued game can restart the quest with them.
  quest->isRGB = withGraphicCode;
  quest->code = code;
  activeQuests.push_back(quest);
  MakeHintSlot(*quest, withGraphicCode);
  // A restored quest gets its markers and entry but no event, message or save. A save at this
  // point would write completedQuestsNames before LoadQuests has put the saved names back, and so
  // overwrite them.
  if (fromLoad) return;

  e_StartQuest.Raise();
  ShowMassage(
      Massage(nullptr, FillCode(quest->description->displayedText, code), kStartMassageTime));
  SaveQuestsData();
  // A quest with a code gets a second message after its own; if the table lacks that hint, only
  // the first is shown.
  if (!code.empty()) {
    PopUpMassages* table = PopUpMassages::Instance();
    if (PopUp* hint = table ? table->GetHintByName("CodeAddedToInfo") : nullptr)
      ShowMassage(Massage(nullptr, hint));
  }
}

void Storyline::StartQuestFromEvent(const std::string& questName) {
  StartQuest(questName);
}

void Storyline::StartQuestWithCode(const std::string& questName, const std::string& code) {
  // The two bools are fromLoad and withGraphicCode; the colour variant below differs only in the
  // second.
  StartQuest(questName, false, false, code);
}

void Storyline::StartQuestWithColourCode(const std::string& questName, const std::string& code) {
  StartQuest(questName, false, true, code);
}

// Finishing a quest that is not under way does nothing, so the name is added once per run of the
// quest, however often this is called.
void Storyline::FinishQuest(const std::string& questName) {
  Quest* quest = FindActiveQuest(questName);
  if (!quest) return;
  completedQuestsNames.push_back(questName);
  if (HintSlot* slot = quest->hintSlot.get()) engine::Destroy(&slot->gameObject());
  quest->hintSlot.reset();
  for (auto& marker : quest->questHintImages)
    if (marker) engine::Destroy(&marker->gameObject());
  quest->questHintImages.clear();
  // The find cannot miss, because quest came out of this same list; erase on end() would be
  // undefined.
  activeQuests.erase(std::find(activeQuests.begin(), activeQuests.end(), quest));
  // Raised after both lists have changed, so a handler that asks finds the quest completed and no
  // longer active. The save comes after the handlers and therefore includes quests they start or
  // finish.
  e_FinishQuest.Raise();
  e_FinishQuestWithName.Raise(questName);
  SaveQuestsData();
}

void Storyline::SaveQuestsData() {
  SaveController* save = SaveController::Instance();
  if (!save) return;
  // Built afresh in starting order, which is the order LoadQuests restarts the quests in.
  QuestSaveData active;
  for (const Quest* q : activeQuests)
    active.questNames.push_back({q->questName, q->code, q->isRGB});
  save->saveData.activeQuests = std::move(active);
  // The save's completed list is this list as it stands; it changes only here and in
  // LoadQuests, and every change is followed by a save, so the two never differ.
  save->saveData.completedQuests = CompletedQuestSaveData{completedQuestsNames};
  save->SaveDataForPlayerSave();
  save->Save();
}

void Storyline::UpdateQuestLanguage() {
  for (Quest* q : activeQuests) {
    HintSlot* slot = q->hintSlot.get();
    if (!slot || !q->description) continue;
    // FillCode returns a new string and leaves displayedText with its '#', so the code has to be
    // put in again at each refresh.
    slot->hintText = FillCode(q->description->displayedText, q->code);
    slot->Translate();
  }
}

void Storyline::EnableQuestHint(const std::string& questName) {
  // The routine gets a pointer into the book, not into activeQuests, so it still points at a
  // record if the quest finishes before kHintTime is up.
  if (Quest* quest = FindActiveQuest(questName)) StartRoutine(ShowHintCor(quest, kHintTime));
}

void Storyline::DisableQuestHints(const std::string& questName) {
  Quest* quest = FindActiveQuest(questName);
  if (!quest) return;
  for (auto& marker : quest->questHintImages)
    if (marker) marker->gameObject().SetActive(false);
}

void Storyline::LoadQuests() {
  SaveController* save = SaveController::Instance();
  // With no save to read, the lists stay as they are.
  if (!save || !save->Load()) return;
  activeQuests.clear();
  const SaveData& data = save->saveData;
  // Copied first: restarting a quest must not read a tree that a save could replace.
  std::vector<QuestData> saved;
  if (data.activeQuests) saved = data.activeQuests->questNames;
  std::vector<std::string> completed;
  if (data.completedQuests) completed = data.completedQuests->questNames;
  for (const QuestData& q : saved) StartQuest(q.questName, true, q.isRGB, q.code);
  // Put in place only after the restarts, so their singleTimes check sees the list from before the
  // load. On a fresh storyline that list is empty, and no saved quest is turned away by it.
  completedQuestsNames = std::move(completed);
}

}  // namespace game
