/*
 * Checks what the renderer decides to draw, without a graphics device. Tests place shapes in a
 * world and turn them into a CameraPass, then look at its batches, their order and the culling
 * counts. Frustum and BuildLighting are also called directly with hand-made input. Expected
 * numbers follow from the 640 x 480 view and unit-sized shapes.
 */
#include "engine/render/render_frame.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_service.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class RenderFrameTest : public testing_support::WorldTest {
 protected:
  RenderFrameTest() {
    cam = Make("Camera")->AddComponent<Camera>();  // at the origin, looking along +z
  }
  // Without a material argument the renderer has a null shared material, and shapes made that way
  // with the same mesh still end up in one batch.
  MeshRenderer* Shape(Vector3 at, PrimitiveType mesh = PrimitiveType::Cube,
                      std::shared_ptr<Material> material = nullptr) {
    GameObject* go = Make("Shape");
    go->transform().position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = std::move(material);
    return r;
  }
  static std::shared_ptr<Material> Look(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
  }
  // Collects the world's renderers anew at each call, so changes made to shapes since the last
  // pass are seen. The empty braces stand for no outlines.
  CameraPass Pass() {
    RenderService& rs = world.GetService<RenderService>();
    return BuildCameraPass(*cam, rs.renderers(), {}, 640, 480);
  }
  Camera* cam;
};

TEST_F(RenderFrameTest, ShapesOutsideTheViewAreCulled) {
  struct Case {
    Vector3 at;
    bool seen;
  } cases[] = {
      {{0, 0, 10}, true},     // straight ahead
      {{0, 0, -10}, false},   // behind
      {{40, 0, 10}, false},   // far off to the right
      {{0, 30, 10}, false},   // above
      {{0, 0, 2000}, false},  // past the far plane
      {{8.0f, 0, 10}, true},  // the box pokes into the view at its edge (7.7 m)
  };
  for (const Case& c : cases) Shape(c.at);
  CameraPass pass = Pass();
  int seen = 0;
  for (const Case& c : cases) seen += c.seen;
  // Considered counts the shapes put to the view test, culled those it rejected: 6 in, 4 out, 2
  // left to draw.
  EXPECT_EQ(pass.shapesConsidered, 6);
  EXPECT_EQ(pass.shapesCulled, 6 - seen);
  ASSERT_EQ(pass.opaque.size(), 1u);
  ASSERT_EQ(pass.opaque[0].models.size(), static_cast<size_t>(seen));
  for (const Matrix4x4& m : pass.opaque[0].models) EXPECT_GT(m.GetPosition().z, 0);
}

TEST_F(RenderFrameTest, ShapesOfOneMeshAndLookShareABatch) {
  auto brick = Look(Color::red());
  for (int i = 0; i < 4; ++i) Shape({float(i), 0, 10}, PrimitiveType::Cube, brick);
  // An equal look written in place by another renderer joins the same batch.
  Shape({0, 1, 10}, PrimitiveType::Cube, Look(Color::red()));
  Shape({0, 2, 10}, PrimitiveType::Cube, Look(Color::blue()));
  Shape({0, 3, 10}, PrimitiveType::Sphere, brick);
  Shape({0, 4, 10}, PrimitiveType::Sphere, brick);
  CameraPass pass = Pass();
  // Five red cubes, one blue cube and two red spheres make three batches and eight shapes. Equal
  // looks are matched by value, since the fifth red cube has a material object of its own.
  ASSERT_EQ(pass.opaque.size(), 3u);
  size_t total = 0;
  for (const DrawBatch& b : pass.opaque) total += b.models.size();
  EXPECT_EQ(total, 8u);
  // Batches come mesh by mesh.
  EXPECT_EQ(pass.opaque[0].mesh, PrimitiveType::Cube);
  EXPECT_EQ(pass.opaque[2].mesh, PrimitiveType::Sphere);
  EXPECT_EQ(pass.opaque[2].models.size(), 2u);
  // The order of the two cube batches among themselves is not fixed here, so the red one is
  // searched for instead of indexed.
  bool fiveRed = false;
  for (const DrawBatch& b : pass.opaque)
    fiveRed |=
        b.mesh == PrimitiveType::Cube && b.material.color == Color::red() && b.models.size() == 5;
  EXPECT_TRUE(fiveRed);
}

