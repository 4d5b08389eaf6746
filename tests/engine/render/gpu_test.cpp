/*
 * Renders small worlds through the real GL device and judges the result by the colours of chosen
 * pixels. A test places objects, calls Frame(), which steps the world once and reads the screen
 * back, then compares pixels with Near, counting y from the bottom. Expected positions are worked
 * out by hand from the 320 x 240 screen and the object sizes, so moving an object or resizing the
 * screen means working them out again. The render target test feeds the device a frame itself, and
 * the street test loads a whole scene instead of building one.
 */
#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/data/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/png_file.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/texture.h"
#include "gpu_fixture.h"

namespace render_test {
namespace {

using namespace engine;

class DrawTest : public GpuTest {
 protected:
  // A camera at the origin looking along +z over a black background, with
  // flat white ambient light and no sun, so a material shows its own colour.
  Camera* MakeCamera() {
    GameObject* env = Make("Environment");
    auto* s = env->AddComponent<RenderSettings>();
    s->ambientMode = AmbientMode::Flat;
    s->ambientLight = Color::white();
    s->ambientIntensity = 1;
    GameObject* go = Make("Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    return cam;
  }
  MeshRenderer* MakeCube(Vector3 position, Color color) {
    GameObject* go = Make("Cube");
    go->transform().position(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->material().color = color;
    return r;
  }
};

TEST_F(DrawTest, RedCubeInFrontOfTheCameraFillsTheCentre) {
  MakeCamera();
  MakeCube({0, 0, 3}, Color::red());
  Picture p = Frame();
  // A block of 5 x 5 pixels lies well inside the cube's face, so a one-pixel shift in rasterising
  // cannot fail the test.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      EXPECT_TRUE(Near(p.At(kWidth / 2 + dx, kHeight / 2 + dy), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(5, 5), 0, 0, 0)) << "the background stays clear";
}

// Both cubes sit on the camera's axis, where either would colour the centre pixel if it were
// drawn. One black pixel therefore proves both exclusions at once.
TEST_F(DrawTest, CubeBehindTheCameraOrOffItsLayersDrawsNothing) {
  Camera* cam = MakeCamera();
  MakeCube({0, 0, -3}, Color::red());
  MeshRenderer* hidden = MakeCube({0, 0, 3}, Color::green());
  hidden->gameObject().layer(5);
  // Clears bit 5 alone, so the other layers stay visible and only the green cube is masked.
  cam->cullingMask = ~(1 << 5);
  Picture p = Frame();
  EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2), 0, 0, 0));
}

TEST_F(DrawTest, OutlineRimsTheShapeAndGoesWhenSwitchedOff) {
  MakeCamera();
  MeshRenderer* cube = MakeCube({0, 0, 3}, Color::red());
  auto* outline = cube->gameObject().AddComponent<Outline>();
  outline->color = Color::yellow();
  outline->width = 4;
  // The cube's front face ends 41.6 pixels right of the centre at this size;
  // its corners push the rim out diagonally, so beside the edge's middle it
  // is about width / sqrt(2) wide.
  int rim = kWidth / 2 + 43, beyond = kWidth / 2 + 50;
  // With the face ending at 160 + 41.6 = 201.6 and a rim of 4 / sqrt(2), about 2.8 pixels, the
  // yellow reaches roughly 204.4. Column 203 is inside it and column 210 is past it.
  Picture on = Frame();
  EXPECT_TRUE(Near(on.At(rim, kHeight / 2), 255, 235, 4)) << "yellow rim beside the cube";
  EXPECT_TRUE(Near(on.At(beyond, kHeight / 2), 0, 0, 0));
  EXPECT_TRUE(Near(on.At(kWidth / 2, kHeight / 2), 255, 0, 0)) << "the rim leaves the shape alone";
  outline->enabled(false);
  Picture off = Frame();
  EXPECT_TRUE(Near(off.At(rim, kHeight / 2), 0, 0, 0));
}

TEST_F(DrawTest, CameraWithATargetTextureDrawsIntoThePictureTheInterfaceShows) {
  Camera* screen = MakeCamera();
  // With the screen camera off, the cube can reach the screen only by way of the map camera's
  // texture.
  screen->gameObject().SetActive(false);
  GameObject* mapObject = Make("MapCamera");
  auto* map = mapObject->AddComponent<Camera>();
  map->clearFlags = CameraClearFlags::SolidColor;
  map->backgroundColor = Color::blue();
  map->targetTexture = std::make_shared<Texture>();
  map->targetTexture->width = map->targetTexture->height = 64;
  MakeCube({0, 0, 3}, Color::green());

  RenderService& rs = world.GetService<RenderService>();
  rs.device(nullptr);  // draw by hand, with the picture laid over the screen
  Step();
  RenderFrame frame = rs.BuildFrame(kWidth, kHeight);
  frame.ui.SetTexture(map->targetTexture);
  // Stretches the whole 64 x 64 picture over the screen. The cube stays in the middle and pixel
  // (3, 3) falls in the picture's corner, where only the blue background is.
  frame.ui.AddRect({0, 0, kWidth, kHeight}, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
  device->Render(frame);
  Picture p = Read();
  EXPECT_NE(map->targetTexture->renderTarget, 0u);
  EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(3, 3), 0, 0, 255)) << "the map camera's own background";
}

