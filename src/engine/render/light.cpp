/*
 * Exposes the light's colour and intensity to scene data, and lists it with its world's
 * RenderService from enabling until it is disabled or destroyed.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/render/render_service.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light, "Light") {
  t.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

Light::~Light() {
  record_.Leave(*this);
}
void Light::OnEnable() {
  gameObject().world().GetService<RenderService>().Add(*this);
}
void Light::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
