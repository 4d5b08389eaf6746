/*
 * Measures a frame from gathering a world's contents to the GPU finishing the drawing. The
 * benchmark readies a display, a hidden window and a GL device in that order, then fills a world
 * using two builder functions, one for shapes and one for the interface. Each timed pass has the
 * render service build a frame, which the device draws. The world is stepped once, before the
 * interface exists and outside the timed loop, so simulation is not in the figure.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// The window, the offscreen target, the screen size and the built frames share this size, and the
// panel grid is laid out to fit it.
constexpr int kWidth = 1280, kHeight = 720;

// A town block of `count` shapes of every kind in sixteen looks, spread over
// the view and beyond it (a fifth lies behind the camera and is culled).
void BuildTown(int count) {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().position({0, 1.7f, -5});
  cam->transform().eulerAngles({8, 0, 0});
  cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().eulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  GameObject* env = GameObject::Create("Environment");
  env->AddComponent<RenderSettings>()->fog = true;
  const PrimitiveType meshes[] = {
      PrimitiveType::Cube,     PrimitiveType::Cube, PrimitiveType::Cube,    PrimitiveType::Sphere,
      PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Capsule, PrimitiveType::Quad};
  std::shared_ptr<Material> looks[16];
  for (int i = 0; i < 16; ++i) {
    looks[i] = std::make_shared<Material>();
    looks[i]->color = Color{0.3f + 0.04f * i, 0.8f - 0.03f * i, 0.5f, 1};
  }
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Shape");
    // Rows of 40 shapes, 2 apart in x and 2.5 in z: shape 85 is column 5 of row 2, so x = -30 and
    // z = -15.
    float x = static_cast<float>(i % 40) * 2.0f - 40;
    float z = static_cast<float>(i / 40) * 2.5f - 20;
    go->transform().position({x, static_cast<float>(i % 3), z});
    go->transform().localScale({1.2f, 1 + static_cast<float>(i % 5), 1.2f});
    auto* r = go->AddComponent<MeshRenderer>();
    // As 8 divides 16, a look always goes with the same mesh, so there are at most 16 mesh and
    // look pairs however many shapes are made.
    r->mesh = meshes[i % 8];
    r->sharedMaterial = looks[i % 16];
  }
}

// Sixty interface elements over the whole screen: thirty panels, each with a
// label of text.
void BuildInterface() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  for (int i = 0; i < 30; ++i) {
    GameObject* panel = GameObject::Create("Panel", &canvasObject->transform());
    RectTransform& rt = RectTransformOf(*panel);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    // Six columns by five rows, offset from the canvas corner: panel 29 starts at (1060, 570) and
    // ends at (1260, 690), just inside 1280 x 720.
    rt.anchoredPosition = {static_cast<float>(i % 6) * 210 + 10,
                           static_cast<float>(i / 6) * 140 + 10};
    rt.sizeDelta = {200, 120};
    panel->AddComponent<Image>()->color = Color{0.1f, 0.15f, 0.2f, 0.55f};
    GameObject* label = GameObject::Create("Label", &panel->transform());
    RectTransform& lt = RectTransformOf(*label);
    // Anchors on opposite corners with a zero sizeDelta stretch the label over its whole panel.
    lt.anchorMin = {0, 0};
    lt.anchorMax = {1, 1};
    lt.sizeDelta = {0, 0};
    auto* text = label->AddComponent<Text>();
    // The number makes each label's string different, and the text mixes Cyrillic with accented
    // Latin.
    text->text = "Кнопка " + std::to_string(i) + " — botón";
    text->fontSize = 22;
    text->alignment = TextAnchor::MiddleCenter;
  }
}

}  // namespace

// One whole frame at 1280 x 720 on Mesa's software renderer: culling and
// batching, 2,000 shapes, 60 interface elements, waiting for the GPU to finish.
static void BM_Render_Frame2000ShapesAnd60UiElements(benchmark::State& state) {
  if (auto display = VirtualDisplay::Ensure(); !display) {
    state.SkipWithError(display.error().Text().c_str());
    return;
  }
  WindowSettings ws;
  ws.hidden = true;
  ws.width = kWidth;
  ws.height = kHeight;
  auto window = Window::Open(ws);
  if (!window) {
    state.SkipWithError(window.error().Text().c_str());
    return;
  }
  auto created = GlDevice::Create();
  if (!created) {
    state.SkipWithError(created.error().Text().c_str());
    return;
  }
  std::unique_ptr<GlDevice> device = std::move(*created);
  device->DrawOffscreen(kWidth, kHeight);
  WorldOptions o;
  o.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
  {
    World world(std::move(o));
    Screen::SetSize(kWidth, kHeight);
    BuildTown(static_cast<int>(state.range(0)));
    world.Step();
    BuildInterface();
    RenderService& rs = world.GetService<RenderService>();
    // The first frames compile the rasteriser's shader variants (tens of
    // milliseconds each, once per state): a warm-up, not a frame time.
    for (int i = 0; i < 3; ++i) {
      // Finish stays inside the timed loop below too, so each iteration pays for its own drawing
      // rather than leaving it queued for a later one.
      device->Render(rs.BuildFrame(kWidth, kHeight));
      device->Finish();
    }
    for (auto _ : state) {
      device->Render(rs.BuildFrame(kWidth, kHeight));
      device->Finish();
    }
    // These counters describe the last frame drawn, not an average over the iterations.
    state.counters["shapes"] = rs.lastStats().shapes;
    state.counters["draw_calls"] = device->lastDrawCalls();
    state.counters["ui_triangles"] = rs.lastStats().uiTriangles;
  }
  // The world died with the block above, so the device goes after it and while the window is still
  // open.
  device.reset();
}
// CPU time is counted over the whole process, so work on other threads is included, while
// wall-clock time decides how many iterations run.
BENCHMARK(BM_Render_Frame2000ShapesAnd60UiElements)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
