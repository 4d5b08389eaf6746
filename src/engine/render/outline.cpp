/*
 * Makes an outline's colour, width and mode loadable from scene data, and lists it with its
 * world's RenderService while enabled. It does no drawing itself; leaving in the destructor as
 * well covers destruction without a prior disable.
 */
#include "engine/render/outline.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/render/render_service.h"

namespace engine {

ENGINE_REGISTER_ENUM(OutlineMode, {{"OutlineVisible", OutlineMode::OutlineVisible},
                                   {"OutlineAll", OutlineMode::OutlineAll}});

ENGINE_REGISTER_COMPONENT(Outline, "Outline") {
  t.Field("color", &Outline::color).Field("width", &Outline::width).Field("mode", &Outline::mode);
}

Outline::~Outline() {
  record_.Leave(*this);
}
void Outline::OnEnable() {
  gameObject().world().GetService<RenderService>().Add(*this);
}
void Outline::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
