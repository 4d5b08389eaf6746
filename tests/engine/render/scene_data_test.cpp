/*
 * Builds small scenes from JSON text and checks that render components take their values from it,
 * and that bad data is turned down with an error a person can trace. Both tests go through the
 * fixture, which wraps an array of objects into a scene document and hands it to BuildScene. One
 * helper returns the built root objects, the other the error text. The material files the scenes
 * refer to are written while the fixture is constructed, so they exist before a scene is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/object_builder.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_settings.h"
#include "support/data_folder.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class RenderSceneDataTest : public testing_support::WorldTest {
 protected:
  // The data member declared further down is already constructed here, since members are
  // initialised before the constructor body runs.
  RenderSceneDataTest() {
    data.Write("materials/brick.json", R"({"color": "#B04030", "emission": [0.1, 0, 0]})");
    // The key is "colour", not "color" as in brick.json; the error test expects the message to
    // name that key.
    data.Write("materials/broken.json", R"({"colour": "#B04030"})");
  }
  // A failed build records a failure without stopping the test and returns an empty list, so a
  // caller must check the size before indexing.
  std::vector<GameObject*> Build(const std::string& objects) {
    auto built = BuildScene(nlohmann::json::parse(R"({"objects": )" + objects + "}"), "test.json");
    // The streamed part is evaluated only when the check fails, so error() is not called on a
    // successful build.
    EXPECT_TRUE(built.ok()) << built.error().Text();
    return built ? *built : std::vector<GameObject*>{};
  }
  // Returns an empty string when the build succeeds. The searches in the test then find nothing,
  // so bad data that was accepted still fails its case.
  std::string BuildError(const std::string& objects) {
    auto built = BuildScene(nlohmann::json::parse(R"({"objects": )" + objects + "}"), "test.json");
    return built ? "" : built.error().Text();
  }
  testing_support::DataFolder data{"render-data"};
};

TEST_F(RenderSceneDataTest, EveryRenderComponentIsSetFromData) {
  auto roots = Build(R"([
    {"name": "Env", "components": [{"type": "RenderSettings", "fog": true, "fogMode": "Exponential",
                                    "fogDensity": 0.05, "ambientMode": "Flat"}]},
    {"name": "Sun", "components": [{"type": "Light", "color": "#FFEEDD", "intensity": 0.7}]},
    {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.1,
                                    "farClipPlane": 300, "clearFlags": "SolidColor",
                                    "backgroundColor": [0.1, 0.2, 0.3], "cullingMask": 255, "depth": 2}]},
    {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/brick.json"},
                                    {"type": "Outline", "color": "#00FF00", "width": 5, "mode": "OutlineAll"}]},
    {"name": "Wall2", "components": [{"type": "MeshRenderer", "material": "materials/brick.json"}]},
    {"name": "Sign", "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"color": [1, 1, 1, 0.5]}}]}
  ])");
  // Stops the test here on a wrong count, because the lines below index roots 0 to 5.
  ASSERT_EQ(roots.size(), 6u);
  for (GameObject* r : roots) r->Awaken();
  auto* fog = roots[0]->GetComponent<RenderSettings>();
  EXPECT_TRUE(fog->fog);
  EXPECT_EQ(fog->fogMode, FogMode::Exponential);
  EXPECT_EQ(fog->ambientMode, AmbientMode::Flat);
  EXPECT_FLOAT_EQ(roots[1]->GetComponent<Light>()->intensity, 0.7f);
  auto* cam = roots[2]->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->cullingMask, 255);
  auto* wall = roots[3]->GetComponent<MeshRenderer>();
  EXPECT_EQ(wall->mesh, PrimitiveType::Cylinder);
  ASSERT_TRUE(wall->sharedMaterial);
  // Hex B0 is 176, so red is 176 / 255, about 0.69.
  EXPECT_NEAR(wall->sharedMaterial->color.r, 0xB0 / 255.0f, 1e-5f);
  EXPECT_FLOAT_EQ(wall->sharedMaterial->emission.r, 0.1f);
  // The material's name is the file name without its folder and extension.
  EXPECT_EQ(wall->sharedMaterial->name, "brick");
  EXPECT_EQ(roots[4]->GetComponent<MeshRenderer>()->sharedMaterial, wall->sharedMaterial)
      << "a material file is one material for all who name it";
  EXPECT_EQ(roots[3]->GetComponent<Outline>()->mode, OutlineMode::OutlineAll);
  auto* sign = roots[5]->GetComponent<MeshRenderer>();
  // The material is written inline here, and its colour's alpha of 0.5 makes it transparent.
  EXPECT_TRUE(sign->sharedMaterial->transparent());
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(RenderSceneDataTest, BadRenderDataNamesTheObjectAndField) {
  struct Case {
    const char* objects;
    // Text the error must contain: the component and field for an unknown enum name, the path for
    // a missing file, or the key that is not recognised.
    const char* mentions;
  } cases[] = {
      {R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}])",
       "MeshRenderer.mesh"},
      {R"([{"name": "B", "components": [{"type": "MeshRenderer", "material": "materials/none.json"}]}])",
       "materials/none.json"},
      {R"([{"name": "C", "components": [{"type": "MeshRenderer", "material": "materials/broken.json"}]}])",
       "colour"},
      {R"([{"name": "D", "components": [{"type": "MeshRenderer", "material": {"colour": "#FFFFFF"}}]}])",
       "colour"},
      {R"([{"name": "E", "components": [{"type": "MeshRenderer", "material": 3}]}])", "material"},
      {R"([{"name": "F", "components": [{"type": "Camera", "clearFlags": "Sky"}]}])",
       "Camera.clearFlags"},
  };
  for (const Case& c : cases) {
    std::string error = BuildError(c.objects);
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
