#include "game/story/entry_stack.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EntryStack, "EntryStack") {
  t.Field("spacing", &EntryStack::spacing).Field("topPadding", &EntryStack::topPadding);
}

void EntryStack::LateUpdate() {
  Arrange();
}

void EntryStack::Arrange() {
  float y = -topPadding;
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    auto* rect = child.GetComponent<engine::RectTransform>();
    if (!rect) continue;
    // Anchored to the top edge with the pivot on top: y is the entry's upper edge.
    rect->anchorMin.y = rect->anchorMax.y = 1;
    rect->pivot.y = 1;
    rect->anchoredPosition.y = y;
    y -= rect->sizeDelta.y + spacing;
  }
}

}  // namespace game
