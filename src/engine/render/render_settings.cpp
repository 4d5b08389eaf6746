/*
 * Registers the settings component and its enums by name, ties the component to the world's render
 * service while it is enabled, and finds the settings in force. OnEnable joins the service's list;
 * OnDisable and the destructor leave it through the record.
 */
#include "engine/render/render_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/render/render_service.h"

namespace engine {

ENGINE_REGISTER_ENUM(AmbientMode,
                     {{"Flat", AmbientMode::Flat}, {"Trilight", AmbientMode::Trilight}});
ENGINE_REGISTER_ENUM(FogMode, {{"Linear", FogMode::Linear},
                               {"Exponential", FogMode::Exponential},
                               {"ExponentialSquared", FogMode::ExponentialSquared}});

ENGINE_REGISTER_COMPONENT(RenderSettings, "RenderSettings") {
  t.Field("ambientMode", &RenderSettings::ambientMode)
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .Field("ambientEquatorColor", &RenderSettings::ambientEquatorColor)
      .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance);
}

// A missing world, service or enabled component each falls back to the static defaults. The
// reference may point into a live component, so it should not be kept beyond that component's
// life.
const RenderSettings& RenderSettings::Current() {
  static const RenderSettings defaults;
  World* world = World::CurrentOrNull();
  RenderService* rs = world ? world->FindService<RenderService>() : nullptr;
  const RenderSettings* s = rs ? rs->settings() : nullptr;
  return s ? *s : defaults;
}

// Leaving here as well covers destruction without a prior OnDisable, which would leave a dangling
// pointer in the service's list.
RenderSettings::~RenderSettings() {
  record_.Leave(*this);
}
void RenderSettings::OnEnable() {
  // Joins at the back of the list, so settings that are disabled and enabled again rank behind
  // those that stayed enabled.
  gameObject().world().GetService<RenderService>().Add(*this);
}
void RenderSettings::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
