/*
 * Runs the main menu from its buttons to the loading of the game scene. Start wires the buttons,
 * collects the translatable texts and settles the language; later changes arrive through
 * GlobalSettings::ChangeLanguage while the menu is enabled. New Game resets the stored progress
 * and then follows the same path as Continue, which starts LoadingProcess. That routine holds the
 * scene back until the opening animation has ended, and brings the menu back with a message if the
 * scene never takes over.
 */
#include "game/framework/menu_controller.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "game/framework/global_settings.h"
#include "game/localisation/pop_up_massages_menu.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MenuController, "MenuController") {
  t.Field("openSettingsAnim", &MenuController::openSettingsAnim)
      .Field("closeSettingsAnim", &MenuController::closeSettingsAnim)
      .Field("openLoadingAnim", &MenuController::openLoadingAnim)
      .Field("closeLoadingAnim", &MenuController::closeLoadingAnim)
      .Field("loadFailedText", &MenuController::loadFailedText)
      .Field("loadFailedPopUpName", &MenuController::loadFailedPopUpName)
      .Field("loadingProgress", &MenuController::loadingProgress)
      .Op("SettingsOpen", &MenuController::SettingsOpen)
      .Op("SettingsClose", &MenuController::SettingsClose)
      .Op("NewGameClick", &MenuController::NewGameClick)
      .Op("ContinueClick", &MenuController::ContinueClick)
      .Op("CheckContinueBtn", &MenuController::CheckContinueBtn)
      .Op("ChangeMenuLanguage", &MenuController::ChangeMenuLanguage);
}

namespace {

constexpr int kGameSceneIndex = 1;

// Gives null both when no object has the name and when the object has no Button, so callers test
// the result before use.
engine::Button* FindButton(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!button) engine::Debug::Log(std::string("MenuController: button \"") + name + "\" not found");
  return button;
}

}  // namespace

// A progress of 0.45 fills half the bar. From 0.9 up the bar stays full, the same point at which
// LoadingProcess lets the scene activate.
float MenuController::ProgressFill(float loadProgress) {
  return std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
}

void MenuController::OnEnable() {
  GlobalSettings::ChangeLanguage.Subscribe(this, &MenuController::ChangeMenuLanguage);
}

// Has to name the same object and method as the subscription in OnEnable, so that the pair cancels
// out each time the menu is switched off and on.
void MenuController::OnDisable() {
  GlobalSettings::ChangeLanguage.Unsubscribe(this, &MenuController::ChangeMenuLanguage);
}

void MenuController::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  timelinePlayer = GetComponent<engine::TimelinePlayer>();
  newGameBtn = FindButton("NewGameBtn");
  continueBtn = FindButton("ContinueBtn");
  quitBtn = FindButton("QuitBtn");
  // The bar is a filled image; scene files cannot say so today ("type" names the
  // component there), so the menu makes its own bar one.
  if (loadingProgress) loadingProgress->type = engine::ImageType::Filled;
  // The click handlers hold a Ref and test it when they run, instead of counting on a raw pointer
  // to the menu still being valid.
  engine::Ref<MenuController> self(this);
  if (newGameBtn)
    newGameBtn->onClick.AddListener(*this, [self] {
      if (self) self->NewGameClick();
    });
  CheckContinueBtn();
  if (continueBtn)
    continueBtn->onClick.AddListener(*this, [self] {
      if (self) self->ContinueClick();
    });
  if (quitBtn) quitBtn->onClick.AddListener(*this, [] { engine::Application::Quit(); });
  translatedTexts.clear();
  for (LocalizationForTextEditor* text : engine::FindObjectsOfType<LocalizationForTextEditor>(true))
    translatedTexts.emplace_back(text);
  // Comes after the texts are collected, because it ends by refreshing that list.
  CheckSystemLanguage();
}

