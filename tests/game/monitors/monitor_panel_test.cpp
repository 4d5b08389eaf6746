// The shared monitor panel: its parts, the slider's reports, the colour squares,
// the picture's size, the open and close sequences with their events, and the
// catch that closes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/ai/ai_data_about_player.h"
#include "game/hud/canvas_ui_controller.h"
#include "monitor_room_fixture.h"

namespace game {
namespace {

// Drives the shared panel through its opening and closing sequences and checks its widgets,
// callbacks, events and the HUD around it. OpenWith records slider reports in `reported` and
// counts button calls in `pressed`, so a test can tell what reached a station's callbacks. Because
// calls made during a sequence are ignored, the helpers let 0.6 seconds of frames pass before
// going on. Event handlers are subscribed under `this`, the key by which the fixture's destructor
// removes them.
class MonitorPanelTest : public MonitorRoom {
 protected:
  // Asks for the action button, but not for a picture or colour squares. `start` is where the
  // slider begins, and it matters when withSlider is true.
  void OpenWith(const std::string& text, bool withSlider, std::int32_t start = 0) {
    panel->OpenPanel(
        text, [this](std::int32_t v) { reported.push_back(v); }, [this] { ++pressed; }, withSlider,
        true, false, nullptr, false, "", start);
    StepSeconds(0.6);
    ASSERT_TRUE(panel->IsActive());
  }
  std::vector<std::int32_t> reported;
  int pressed = 0;
};

TEST_F(MonitorPanelTest, EveryPartIsFoundAndHiddenBeforeTheFirstOpening) {
  EXPECT_TRUE(panel->slider && panel->actionButton && panel->closeBtn && panel->screenText &&
              panel->image && panel->RGBCodePanel && panel->timelinePlayer);
  EXPECT_EQ(panel->actionButton->gameObject().name(), "AcceptActionBtn");
  EXPECT_EQ(panel->closeBtn->gameObject().name(), "CancelBtn");
  EXPECT_EQ(panel->codeImages.size(), 4u);
  EXPECT_FALSE(panel->slider->gameObject().activeSelf());
  EXPECT_FALSE(panel->actionButton->gameObject().activeSelf());
  EXPECT_FALSE(panel->image->gameObject().activeSelf());
  EXPECT_FALSE(panel->RGBCodePanel->activeSelf());
  EXPECT_FALSE(panel->IsActive() || panel->InProcess());
  EXPECT_FALSE(panel->panelObject->activeSelf()) << "the panel starts hidden";
  // Its labels woke with the scene and show their texts.
  for (const char* button : {"CancelBtn", "AcceptActionBtn"})
    EXPECT_NE(
        engine::FindChildComponent<engine::Text>(
            engine::FindChildComponent<engine::Button>(panel->transform(), button)->transform(),
            "Label")
            ->text,
        "")
        << button;
}

TEST_F(MonitorPanelTest, TheSliderReportsEveryChangeRoundedAndOnceMoreOnClosing) {
  // Lets the slider hold fractions, so that the rounding seen below happens on the way to the
  // callback and not in the slider itself.
  panel->slider->wholeNumbers(false);
  OpenWith("dial", true, 5);
  ASSERT_EQ(reported, std::vector<std::int32_t>{5})
      << "the start value reaches the callback at once";
  struct Case {
    float value;
    std::int32_t sent;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0 and 99.5 gives 100. The
  // order matters at the end of the table, because the last value is the one reported again on
  // closing, which is expected to be 0.
  const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {7.49f, 7}, {7.51f, 8}, {99.5f, 100}, {0.5f, 0}};
  for (const Case& c : cases) {
    panel->slider->value(c.value);
    EXPECT_EQ(reported.back(), c.sent) << c.value;
  }
  // Emptied so that the report made by closing stands alone in the list.
  reported.clear();
  Close();
  EXPECT_EQ(reported, std::vector<std::int32_t>{0}) << "the last value once more as it closes";
  // Without the slider, closing reports nothing.
  reported.clear();
  OpenWith("no dial", false);
  Close();
  EXPECT_TRUE(reported.empty());
}

TEST_F(MonitorPanelTest, TheActionButtonCallsTheStationsButtonCallback) {
  OpenWith("button", false);
  ASSERT_TRUE(ButtonShown());
  // Raises the button's event directly, without any key or touch; the keyboard route has its own
  // test.
  panel->actionButton->onClick.Invoke();
  EXPECT_EQ(pressed, 1);
  Close();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(MonitorPanelTest, ColourSquaresShowOnlyWhenTheCodeFitsTheRow) {
  struct Case {
    const char* what;
    std::string code;
    std::size_t squares;
    bool shown;
    std::vector<int> digits;  // per square, -1 = left as it was
  };
  // A digit picks an entry of the two tables below: "2101" gives blue square, green triangle, red
  // circle, green triangle. The code's length must equal the number of squares or the row stays
  // hidden. In "2131" the 3 has no entry, so the third square keeps its look while the row is
  // still shown.
  const Case cases[] = {
      {"four digits, four squares", "2101", 4, true, {2, 1, 0, 1}},
      {"four digits, three squares", "2101", 3, false, {}},
      {"three digits, four squares", "210", 4, false, {}},
      {"a digit without a colour", "2131", 4, true, {2, 1, -1, 1}},
      {"an empty code", "", 4, false, {}},
  };
  const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  const char* shapes[] = {"\u25CF", "\u25B2", "\u25A0"};
  const engine::Color untouched{0.25f, 0.25f, 0.25f, 1};
  // Keeps hold of all four squares, since the cases shorten panel->codeImages and the next one has
  // to fill it again from here.
  std::vector<engine::Ref<engine::Image>> all = panel->codeImages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->codeImages.assign(all.begin(), all.begin() + static_cast<long>(c.squares));
    // Greys and empties the whole row first; otherwise a colour or shape left by the case before
    // could pass for one set now, and the square skipped for digit 3 could not be told apart.
    for (auto& square : all) {
      square->color = untouched;
      square->GetComponentInChildren<engine::Text>(true)->text = "";
    }
    panel->OpenPanel("code", nullptr, nullptr, false, false, false, nullptr, true, c.code);
    StepSeconds(0.6);
    EXPECT_EQ(SquaresShown(), c.shown);
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      int d = c.digits[i];
      engine::Image* square = panel->codeImages[i].get();
      EXPECT_EQ(square->color, d < 0 ? untouched : colours[d]) << "square " << i;
      EXPECT_EQ(square->GetComponentInChildren<engine::Text>(true)->text, d < 0 ? "" : shapes[d])
          << "square " << i;
    }
    Close();
  }
}

// Both sides are scaled alike, so the picture keeps its proportions: a sprite 100 by 50 would be
// shown at 90 by 45.
TEST_F(MonitorPanelTest, ThePictureIsNineTenthsOfTheSprite) {
  auto sprite = engine::Assets::Get<engine::Sprite>("sprites/ui_rounded_rect.png");
  ASSERT_TRUE(sprite);
  panel->OpenPanel("picture", nullptr, nullptr, false, false, true, *sprite);
  StepSeconds(0.6);
  ASSERT_TRUE(Shown(panel->image.get()));
  EXPECT_EQ(panel->image->sprite, *sprite);
  engine::Vector2 size = panel->image->GetComponent<engine::RectTransform>()->sizeDelta;
  EXPECT_FLOAT_EQ(size.x, (*sprite)->size().x * 0.9f);
  EXPECT_FLOAT_EQ(size.y, (*sprite)->size().y * 0.9f);
  Close();
  EXPECT_FALSE(Shown(panel->image.get()));
}

TEST_F(MonitorPanelTest, OpeningAndClosingAreIgnoredWhileTheSequencesRunAndRaiseTheirEvents) {
  std::vector<std::string> events;
  // The opened event comes while InProcess is still true, whereas the closed event below comes
  // after its sequence, with the panel neither active nor in process. Handlers of the first
  // therefore act on a panel that is still opening.
  MonitorPanel::e_MonitorPanelOpened.Subscribe(this, [&](MonitorPanel* p) {
    events.push_back(p == panel ? "opened" : "opened by another");
    EXPECT_TRUE(p->InProcess()) << "raised as the opening sequence starts";
  });
  MonitorPanel::e_MonitorPanelClosed.Subscribe(this, [&] {
    events.push_back("closed");
    EXPECT_FALSE(panel->IsActive() || panel->InProcess());
  });
  panel->OpenPanel("first", nullptr, nullptr);
  // Two frames leave the opening sequence under way. The second opening and the closing are both
  // dropped, not queued, so the panel still ends up open with the text "first".
  Step(2);
  panel->OpenPanel("second", nullptr, nullptr);
  panel->ClosePanel();
  StepSeconds(0.6);
  EXPECT_TRUE(panel->IsActive());
  EXPECT_EQ(ScreenText(), "first");
  panel->OpenPanel("third", nullptr, nullptr);
  EXPECT_EQ(ScreenText(), "first") << "open already";
  panel->ClosePanel();
  Step(2);
  // The same in the other direction: during the closing sequence a repeated close and a new
  // opening have no effect.
  panel->ClosePanel();
  panel->OpenPanel("fourth", nullptr, nullptr);
  StepSeconds(0.6);
  EXPECT_FALSE(panel->IsActive());
  // Five of the seven calls were ignored, and none of them may add an event: one pair is all that
  // remains.
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(MonitorPanelTest, ACatchClosesTheOpenPanel) {
  OpenWith("caught", true, 30);
  // The player data knows which panel is open. Raising the catch flag there is enough to close it,
  // with no ClosePanel call from the test, and the entry is cleared as well.
  ASSERT_EQ(AIDataAboutPlayer::Instance()->openedPanel(), panel);
  AIDataAboutPlayer::Instance()->CathchUpInProcess(true);
  StepSeconds(0.6);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(engine::GameObject::Find("MonitorPanel")
                   ->transform()
                   .Find("Panel")
                   ->gameObject()
                   .activeSelf());
  EXPECT_EQ(AIDataAboutPlayer::Instance()->openedPanel(), nullptr);
  EXPECT_EQ(reported.back(), 30) << "the slider still reports as it closes";
  // Lowers the flag again so that the shared instance is not left with a catch in progress.
  AIDataAboutPlayer::Instance()->CathchUpInProcess(false);
}

TEST_F(MonitorPanelTest, SliderDeactivationAtTheOpeningLeavesTheSliderReadOnly) {
  // The handler runs as the opening starts, so this also shows that the rest of the opening does
  // not undo the lock. The slider stays visible; it just cannot be moved.
  MonitorPanel::e_MonitorPanelOpened.Subscribe(this,
                                               [](MonitorPanel* p) { p->SliderDeactivation(); });
  OpenWith("locked dial", true, 20);
  EXPECT_TRUE(SliderShown());
  EXPECT_FALSE(panel->slider->interactable());
  Close();
  // Without this the handler would lock the second opening too, and the test could not show that
  // the panel frees the slider by itself.
  MonitorPanel::e_MonitorPanelOpened.Unsubscribe(this);
  OpenWith("free dial", true, 20);
  EXPECT_TRUE(panel->slider->interactable()) << "each opening makes it movable again";
}

TEST_F(MonitorPanelTest, HudMessagesWaitWhileThePanelIsOnScreen) {
  CanvasUIController* hud = CanvasUIController::Instance();
  ASSERT_TRUE(hud);
  panel->OpenPanel("busy", nullptr, nullptr);
  // One frame takes the panel into its opening before the message arrives.
  Step();
  hud->ShowHintMassage("Closed");
  StepSeconds(2);
  EXPECT_EQ(hud->MassageListCount(), 1) << "the message waits under the panel";
  Close();
  StepSeconds(1);
  EXPECT_EQ(hud->MassageListCount(), 0) << "and shows once the panel has gone";
}

TEST_F(MonitorPanelTest, EnterPressesTheActionButtonAndEscapeClosesThePanel) {
  OpenWith("keys", false);
  // Key down and key up each get a frame of their own, so the press is seen before the release.
  auto press = [this](engine::Key k) {
    engine::Input::PushEvent(engine::InputEvent::KeyDown(k));
    Step();
    engine::Input::PushEvent(engine::InputEvent::KeyUp(k));
    Step();
  };
  press(engine::Key::Enter);
  EXPECT_EQ(pressed, 1);
  press(engine::Key::Escape);
  StepSeconds(0.6);
  EXPECT_FALSE(panel->IsActive());
  // The count stays at 1 because closing hid the action button, and Enter must not reach its
  // callback after that.
  press(engine::Key::Enter);
  EXPECT_EQ(pressed, 1) << "a hidden button takes no key";
}

}  // namespace
}  // namespace game
