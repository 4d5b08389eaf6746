/*
 * Registers Mask with the data layer under its own name.
 */
#include "engine/ui/mask.h"

#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Mask, "Mask") {
  t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