void MenuController::CheckSystemLanguage() {
  // A play time of 0 or 1 marks a first run. Writing 2 ends that state, so the device's language
  // is taken once and a later choice by the player is kept.
  if (GlobalSettings::GameTime() <= 1) {
    GlobalSettings::GameTime(2);
    GlobalSettings::Language(DeviceLanguage());
  }
  // On later runs nothing has raised the language event, so the texts are refreshed directly.
  ChangeMenuLanguage();
}

void MenuController::ChangeMenuLanguage() {
  for (const auto& text : translatedTexts)
    if (text) text->ChangeLanguage();
  // A message already on screen is looked up again in the new language; a hidden one is looked up
  // when it is next shown.
  if (loadFailedText && loadFailedText->gameObject().activeSelf()) ShowLoadFailed(true);
}

void MenuController::ShowLoadFailed(bool shown) {
  if (!loadFailedText) return;
  loadFailedText->gameObject().SetActive(shown);
  if (!shown) return;
  // Read in the current language here rather than from the table's current text: the
  // table may hear of a language change after the menu does.
  std::string text = loadFailedPopUpName;
  // The pop-up's name stays as the text when the table, the hint or a non-empty entry in the
  // current language is missing, so the label is not left with an old message. If several entries
  // match, the last one wins.
  PopUpMassagesMenu* table = PopUpMassagesMenu::Instance();
  if (const PopUp* hint = table ? table->GetHintByName(loadFailedPopUpName) : nullptr)
    for (const DisplayedText& t : hint->displayedTexts)
      if (t.language == GlobalSettings::Language() && !t.text.empty()) text = t.text;
  loadFailedText->text = text;
}

void MenuController::CheckContinueBtn() {
  // Only switches the button off. A later call does not switch it on again, even if a game has
  // been started since.
  if (continueBtn && !GlobalSettings::GetNewGameStarted()) continueBtn->interactable(false);
}

void MenuController::PlayTimeline(const std::shared_ptr<engine::TimelineAsset>& asset) {
  if (!timelinePlayer) return;
  timelinePlayer->Play(asset);
}

void MenuController::SettingsOpen() {
  PlayTimeline(openSettingsAnim);
}
void MenuController::SettingsClose() {
  PlayTimeline(closeSettingsAnim);
}

void MenuController::NewGameClick() {
  GlobalSettings::NewGameReset();
  // The reset erased the mark of a started game, so there is nothing to continue should the load
  // fail and the menu return.
  if (continueBtn) continueBtn->interactable(false);
  ContinueClick();
}

void MenuController::ContinueClick() {
  // A second click while loading would start a second load.
  if (loading_) return;
  // The handle blocks further clicks until LoadingProcess clears it at its end.
  loading_ = StartRoutine(LoadingProcess());
}

engine::Routine MenuController::LoadingProcess() {
  ShowLoadFailed(false);
  PlayTimeline(openLoadingAnim);
  std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(kGameSceneIndex);
  // Without this the scene could replace the menu in the middle of the opening animation, which
  // the next loop waits out.
  if (load) load->allowSceneActivation = false;
  while (timelinePlayer && timelinePlayer->isPlaying()) co_await engine::Wait::NextFrame();
  // A load that could not be started is null: the loop is skipped and the routine goes straight to
  // the failure steps.
  while (load && !load->isDone()) {
    if (loadingProgress) loadingProgress->fillAmount(ProgressFill(load->progress()));
    // Activation is allowed only here, after the animation. The loop then goes on until the load
    // reports that it is done.
    if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    co_await engine::Wait::NextFrame();
  }
  // Past here only when the game scene did not replace the menu: the loader has logged why,
  // and the menu goes back to its buttons with the message, never to a black screen.
  PlayTimeline(closeLoadingAnim);
  if (loadingProgress) loadingProgress->fillAmount(0);
  ShowLoadFailed(true);
  // Cleared last, so that a new click can start another attempt.
  loading_ = {};
}

}  // namespace game