TEST_F(RenderFrameTest, OpaqueShapesOfABatchComeNearestFirstWithTheirDistances) {
  auto brick = Look(Color::red());
  // Created out of order on purpose, so that creation order cannot pass for sorting.
  for (float z : {30.0f, 5.0f, 18.0f, 9.0f}) Shape({0, 0, z}, PrimitiveType::Cube, brick);
  CameraPass pass = Pass();
  ASSERT_EQ(pass.opaque.size(), 1u);
  const DrawBatch& b = pass.opaque[0];
  // Entry i of one list belongs to entry i of the other, so sorting must move both together.
  ASSERT_EQ(b.distances.size(), b.models.size());
  const float z[] = {5, 9, 18, 30};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(b.models[i].GetPosition().z, z[i]);
    // To the box, not its centre: a unit cube's near face is half a unit closer.
    EXPECT_NEAR(b.distances[i], z[i] - 0.5f, 1e-4f);
  }
}

// An alpha of 0.4 sends the shapes to the transparent list. Blending depends on what is already
// drawn behind, so they must go from far to near, here 20, 12, 5, and are not merged even though
// they share one material.
TEST_F(RenderFrameTest, SeeThroughShapesDrawOneByOneFarthestFirst) {
  auto glass = Look({0.5f, 0.8f, 1, 0.4f});
  Shape({0, 0, 5}, PrimitiveType::Cube, glass);
  Shape({0, 0, 20}, PrimitiveType::Cube, glass);
  Shape({0, 0, 12}, PrimitiveType::Cube, glass);
  CameraPass pass = Pass();
  EXPECT_TRUE(pass.opaque.empty());
  ASSERT_EQ(pass.transparent.size(), 3u);
  EXPECT_FLOAT_EQ(pass.transparent[0].models[0].GetPosition().z, 20);
  EXPECT_FLOAT_EQ(pass.transparent[1].models[0].GetPosition().z, 12);
  EXPECT_FLOAT_EQ(pass.transparent[2].models[0].GetPosition().z, 5);
}

// Each of the first three shapes is left out for a different reason: its layer, its disabled
// renderer, its inactive object. The x position tells which one survived.
TEST_F(RenderFrameTest, LayersHiddenByTheCullingMaskAndDisabledRenderersAreLeftOut) {
  Shape({0, 0, 10})->gameObject().layer(8);
  Shape({1, 0, 10})->enabled(false);
  Shape({2, 0, 10})->gameObject().SetActive(false);
  Shape({3, 0, 10});
  cam->cullingMask = ~(1 << 8);
  CameraPass pass = Pass();
  ASSERT_EQ(pass.opaque.size(), 1u);
  ASSERT_EQ(pass.opaque[0].models.size(), 1u);
  EXPECT_FLOAT_EQ(pass.opaque[0].models[0].GetPosition().x, 3);
}

