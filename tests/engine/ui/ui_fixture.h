#pragma once

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "support/world_fixture.h"

namespace ui_testing {

using namespace engine;

// A headless world with a 1920x1080 screen and helpers to build a small
// interface in code. Canvases use the 1920x1080 reference, so canvas units
// are pixels until a test changes the screen.
class UiTest : public testing_support::WorldTest {
 protected:
  UiTest() : oldWidth_(Screen::width()), oldHeight_(Screen::height()) {
    Screen::SetSize(1920, 1080);
  }
  ~UiTest() override { Screen::SetSize(oldWidth_, oldHeight_); }

  UiService& ui() { return world.GetService<UiService>(); }

  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = Make(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
  }
  // An element at `x`, `y` (its lower-left corner, from the parent's lower
  // left) of `w` x `h` units.
  GameObject* Element(const std::string& name, GameObject* parent, float x, float y, float w,
                      float h) {
    GameObject* go = Make(name, parent);
    RectTransform& rt = RectTransformOf(*go);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return go;
  }
  Image* ImageAt(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    return Element(name, parent, x, y, w, h)->AddComponent<Image>();
  }
  // A button with an image, whose events are written to `events` as
  // "<name> down", "<name> up" and "<name> click".
  Button* ButtonAt(const std::string& name, GameObject* parent, float x, float y, float w = 100,
                   float h = 100) {
    GameObject* go = Element(name, parent, x, y, w, h);
    go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    b->onPointerDown.AddListener([this, name] { events.push_back(name + " down"); });
    b->onPointerUp.AddListener([this, name] { events.push_back(name + " up"); });
    b->onClick.AddListener([this, name] { events.push_back(name + " click"); });
    return b;
  }

  void Tap(Vector2 p, int finger = 0) {
    Input::PushEvent(InputEvent::TouchDown(finger, p));
    Input::PushEvent(InputEvent::TouchUp(finger, p));
    Step();
  }
  void Key(engine::Key k, bool down) {
    Input::PushEvent(down ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
    Step();
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  std::vector<std::string> events;

 private:
  int oldWidth_, oldHeight_;
};

}  // namespace ui_testing
