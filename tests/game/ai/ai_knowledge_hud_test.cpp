// The shared knowledge talking to the HUD in the test street: ghost mode's two
// messages go through the HUD's message list into the message box, and an open
// full-screen panel stops the message box's clock.
#include <gtest/gtest.h>

#include <string>

#include "ai_test_support.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/hud/i_panel.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage_box.h"
#include "support/result_check.h"

namespace game {
namespace {

class KnowledgeOnTheHud : public AiWorldTest {
 protected:
  KnowledgeOnTheHud() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/HudStreet")));
    // The street's own arrival hint would join the messages under test.
    if (engine::GameObject* hint = engine::GameObject::Find("HintOnArrival"))
      hint->SetActive(false);
    data = Make("AIData")->AddComponent<AIDataAboutPlayer>();
    Step(20);
  }
  std::string HintText(const std::string& name) {
    PopUp* hint = PopUpMassages::Instance()->GetHintByName(name);
    return hint ? hint->displayedText : "";
  }
  // The message box's text after `frames` frames, or "" while it is closed.
  std::string BoxAfter(int frames) {
    Step(frames);
    MassageBox* box = MassageBox::Instance();
    return box && box->Busy() ? box->text->text : "";
  }
  AIDataAboutPlayer* data = nullptr;
};

class Panel : public engine::Component, public IPanel {
 public:
  void ClosePanel() override {}
};

TEST_F(KnowledgeOnTheHud, GhostModeSaysWhenItBeginsAndWhenItEnds) {
  ASSERT_TRUE(CanvasUIController::Instance() && MassageBox::Instance() &&
              PopUpMassages::Instance());
  const std::string on = HintText("GhostModeEnabled"), off = HintText("GhostModeOff");
  ASSERT_FALSE(on.empty());
  ASSERT_FALSE(off.empty());
  // How often and how long a hint shows are the scene's to say; the street says nothing of these.
  for (const char* name : {"GhostModeEnabled", "GhostModeOff"}) {
    PopUp* hint = PopUpMassages::Instance()->GetHintByName(name);
    hint->showLimit = 5;
    hint->interval = 4;
  }
  EXPECT_EQ(BoxAfter(0), "");
  data->GhostModeEnabler();
  EXPECT_EQ(BoxAfter(60), on);
  StepSeconds(178);
  EXPECT_EQ(BoxAfter(0), "") << "the first message has long closed";
  EXPECT_TRUE(data->ghostMode);
  EXPECT_EQ(BoxAfter(150), off);
  EXPECT_FALSE(data->ghostMode);
}

TEST_F(KnowledgeOnTheHud, AnOpenPanelStopsTheMessageBoxUntilItCloses) {
  MassageBox* box = MassageBox::Instance();
  ASSERT_TRUE(box);
  auto* panel = Make("Keypad")->AddComponent<Panel>();
  data->openedPanel(panel);
  EXPECT_TRUE(box->pauseMassage);
  data->openedPanel(nullptr);
  EXPECT_FALSE(box->pauseMassage);
}

}  // namespace
}  // namespace game