TEST_F(RenderFrameTest, OwnMaterialChangesOnlyThatRenderer) {
  auto shared = Look(Color::white());
  MeshRenderer* a = Shape({0, 0, 10}, PrimitiveType::Cube, shared);
  MeshRenderer* b = Shape({1, 0, 10}, PrimitiveType::Cube, shared);
  // Calling material() gives the renderer its own copy, and sharedMaterial then points to that
  // copy. That is why the red shows up later through a->sharedMaterial while the object in shared
  // stays white.
  a->material().color = Color::red();
  EXPECT_EQ(b->sharedMaterial->color, Color::white());
  EXPECT_EQ(shared->color, Color::white());
  // A copy of the object gets a copy of the own material, not the same one.
  GameObject* copy = Instantiate(a->gameObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  c->material().color = Color::blue();
  EXPECT_EQ(a->sharedMaterial->color, Color::red());
  // Taking a shared material back drops the own one.
  a->material(shared);
  EXPECT_EQ(a->sharedMaterial, shared);
}

TEST_F(RenderFrameTest, BoundsFollowTheTransformAndItsParents) {
  MeshRenderer* r = Shape({0, 0, 0});
  GameObject* parent = Make("Parent");
  parent->transform().localScale({2, 2, 2});
  parent->transform().position({10, 0, 0});
  // Passing false keeps the local values instead of the world position. The local x of 1 is then
  // doubled by the parent's scale and added to its 10, which gives the 12 expected below.
  r->transform().SetParent(&parent->transform(), false);
  r->transform().localPosition({1, 0, 0});
  r->transform().localEulerAngles({0, 45, 0});
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 12, 1e-4f);
  // A unit cube turned 45 degrees and doubled: 2√2 across.
  EXPECT_NEAR(b.size().x, 2 * std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(b.size().y, 2, 1e-4f);
  parent->transform().position({0, 5, 0});
  EXPECT_NEAR(r->bounds().center.y, 5, 1e-4f) << "moving a parent moves the box";
}

TEST_F(RenderFrameTest, OutlineCoversTheShapesBelowItWhileOnAndWide) {
  MeshRenderer* body = Shape({0, 0, 10});
  MeshRenderer* child = Shape({0, 1, 10});
  child->transform().SetParent(&body->transform());
  auto* outline = body->gameObject().AddComponent<Outline>();
  RenderService& rs = world.GetService<RenderService>();
  // Builds a fresh pass on each call with the outline always in the list, so it is the pass itself
  // that must leave out one that is disabled or has no width.
  auto passWith = [&] { return BuildCameraPass(*cam, rs.renderers(), {outline}, 640, 480); };
  CameraPass on = passWith();
  ASSERT_EQ(on.outlines.size(), 1u);
  // The outline sits on the body, yet takes in the child's shape as well.
  EXPECT_EQ(on.outlines[0].shapes.size(), 2u);
  outline->width = 0;
  EXPECT_TRUE(passWith().outlines.empty()) << "a width of 0 draws nothing";
  outline->width = 2;
  outline->enabled(false);
  EXPECT_TRUE(passWith().outlines.empty());
}

TEST(Frustum, BoxesAgainstThePlanes) {
  Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 1, 100);
  Matrix4x4 view = Matrix4x4::View({0, 0, 0}, Quaternion::identity());
  // Projection times view takes world points to clip space, so the planes come out in world space
  // and boxes can be tested untransformed.
  Frustum f = Frustum::FromMatrix(proj * view);
  EXPECT_TRUE(f.Intersects(Bounds({0, 0, 50}, {1, 1, 1})));
  EXPECT_FALSE(f.Intersects(Bounds({0, 0, 0.2f}, {0.2f, 0.2f, 0.2f}))) << "before the near plane";
  EXPECT_TRUE(f.Intersects(Bounds({0, 0, 0.5f}, {2, 2, 2}))) << "across the near plane";
  EXPECT_FALSE(f.Intersects(Bounds({0, 0, 102}, {2, 2, 2}))) << "past the far plane";
  // Half-angle 30°: at 10 m ahead the view spans ±5.77 m.
  EXPECT_TRUE(f.Intersects(Bounds({6.2f, 0, 10}, {1, 1, 1})));
  EXPECT_FALSE(f.Intersects(Bounds({7.5f, 0, 10}, {1, 1, 1})));
}

TEST_F(RenderFrameTest, TheBrightestSunLightsTheScene) {
  GameObject* dim = Make("Dim");
  dim->AddComponent<Light>()->intensity = 0.2f;
  GameObject* sun = Make("Sun");
  sun->transform().eulerAngles({90, 0, 0});  // shining straight down
  auto* light = sun->AddComponent<Light>();
  light->intensity = 0.8f;
  light->color = Color::white();
  Lighting l = BuildLighting({dim->GetComponent<Light>(), light}, nullptr);
  ASSERT_TRUE(l.hasSun);
  // The stored direction points to the light, opposite to the way it shines, so light going
  // straight down gives y = +1.
  EXPECT_NEAR(l.towardsSun.y, 1, 1e-4f);
  EXPECT_NEAR(l.sunColor.r, 0.8f, 1e-5f);
  light->enabled(false);
  // With the brighter light disabled but still in the list, the dim one takes over at 0.2.
  EXPECT_NEAR(BuildLighting({dim->GetComponent<Light>(), light}, nullptr).sunColor.r, 0.2f, 1e-5f);
}

}  // namespace
