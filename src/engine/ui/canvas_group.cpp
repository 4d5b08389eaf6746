/*
 * Registers CanvasGroup by name, with alpha as its one field.
 */
#include "engine/ui/canvas_group.h"

#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup") {
  t.Field("alpha", &CanvasGroup::alpha);
}

}  // namespace engine
