#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class RenderService;

// Draws one of the built-in shapes at its object's transform with a material.
// Scene data: {"type": "MeshRenderer", "mesh": "Cube", "material": {"color": "#C0A080"}}.
class MeshRenderer : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  // The material as assigned, possibly shared with other renderers (a
  // material file is one object for every renderer naming it). None draws
  // in plain light grey.
  std::shared_ptr<Material> sharedMaterial;

  MeshRenderer() = default;
  // A copy gets its own copy of a material that the original had made its own.
  MeshRenderer(const MeshRenderer& other);

  // This renderer's own material: the first call copies the shared one, so
  // that changing it (an enemy's marker turning red) changes no other renderer.
  Material& material();
  // Takes `m` as the material, shared with whoever else holds it (a stunned
  // robot switching to its busy look).
  void material(std::shared_ptr<Material> m);

  // The object-to-world matrix and the world box around the shape, worked out
  // again only after the transform or a parent moved.
  const Matrix4x4& localToWorldMatrix() const;
  Bounds bounds() const;

  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh() const;

  bool ownsMaterial_ = false;
  mutable std::uint64_t stamp_ = UINT64_MAX;
  mutable PrimitiveType stampMesh_ = PrimitiveType::Count;
  mutable Matrix4x4 matrix_;
  mutable Bounds bounds_;
  friend class RenderService;
  ServiceRecord<RenderService> record_;  // written by the service only
};

}  // namespace engine
