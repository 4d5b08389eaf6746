#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "support/screen_size.h"
#include "support/world_fixture.h"

namespace testing_support {

// A headless world with a 1920x1080 screen and helpers to build a small
// interface in code. Canvases use the 1920x1080 reference, so canvas units
// are pixels until a test changes the screen. The interface tests and the
// input tests (touch controls, keys that press buttons) both build on it.
class UiTest : public WorldTest {
 protected:
  engine::UiService& ui() { return world.GetService<engine::UiService>(); }

  engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* go = Make(name);
    engine::Canvas* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
  }
  // An element at `x`, `y` (its lower-left corner, from the parent's lower
  // left) of `w` x `h` units.
  engine::GameObject* Element(const std::string& name, engine::GameObject* parent, float x, float y,
                              float w, float h) {
    engine::GameObject* go = Make(name, parent);
    engine::RectTransform& rt = engine::RectTransformOf(*go);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return go;
  }
  engine::Image* ImageAt(const std::string& name, engine::GameObject* parent, float x, float y,
                         float w, float h) {
    return Element(name, parent, x, y, w, h)->AddComponent<engine::Image>();
  }
  // A button with an image, whose events are written to `events` as
  // "<name> down", "<name> up" and "<name> click".
  engine::Button* ButtonAt(const std::string& name, engine::GameObject* parent, float x, float y,
                           float w = 100, float h = 100) {
    engine::GameObject* go = Element(name, parent, x, y, w, h);
    go->AddComponent<engine::Image>();
    engine::Button* b = go->AddComponent<engine::Button>();
    b->onPointerDown.AddListener([this, name] { events.push_back(name + " down"); });
    b->onPointerUp.AddListener([this, name] { events.push_back(name + " up"); });
    b->onClick.AddListener([this, name] { events.push_back(name + " click"); });
    return b;
  }

  void Tap(engine::Vector2 p, int finger = 0) {
    engine::Input::PushEvent(engine::InputEvent::TouchDown(finger, p));
    engine::Input::PushEvent(engine::InputEvent::TouchUp(finger, p));
    Step();
  }
  void Key(engine::Key k, bool down) {
    engine::Input::PushEvent(down ? engine::InputEvent::KeyDown(k) : engine::InputEvent::KeyUp(k));
    Step();
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  std::vector<std::string> events;

 private:
  ScreenSize screen_{1920, 1080};
};

}  // namespace testing_support
