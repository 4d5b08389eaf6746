#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/vector2.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class World;

// The interface of one world: its canvases, what lies under a screen point,
// what to draw, and the event system that routes pointers to elements.
// Nothing here is cached between calls: the hierarchy may change at any
// moment of a frame, and what a tap hits is what is there at the tap.
class UiService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Interface;
  explicit UiService(World& world);
  ~UiService() override;

  EventSystem& eventSystem() { return *events_; }

  // Canvases join while enabled (the one contract of service.h).
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled canvases, bottom first (by sortingOrder, then order of enabling).
  std::vector<Canvas*> canvases() const;

  // Every raycast target under the point, topmost first: active and enabled
  // graphics with raycastTarget, inside their masks and not hidden by them.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
  // The topmost one, or none.
  Graphic* Raycast(Vector2 screenPoint) const;

  // Per canvas, bottom canvas first, the visible elements in drawing order.
  std::vector<CanvasDrawList> BuildDrawLists() const;

  // Active elements named `nameOrPath` ("JumpBtn", or a path below a canvas
  // such as "Mask/JumpBtn"), topmost canvas first, then depth first.
  std::vector<GameObject*> FindElements(std::string_view nameOrPath) const;
  // The first of them, or none.
  GameObject* FindElement(std::string_view nameOrPath) const;

  void OnSceneUnloaded() override;

 private:
  std::vector<Canvas*> canvases_;  // in order of joining
  std::unique_ptr<EventSystem> events_;
};

}  // namespace engine
