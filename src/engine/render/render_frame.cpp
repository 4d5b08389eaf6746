/*
 * Turns cameras, lights and shape components into plain data that a device can draw without
 * looking at the scene again. BuildCameraPass sets up the matrices, drops shapes outside the view,
 * then sorts the rest into shared opaque batches, single transparent shapes and outlines.
 * BuildLighting reduces the lights to one sun and copies the sky, ambient and fog values.
 * CamerasInDrawOrder fixes the order in which the passes are to be built. Nothing is remembered
 * between calls, so the result depends on the arguments and the components they point to.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"

namespace engine {
namespace {

// Looks are grouped by exact value; the key orders batches by mesh first, so
// the GPU binds each mesh once.
using LookKey = std::tuple<int, float, float, float, float, float, float, float>;

// Separate material objects with equal values here count as one look. A material field that
// changes the drawing must be part of this key, or shapes that differ in it would all be drawn
// with the material of the first one.
LookKey KeyOf(PrimitiveType mesh, const Material& m) {
  return {static_cast<int>(mesh), m.color.r,    m.color.g,   m.color.b, m.color.a,
          m.emission.r,           m.emission.g, m.emission.b};
}

// Bit n of the mask stands for layer n: mask 5 (binary 101) accepts layers 0 and 2. The layer must
// lie in 0 to 31, as a larger shift of a 32-bit value is undefined.
bool OnLayers(const Component& c, std::int32_t mask) {
  int layer = c.gameObject().layer();
  return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

// Sorts indices instead of the matrices so that `models` and `distances` get the same permutation
// and stay in step. Distances {5, 2, 9} give the order {1, 0, 2}; equal distances keep their
// order.
void SortNearestFirst(DrawBatch& b) {
  std::vector<size_t> order(b.models.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return b.distances[x] < b.distances[y]; });
  std::vector<Matrix4x4> models;
  std::vector<float> distances;
  models.reserve(order.size());
  distances.reserve(order.size());
  for (size_t i : order) {
    models.push_back(b.models[i]);
    distances.push_back(b.distances[i]);
  }
  b.models = std::move(models);
  b.distances = std::move(distances);
}

}  // namespace

CameraPass BuildCameraPass(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                           const std::vector<Outline*>& outlines, int width, int height) {
  CameraPass pass;
  pass.width = width;
  pass.height = height;
  pass.view = camera.worldToCameraMatrix();
  // A perspective matrix needs a near plane above zero and a far plane beyond it. With near 0.3
  // and far 0.1, far becomes 0.3003.
  float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
  float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
  pass.projection = Matrix4x4::Perspective(camera.fieldOfView,
                                           static_cast<float>(width) / static_cast<float>(height),
                                           nearPlane, farPlane);
  pass.position = camera.transform().position();
  pass.clearFlags = camera.clearFlags;
  pass.backgroundColor = camera.backgroundColor;
  pass.target = camera.targetTexture;

  // Projection times view yields a frustum in world space, the space of the shapes' bounds.
  Frustum frustum = Frustum::FromMatrix(pass.projection * pass.view);
  std::map<LookKey, size_t> batchOf;
  for (MeshRenderer* r : renderers) {
    // Shapes rejected here are not counted, so considered minus culled is the number that reach a
    // batch.
    if (!r->isActiveAndEnabled() || !OnLayers(*r, camera.cullingMask)) continue;
    ++pass.shapesConsidered;
    if (!frustum.Intersects(r->bounds())) {
      ++pass.shapesCulled;
      continue;
    }
    const Material& look = r->sharedMaterial ? *r->sharedMaterial : DefaultMaterial();
    // Blending needs far shapes drawn before near ones whatever their mesh, so transparent shapes
    // are never grouped.
    if (look.transparent()) {
      DrawBatch b{r->mesh, look, {r->localToWorldMatrix()}, 0, {}};
      b.distance = Vector3::Distance(r->bounds().center, pass.position);
      pass.transparent.push_back(std::move(b));
      continue;
    }
    // The current size is the index the new batch will get, so the push must follow at once. A
    // known key keeps its old index.
    auto [it, added] = batchOf.try_emplace(KeyOf(r->mesh, look), pass.opaque.size());
    if (added) pass.opaque.push_back({r->mesh, look, {}, 0, {}});
    DrawBatch& batch = pass.opaque[it->second];
    batch.models.push_back(r->localToWorldMatrix());
    batch.distances.push_back(std::sqrt(r->bounds().SqrDistance(pass.position)));
  }
  for (DrawBatch& b : pass.opaque) SortNearestFirst(b);
  // Batches in key order: mesh, then look.
  std::vector<std::pair<LookKey, size_t>> order(batchOf.begin(), batchOf.end());
  std::vector<DrawBatch> sorted;
  sorted.reserve(order.size());
  // The map iterates in key order, so `order` is already sorted; the batches are moved out and the
  // old vector is replaced whole.
  for (auto& [key, index] : order) sorted.push_back(std::move(pass.opaque[index]));
  pass.opaque = std::move(sorted);
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                   [](const DrawBatch& a, const DrawBatch& b) { return a.distance > b.distance; });

  for (Outline* o : outlines) {
    if (!o->isActiveAndEnabled() || o->width <= 0) continue;
    OutlineDraw d{o->color, o->width, o->mode == OutlineMode::OutlineAll, {}};
    for (MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>()) {
      if (!r->enabled() || !OnLayers(*r, camera.cullingMask) || !frustum.Intersects(r->bounds()))
        continue;
      d.shapes.push_back({r->mesh, r->localToWorldMatrix()});
    }
    if (!d.shapes.empty()) pass.outlines.push_back(std::move(d));
  }
  return pass;
}

// The enabled light with the highest intensity becomes the sun, and on a tie the earlier one in
// the list wins. With no enabled light, `hasSun` stays false and the defaults of Lighting remain.
Lighting BuildLighting(const std::vector<Light*>& lights, const RenderSettings* settings) {
  static const RenderSettings defaults;
  const RenderSettings& s = settings ? *settings : defaults;
  Lighting l;
  const Light* sun = nullptr;
  for (const Light* light : lights)
    if (light->isActiveAndEnabled() && (!sun || light->intensity > sun->intensity)) sun = light;
  if (sun) {
    l.hasSun = true;
    // The light's forward runs along its rays, so it is negated to point back at the light.
    l.towardsSun = -sun->transform().forward().normalized();
    l.sunColor = sun->color * sun->intensity;
    l.sunColor.a = 1;
  }
  if (s.ambientMode == AmbientMode::Flat) {
    l.ambientSky = l.ambientEquator = l.ambientGround = s.ambientLight;
  } else {
    l.ambientSky = s.ambientSkyColor;
    l.ambientEquator = s.ambientEquatorColor;
    l.ambientGround = s.ambientGroundColor;
  }
  for (Color* c : {&l.ambientSky, &l.ambientEquator, &l.ambientGround}) {
    *c = *c * std::max(0.0f, s.ambientIntensity);
    c->a = 1;
  }
  l.skyTop = s.ambientSkyColor;
  l.skyHorizon = s.ambientEquatorColor;
  l.skyBottom = s.ambientGroundColor;
  l.fog = s.fog;
  l.fogMode = s.fogMode;
  l.fogColor = s.fogColor;
  l.fogDensity = s.fogDensity;
  l.fogStart = s.fogStartDistance;
  // Keeps the end past the start, so a linear ramp never has zero length: start 20 and end 20 give
  // 20.001.
  l.fogEnd = std::max(s.fogEndDistance, s.fogStartDistance + 1e-3f);
  return l;
}

// Takes the list by value, so the caller's order is untouched. Depth counts only within a group: a
// texture camera of depth 5 still precedes a screen camera of depth -1, so its texture is filled
// before the screen can show it.
std::vector<Camera*> CamerasInDrawOrder(std::vector<Camera*> cameras) {
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return cameras;
}

}  // namespace engine
