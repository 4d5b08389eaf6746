#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_settings.h"

namespace engine {

class MeshRenderer;
class Outline;
class Light;
struct Texture;

// Shapes of one mesh that look the same: the GPU draws them with one call.
struct DrawBatch {
  PrimitiveType mesh = PrimitiveType::Cube;
  Material material;
  std::vector<Matrix4x4> models;  // object-to-world, one per shape
  float distance = 0;             // transparent batches: from the camera, for sorting
  // Opaque batches: each shape's distance from the camera to its box (0
  // inside it), in step with `models`, nearest first, so near shapes hide
  // far pixels before those pay for their shading.
  std::vector<float> distances;
};

// The rim around the shapes under one Outline.
struct OutlineDraw {
  Color color;
  float width = 0;  // pixels
  bool throughWalls = false;
  struct Shape {
    PrimitiveType mesh;
    Matrix4x4 model;
  };
  std::vector<Shape> shapes;
};

// The lights and air of the scene, as the shaders take them.
struct Lighting {
  bool hasSun = false;
  Vector3 towardsSun{0, 1, 0};                      // unit vector from the surface to the light
  Color sunColor = Color::black();                  // colour × intensity
  Color ambientSky, ambientEquator, ambientGround;  // equal in Flat mode
  Color skyTop, skyHorizon, skyBottom;              // the sky gradient
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor;
  float fogDensity = 0, fogStart = 0, fogEnd = 1;
};

// What one camera draws.
struct CameraPass {
  Matrix4x4 view, projection;
  Vector3 position;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;
  std::shared_ptr<Texture> target;     // none: the screen
  int width = 0, height = 0;           // pixels of the target
  std::vector<DrawBatch> opaque;       // by mesh, then look; shapes nearest first
  std::vector<DrawBatch> transparent;  // one shape each, farthest first
  std::vector<OutlineDraw> outlines;
  // Counts for the debug overlay and the tests.
  int shapesConsidered = 0, shapesCulled = 0;
};

// Works out what `camera` draws of `renderers` at a target of `width` x
// `height` pixels: the shapes on its layers whose boxes meet its view,
// grouped into batches by mesh and look. Needs no GPU.
CameraPass BuildCameraPass(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                           const std::vector<Outline*>& outlines, int width, int height);

// The lighting of a scene from its lights and settings (none: the defaults).
Lighting BuildLighting(const std::vector<Light*>& lights, const RenderSettings* settings);

// Cameras in drawing order: texture targets first, then by depth (stable).
std::vector<Camera*> CamerasInDrawOrder(std::vector<Camera*> cameras);

}  // namespace engine
