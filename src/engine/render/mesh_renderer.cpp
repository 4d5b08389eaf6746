/*
 * Holds a shape and its material for drawing, and caches the world matrix and box derived from the
 * transform. The renderer is listed with its world's RenderService while enabled. The material is
 * either shared or private to this renderer, and ownsMaterial_ records which, so that edits
 * through material() and copies of the renderer don't leak into others.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/render/render_service.h"
#include "engine/render/world_matrix.h"

namespace engine {

ENGINE_REGISTER_ENUM(PrimitiveType, {{"Cube", PrimitiveType::Cube},
                                     {"Sphere", PrimitiveType::Sphere},
                                     {"Capsule", PrimitiveType::Capsule},
                                     {"Cylinder", PrimitiveType::Cylinder},
                                     {"Plane", PrimitiveType::Plane},
                                     {"Quad", PrimitiveType::Quad},
                                     {"Cone", PrimitiveType::Cone}});

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
  t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::sharedMaterial);
}

// The cached matrix and the service record are left out on purpose of the list: the copy starts
// with stamps that force a refresh, and joins the service through its own OnEnable.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      sharedMaterial(other.sharedMaterial),
      ownsMaterial_(other.ownsMaterial_) {
  if (ownsMaterial_ && sharedMaterial) sharedMaterial = std::make_shared<Material>(*sharedMaterial);
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_ || !sharedMaterial) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                    : std::make_shared<Material>(DefaultMaterial());
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

void MeshRenderer::material(std::shared_ptr<Material> m) {
  sharedMaterial = std::move(m);
  // Marks the material as shared again, so the next call to material() copies it before handing it
  // out for changes.
  ownsMaterial_ = false;
}

void MeshRenderer::Refresh() const {
  std::uint64_t stamp = transform().changeCount();
  // Both stamps must match, since a new mesh changes the box even when the transform stands still.
  if (stamp == stamp_ && stampMesh_ == mesh) return;
  matrix_ = LocalToWorldMatrix(transform());
  bounds_ = TransformBounds(matrix_, BuiltinMesh(mesh).bounds);
  stamp_ = stamp;
  stampMesh_ = mesh;
}

const Matrix4x4& MeshRenderer::localToWorldMatrix() const {
  Refresh();
  return matrix_;
}

Bounds MeshRenderer::bounds() const {
  Refresh();
  return bounds_;
}

MeshRenderer::~MeshRenderer() {
  record_.Leave(*this);
}
void MeshRenderer::OnEnable() {
  gameObject().world().GetService<RenderService>().Add(*this);
}
void MeshRenderer::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
