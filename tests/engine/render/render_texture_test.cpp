/*
 * Follows a render texture from its JSON file to the screen. The first group builds scenes from
 * text against a temporary data folder and checks the shared Texture, its defaults and the error
 * messages, with no device. The second group draws with the real device: a map camera fills the
 * texture, a raw image shows it, and pixels read back tell whether the right picture arrived. Both
 * rely on the asset cache handing the same Texture to whoever names the same file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/data/object_builder.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "gpu_fixture.h"
#include "support/data_folder.h"

namespace render_test {
namespace {

using namespace engine;

// The map camera's picture as an author writes it, for a scene of a
// camera and the raw image that shows what it sees.
constexpr const char* kMapScene = R"([
  {"name": "MapCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
                                        "targetTexture": "render_textures/map.json"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Map", "components": [{"type": "RawImage", "texture": "render_textures/map.json"}]}
  ]}
])";

class RenderTextureData : public testing_support::WorldTest {
 protected:
  // Wraps a bare array of objects into a scene document. The name test.json is only a label, which
  // the error tests expect to find in the messages.
  Result<std::vector<GameObject*>> Build(const std::string& objects) {
    return BuildScene(nlohmann::json::parse(R"({"objects": )" + objects + "}"), "test.json");
  }
  testing_support::DataFolder data{"render-texture"};
};

TEST_F(RenderTextureData, TheCameraAndTheRawImageShareTheOnePictureTheFileDescribes) {
  data.Write("render_textures/map.json", R"({"width": 128, "height": 64, "format": "RGBA16F"})");
  auto built = Build(kMapScene);
  ASSERT_TRUE(built) << built.error().Text();
  auto* camera = (*built)[0]->GetComponent<Camera>();
  // The map is the Hud's first child, so it is reached through the transform, not through the list
  // of built roots.
  auto* image = (*built)[1]->transform().GetChild(0)->gameObject().GetComponent<RawImage>();
  ASSERT_TRUE(camera->targetTexture);
  // Compares pointers, not contents: two equal but separate textures would leave the image showing
  // a picture the camera never draws into.
  EXPECT_EQ(camera->targetTexture, image->texture) << "one picture for both who name the file";
  const Texture& t = *camera->targetTexture;
  EXPECT_TRUE(t.renderTexture);
  EXPECT_TRUE(t.pixels.empty());
  EXPECT_EQ(t.name, "map");
  EXPECT_EQ(t.format, RenderTextureFormat::RGBA16F);
  // The camera's pixel size follows its target, not the screen.
  EXPECT_EQ(camera->pixelWidth(), 128);
  EXPECT_EQ(camera->pixelHeight(), 64);
}

TEST_F(RenderTextureData, AnEmptyFileIsAPictureOfTheUsualSizeAndFormat) {
  data.Write("render_textures/map.json", "{}");
  auto built = Build(kMapScene);
  ASSERT_TRUE(built) << built.error().Text();
  const Texture& t = *(*built)[0]->GetComponent<Camera>()->targetTexture;
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.height, 256);
  EXPECT_EQ(t.format, RenderTextureFormat::RGBA8);
}

TEST_F(RenderTextureData, ABadRenderTextureNamesTheSceneTheFieldAndTheFileAtFault) {
  struct Case {
    const char* file;  // contents of render_textures/map.json; none: no file
    const char* objects;
    // Each of these must appear somewhere in the error text, in no set order, so wording can
    // change as long as the facts stay.
    std::vector<const char*> mentions;
  } cases[] = {
      {nullptr,
       kMapScene,
       {"test.json", "MapCamera", "Camera.targetTexture", "render_textures/map.json"}},
      {nullptr,
       R"([{"name": "Hud", "components": [{"type": "RawImage", "texture": "render_textures/map.json"}]}])",
       {"test.json", "Hud", "RawImage.texture", "render_textures/map.json"}},
      {R"({"width": 0})", kMapScene, {"test.json", "Camera.targetTexture", "width", "0 pixels"}},
      {R"({"height": 5000})", kMapScene, {"height", "5000 pixels"}},
      {R"({"width": -3, "height": 20})", kMapScene, {"width", "-3 pixels"}},
      {R"({"format": "RGB9"})", kMapScene, {"Camera.targetTexture", "format", "RGB9"}},
      {R"({"colour": "red"})", kMapScene, {"Camera.targetTexture", "colour"}},
      {R"({"width": "wide"})", kMapScene, {"width"}},
      {R"({"width": 64,)", kMapScene, {"render_textures/map.json"}},
  };
  for (const Case& c : cases) {
    // The cases reuse one path. Clearing the cache and removing the file keep an earlier case's
    // texture or contents from answering for the next one.
    Assets::Clear();
    std::filesystem::remove(data / "render_textures/map.json");
    if (c.file) data.Write("render_textures/map.json", c.file);
    auto built = Build(c.objects);
    ASSERT_FALSE(built) << (c.file ? c.file : "no file");
    std::string error = built.error().Text();
    for (const char* m : c.mentions)
      EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' missing from: " << error;
  }
}

// The real device: a screen camera over a black background, and a map
// camera above a green cube drawing into a render texture asset that a raw
// image shows in the lower left corner of the screen.
class RenderTextureDraw : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    // A skip or fatal assertion in the base SetUp returns only from that function. Without this
    // check the code would go on building a scene with no device ready.
    if (IsSkipped() || HasFatalFailure()) return;
    auto* s = Make("Environment")->AddComponent<RenderSettings>();
    s->ambientMode = AmbientMode::Flat;
    s->ambientLight = Color::white();
    s->ambientIntensity = 1;
    auto* screen = Make("Screen")->AddComponent<Camera>();
    screen->clearFlags = CameraClearFlags::SolidColor;
    screen->backgroundColor = Color::black();
    screen->transform().position({0, 0, -50});
    screen->transform().rotation(Quaternion::Euler(0, 180, 0));  // looking away from the cube
  }
  // Writes the file, then loads it through the asset cache. A fatal assertion cannot be used in a
  // function that returns a value, so failure comes back as null and the tests assert on it.
  std::shared_ptr<Texture> MapTexture(const char* json) {
    data.Write("render_textures/map.json", json);
    auto t = Assets::Get<Texture>("render_textures/map.json");
    EXPECT_TRUE(t) << t.error().Text();
    return t ? *t : nullptr;
  }
  // Makes the green cube along with the camera, so whoever removes the camera to start over must
  // remove the cube too.
  Camera* MapCamera(std::shared_ptr<Texture> target) {
    auto* map = Make("MapCamera")->AddComponent<Camera>();
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = Color::blue();
    map->targetTexture = std::move(target);
    auto* cube = Make("Cube")->AddComponent<MeshRenderer>();
    cube->transform().position({0, 0, 3});
    cube->material().color = Color::green();
    return map;
  }
  // A raw image of 100 x 100 pixels with its lower left corner at (10, 10).
  RawImage* Shown(std::shared_ptr<Texture> texture) {
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* go = Make("Map", canvasObject);
    RectTransform& rt = RectTransformOf(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {10, 10};
    rt.sizeDelta = {100, 100};
    auto* image = go->AddComponent<RawImage>();
    image->texture = std::move(texture);
    return image;
  }
  testing_support::DataFolder data{"render-texture-gpu"};
};

TEST_F(RenderTextureDraw, TheMapCameraDrawsIntoTheAssetBeforeTheScreenAndTheRawImageShowsIt) {
  for (const char* format : {"RGBA8", "RGBA16F"}) {
    SCOPED_TRACE(format);
    // The second format overwrites the same file, so the cached texture from the first must go
    // before loading.
    Assets::Clear();
    std::string json = std::string(R"({"width": 64, "height": 64, "format": ")") + format + "\"}";
    auto texture = MapTexture(json.c_str());
    ASSERT_TRUE(texture);
    Camera* map = MapCamera(texture);
    RawImage* image = Shown(texture);
    Picture p = Frame();
    EXPECT_NE(texture->renderTarget, 0u);
    // The image spans 10 to 110 both ways, so (60, 60) is its middle. The cube covers about 22 of
    // the picture's 64 pixels, or 34 of the 100 on screen, which leaves (14, 14) to the blue
    // background.
    EXPECT_TRUE(Near(p.At(60, 60), 0, 255, 0)) << "the cube the map camera sees, in the middle";
    EXPECT_TRUE(Near(p.At(14, 14), 0, 0, 255)) << "the map camera's own background";
    EXPECT_TRUE(Near(p.At(200, 150), 0, 0, 0)) << "the screen camera sees nothing";
    DestroyImmediate(&map->gameObject());
    // The image's parent is the canvas object, and destroying that takes the image along. Left in
    // place, the first round's camera, canvas and cube would still be drawn in the second.
    DestroyImmediate(&image->gameObject().transform().parent()->gameObject());
    DestroyImmediate(GameObject::Find("Cube"));
  }
}

TEST_F(RenderTextureDraw, ARenderTextureNoCameraDrewYetShowsClearNotWhite) {
  auto texture = MapTexture(R"({"width": 32, "height": 32})");
  ASSERT_TRUE(texture);
  Shown(texture);
  // No map camera exists here, so showing the texture is the only thing that can make the device
  // create it.
  Picture p = Frame();
  EXPECT_TRUE(Near(p.At(60, 60), 0, 0, 0)) << "the black screen shows through the clear picture";
  EXPECT_NE(texture->renderTarget, 0u) << "the device made the picture when it was first shown";
}

TEST_F(RenderTextureDraw, APictureKeptFromAnEarlierDeviceNeverSharesANumberWithANewOne) {
  auto old = MapTexture(R"({"width": 32, "height": 32})");
  ASSERT_TRUE(old);
  Shown(old);
  // One drawn frame gives the old texture its number from the first device.
  Step();
  // The asset stays cached while the device goes and a new one comes (a
  // window recreated); the new device's first camera target gets a number.
  world.GetService<RenderService>().device(nullptr);
  // Comes after the service has let go of the device, so the service never holds a pointer to a
  // destroyed one.
  device.reset();
  auto created = GlDevice::Create();
  ASSERT_TRUE(created) << created.error().Text();
  device = std::move(*created);
  device->DrawOffscreen(kWidth, kHeight);
  world.GetService<RenderService>().device(device.get());
  auto fresh = std::make_shared<Texture>();
  fresh->width = fresh->height = 32;
  // The raw image still names the old texture. If the new target had the same number, the image
  // would show this camera's green cube at (60, 60) instead of the black screen.
  MapCamera(fresh);
  Picture p = Frame();
  EXPECT_NE(fresh->renderTarget, old->renderTarget);
  EXPECT_TRUE(Near(p.At(60, 60), 0, 0, 0)) << "the old picture is not the new camera's";
}

}  // namespace
}  // namespace render_test
