#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/help_panel_controller.h"
#include "game/story/hint_slot.h"
#include "game/story/massage_box.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"
#include "support/restore.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {

// The story test street: the player facing the clerk, the HUD, the help panel and a quest
// book with a keypad-code quest ("VaultCode", its text holds "#"), a colour-code quest
// ("PanelColours", repeatable, three targets) and the intro's quests. By default the game
// is a continued one without a save, so nothing is under way when a test begins.
class StoryStreet : public testing_support::WorldTest {
 protected:
  testing_support::Restore<StoryHooks> storyHooks{StoryHooks::Get()};
  explicit StoryStreet(bool introComplete = true) {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    if (introComplete) engine::Preferences::SetInt("IntroComplete", 1);
  }
  ~StoryStreet() override {
    engine::Time::timeScale(1);
    for (engine::Event<>* e : {&Storyline::e_StartQuest, &Storyline::e_FinishQuest})
      e->Unsubscribe(this);
    Storyline::e_FinishQuestWithName.Unsubscribe(this);
  }
  void SetUp() override { Load(); }
  void Load(const char* scene = "test/StoryStreet") {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(scene)));
    Step(20);  // settle; the HUD's start messages, if any, are under way
    story = Storyline::Instance();
    hud = CanvasUIController::Instance();
    hints = PopUpMassages::Instance();
    ASSERT_TRUE(story && hud && hints);
  }

  // The messages waiting in the HUD's list, text only, and the list emptied.
  std::vector<std::string> TakeQueued() {
    std::vector<std::string> out;
    for (const Massage& m : hud->massageList) out.push_back(m.massage);
    hud->massageList.clear();
    return out;
  }
  // Steps until the HUD has shown every waiting message, writing each text the box
  // shows, in the order it shows them.
  std::vector<std::string> WatchShown(double seconds) {
    std::vector<std::string> shown;
    std::string last;
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Step();
      MassageBox* box = MassageBox::Instance();
      if (!box || !box->Busy() || !box->text) {
        last.clear();
        continue;
      }
      if (box->text->text != last) {
        last = box->text->text;
        shown.push_back(last);
      }
    }
    return shown;
  }
  std::string Text(const char* hintName) { return hints->GetHintByName(hintName)->displayedText; }
  HintSlot* Entry(const char* questName) {
    Quest* q = story->FindActiveQuest(questName);
    return q ? q->hintSlot.get() : nullptr;
  }
  bool SaveFileExists() { return std::filesystem::exists(GlobalSettings::SaveFilePath()); }

  // Writes "StartQuest", "FinishQuest" and "FinishQuestWithName:<name>" as raised.
  void RecordStoryEvents() {
    Storyline::e_StartQuest.Subscribe(this, [this] { events.push_back("StartQuest"); });
    Storyline::e_FinishQuest.Subscribe(this, [this] { events.push_back("FinishQuest"); });
    Storyline::e_FinishQuestWithName.Subscribe(
        this, [this](std::string name) { events.push_back("FinishQuestWithName:" + name); });
  }

  Storyline* story = nullptr;
  CanvasUIController* hud = nullptr;
  PopUpMassages* hints = nullptr;
  std::vector<std::string> events;
};

}  // namespace game