TEST_F(DrawTest, TextPixelsFallInsideTheLabelRectangle) {
  GameObject* canvasObject = Make("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  GameObject* labelObject = Make("Label", canvasObject);
  RectTransform& rt = RectTransformOf(*labelObject);
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = {40, 90};
  rt.sizeDelta = {240, 60};
  auto* text = labelObject->AddComponent<Text>();
  text->text = "Ёлка ñandú";
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;
  Rect label{40, 90, 240, 60};

  Picture p = Frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The threshold ignores faint antialiased edges, and testing red is enough because the text
      // is light on dark.
      bool lit = p.At(x, y)[0] > 60;
      // Adding 0.5 tests the pixel's centre, so a pixel on the label's border counts on one side
      // only.
      if (label.Contains({x + 0.5f, y + 0.5f}))
        inside += lit;
      else
        outside += lit;
    }
  EXPECT_GT(inside, 400) << "ten glyphs at 30 pixels cover a good part of the label";
  EXPECT_EQ(outside, 0);
}

TEST_F(DrawTest, InterfaceDrawsOverTheWorldInHierarchyOrder) {
  MakeCamera();
  MakeCube({0, 0, 3}, Color::red());
  GameObject* canvasObject = Make("Canvas");
  canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  auto panel = [&](const char* name, Vector2 at, Color c) {
    GameObject* go = Make(name, canvasObject);
    RectTransform& rt = RectTransformOf(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = {60, 60};
    go->AddComponent<Image>()->color = c;
    return go;
  };
  // Under spans x 130 to 190 and Over 160 to 220, both from y 90 to 150. So x 140 is Under alone,
  // x 175 is where they overlap, and y 156 is just above both but still on the cube.
  panel("Under", {130, 90}, Color::green());
  panel("Over", {160, 90}, Color::blue());
  GameObject* bar = panel("Bar", {10, 10}, Color::white());
  auto* fill = bar->GetComponent<Image>();
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  // The bar spans x 10 to 70, so half full it ends at x 40, between the two pixels checked at 20
  // and 60.
  fill->fillAmount(0.5f);
  Picture p = Frame();
  EXPECT_TRUE(Near(p.At(140, 120), 0, 255, 0)) << "the first panel over the cube";
  EXPECT_TRUE(Near(p.At(175, 120), 0, 0, 255)) << "the later sibling on top";
  EXPECT_TRUE(Near(p.At(150, 156), 255, 0, 0)) << "the world above them";
  EXPECT_TRUE(Near(p.At(20, 40), 255, 255, 255)) << "the filled half of the bar";
  EXPECT_TRUE(Near(p.At(60, 40), 0, 0, 0)) << "the empty half";
}

TEST_F(GpuTest, StreetSceneScreenshotIsNotBlank) {
  Application::dataPath(HUSHTOWN_BINARY_DIR "/data");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("RenderStreet")));
  Picture p = Frame();
  std::set<std::uint32_t> colours;
  // Packs red, green and blue into one number so the set counts distinct colours; alpha is left
  // out.
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "sky, road, buildings and their shading";

  // And the file a screenshot run writes reads back as the same picture.
  std::filesystem::path file = dataDir / "street.png";
  auto written = WritePng(file, p.width, p.height, p.rgba);
  ASSERT_TRUE(written) << written.error().Text();
  auto back = LoadSpriteFile(file);
  ASSERT_TRUE(back) << back.error().Text();
  EXPECT_EQ((*back)->texture->width, kWidth);
  EXPECT_EQ((*back)->texture->height, kHeight);
  // An exact comparison, which also fails if the file flips the rows or swaps channels.
  EXPECT_EQ((*back)->texture->pixels, p.rgba);
}

}  // namespace
}  // namespace render_test
