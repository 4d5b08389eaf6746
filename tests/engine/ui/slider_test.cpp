#include "engine/ui/slider.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

struct SliderTest : UiTest {
  GameObject* canvas = MakeCanvas();
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;

  SliderTest() {
    // The slider's track runs from x = 100 to 300.
    GameObject* go = Element("Slider", canvas, 100, 100, 200, 20);
    GameObject* area = Element("FillArea", go, 0, 0, 200, 20);
    fill = &RectTransformOf(*Element("Fill", area, 0, 0, 0, 0));
    GameObject* track = Element("HandleArea", go, 0, 0, 200, 20);
    handle = &RectTransformOf(*Element("Handle", track, 0, 0, 20, 20));
    go->AddComponent<Image>();
    slider = go->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->maxValue(10);
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
};

TEST_F(SliderTest, SettingClampsAndNotifiesOnlyChanges) {
  struct Step {
    float set;
    float value;
    bool notified;
  } steps[] = {
      {12, 10, true},   // clamped to the top
      {10, 10, false},  // no change, no notice
      {-3, 0, true},    // clamped to the bottom
      {-8, 0, false},   // clamps to where it already is
      {4.25f, 4.25f, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    changes.clear();
    slider->value(s.set);
    EXPECT_EQ(slider->value(), s.value);
    EXPECT_EQ(changes, s.notified ? std::vector<float>{s.value} : std::vector<float>{});
  }
  // Showing the value: the fill runs to it and the handle sits on it.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.425f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.425f);

  changes.clear();
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(slider->value(), 7);
  EXPECT_TRUE(changes.empty());
  // Narrowing the range drags the value in, and says so.
  slider->maxValue(5);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_EQ(changes, std::vector<float>{5});
}

TEST_F(SliderTest, WholeNumbersRoundHalvesToEven) {
  slider->wholeNumbers(true);
  struct Step {
    float set, value;
  } steps[] = {{2.5f, 2}, {3.5f, 4}, {3.4f, 3}, {9.7f, 10}, {-0.4f, 0}};
  for (const Step& s : steps) {
    slider->value(s.set);
    EXPECT_EQ(slider->value(), s.value) << s.set;
  }
  // Switching whole numbers on rounds the value that is there.
  slider->wholeNumbers(false);
  slider->value(6.6f);
  changes.clear();
  slider->wholeNumbers(true);
  EXPECT_EQ(slider->value(), 7);
  EXPECT_EQ(changes, std::vector<float>{7});
}

TEST_F(SliderTest, DraggingSetsTheValueUnderThePointer) {
  Input::PushEvent(InputEvent::TouchDown(0, {150, 110}));  // a quarter along the track
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  Input::PushEvent(InputEvent::TouchMove(0, {152, 110}));  // every move counts, however small
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.6f);
  Input::PushEvent(InputEvent::TouchMove(0, {900, 500}));  // beyond the end: the end
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  Input::PushEvent(InputEvent::TouchUp(0, {900, 500}));
  Step();
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 2.6f, 10}));

  slider->interactable(false);
  Tap({150, 110});
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

}  // namespace
}  // namespace engine
