/*
 * Turns raw pointer events into handler calls on interface objects, keeping one PointerState per
 * pointer id. A press fixes the objects for press, click and drag; later moves and the release go
 * to those rather than to whatever lies underneath. A release runs as a move first, then as an up
 * that clears the press. The mouse's state outlives its release because it also holds the hovered
 * objects.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

// The handlers of type H on one object that are live enough to be told.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject& go) {
  // Refs are collected before a handler is called, so one that adds or removes components can't
  // upset the loop over them.
  std::vector<Ref<Component>> out;
  for (const auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

// The first object from `go` up through its parents with a handler of type H.
template <class H>
GameObject* HandlerAbove(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<H>(t->gameObject()).empty()) return &t->gameObject();
  return nullptr;
}

// Tells every handler H on `go`; returns whether there was one.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  auto handlers = HandlersOn<H>(*go);
  // An earlier handler may have destroyed or disabled this one, so each is checked again just
  // before its call.
  for (auto& r : handlers)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  return !handlers.empty();
}

}  // namespace

GameObject* EventSystem::ObjectUnder(Vector2 p) const {
  Graphic* g = ui_.Raycast(p);
  return g ? &g->gameObject() : nullptr;
}

GameObject* EventSystem::pressedBy(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() || !it->second.down ? nullptr : it->second.press.get();
}

void EventSystem::OnPointer(const PointerEvent& e) {
  PointerState& s = pointers_[e.pointerId];
  s.data.pointerId = e.pointerId;
  switch (e.phase) {
    case PointerPhase::Down:
      // A second down with no up in between ends the first press as cancelled: it gets its up call
      // but no click.
      if (s.down) Up(s, true);
      s.data.delta = {};
      s.data.position = e.position;
      if (e.pointerId == kMousePointerId) UpdateHover(s);
      Down(s);
      break;
    case PointerPhase::Move:
      Move(s, e.position);
      if (e.pointerId == kMousePointerId) UpdateHover(s);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (s.down) {
        // The last step counts as movement. It can still start a drag, and if that belongs to
        // another object s.press is cleared and Up sends no click.
        Move(s, e.position);
        Up(s, e.phase == PointerPhase::Cancel);
      }
      if (e.pointerId == kMousePointerId) {
        UpdateHover(s);
      } else {
        pointers_.erase(e.pointerId);  // a finger that lifted is gone
      }
      break;
  }
}

void EventSystem::Down(PointerState& s) {
  PointerEventData& d = s.data;
  d.pressPosition = d.position;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  s.down = true;
  GameObject* over = ObjectUnder(d.position);
  GameObject* pressed = HandlerAbove<IPointerDownHandler>(over);
  if (pressed) {
    d.pointerPress = pressed;
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    // With no down handler above, a click handler counts as the pressed object, so pressedBy still
    // reports it.
    pressed = HandlerAbove<IPointerClickHandler>(over);
  }
  s.press = pressed;
  // Looked up apart from the press: a child with a down handler may be pressed while its parent
  // takes the click.
  s.click = HandlerAbove<IPointerClickHandler>(over);
  // Begin and end calls go to this object too, so an object without an IDragHandler gets neither.
  s.drag = HandlerAbove<IDragHandler>(over);
  d.pointerPress = pressed;
  if (GameObject* drag = s.drag.get())
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& s, Vector2 p) {
  PointerEventData& d = s.data;
  d.delta = p - d.position;
  d.position = p;
  if (!s.down) return;
  d.pointerPress = s.press.get();
  GameObject* drag = s.drag.get();
  if (!drag) return;
  // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 pixels
  // and starts the drag.
  if (!d.dragging &&
      (!d.useDragThreshold || (d.position - d.pressPosition).magnitude() >= dragThreshold)) {
    d.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // A drag taken by someone other than the pressed element ends that press
    // without a click (a panel scrolled from one of its buttons).
    if (GameObject* pressed = s.press.get(); pressed && pressed != drag) {
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      s.press.reset();
      d.eligibleForClick = false;
    }
  }
  // The move that starts a drag also lands here, with its own delta only and not the smaller moves
  // before it.
  if (d.dragging && d.delta.sqrMagnitude() > 0)
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Up(PointerState& s, bool cancelled) {
  PointerEventData& d = s.data;
  GameObject* pressed = s.press.get();
  d.pointerPress = pressed;
  if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (!cancelled && pressed && d.eligibleForClick) {
    // Looks again at the release point, so a press that slides from one button to another clicks
    // neither.
    GameObject* clickHere = HandlerAbove<IPointerClickHandler>(ObjectUnder(d.position));
    if (clickHere && clickHere == s.click.get())
      Execute<IPointerClickHandler>(clickHere,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging)
    if (GameObject* drag = s.drag.get())
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  s.down = false;
  d.dragging = false;
  d.pointerPress = nullptr;
  s.press.reset();
  s.click.reset();
  s.drag.reset();
}

void EventSystem::UpdateHover(PointerState& s) {
  std::vector<Ref<GameObject>> now;
  for (Transform* t = [&]() -> Transform* {
         GameObject* over = ObjectUnder(s.data.position);
         return over ? &over->transform() : nullptr;
       }();
       t; t = t->parent())
    now.emplace_back(&t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  // Exits go out before enters, and objects in both lists get neither, so moving between two
  // children of one panel leaves the panel itself undisturbed.
  for (const auto& old : s.hovered)
    if (old && !contains(now, old))
      Execute<IPointerExitHandler>(old.get(),
                                   [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  for (const auto& n : now)
    if (!contains(s.hovered, n))
      Execute<IPointerEnterHandler>(n.get(),
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
  s.hovered = std::move(now);
}

}  // namespace engine
