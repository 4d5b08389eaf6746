/*
 * Keeps the lists of a world's enabled render components and turns them into one frame at each
 * draw. OnDraw records the frame time, then builds a frame and passes it to the device if there is
 * one and drawing is on. BuildFrame works out the lighting, then the camera passes, then the
 * interface, and last the overlay, which prints the counts gathered from the passes. The lists
 * hold plain pointers, so a component has to leave before it is destroyed.
 */
#include "engine/render/render_service.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/debug_draw.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font_atlas.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_painter.h"

namespace engine {
namespace {

// Number of frames the overlay averages over, about one second at 60 fps.
constexpr size_t kFrameTimeWindow = 60;

}  // namespace

RenderService::RenderService(World& world) : world_(world) {}
RenderService::~RenderService() = default;

// A bound record means the component is already in a list, so adding it twice has no effect.
// Appending keeps the order of joining.
template <class T>
void RenderService::Join(std::vector<T*>& list, T& component) {
  if (component.record_) return;
  list.push_back(&component);
  component.record_.Bind(*this);
}

// Only the service the component is bound to may take it out. Erasing shifts the rest down without
// reordering them, which settings() and the stable camera sort rely on.
template <class T>
void RenderService::Leave(std::vector<T*>& list, T& component) {
  if (component.record_.service() != this) return;
  if (auto it = std::find(list.begin(), list.end(), &component); it != list.end()) list.erase(it);
  component.record_.Clear();
}

void RenderService::Add(MeshRenderer& r) {
  Join(renderers_, r);
}
void RenderService::Remove(MeshRenderer& r) {
  Leave(renderers_, r);
}
void RenderService::Add(Camera& c) {
  Join(cameras_, c);
}
void RenderService::Remove(Camera& c) {
  Leave(cameras_, c);
}
void RenderService::Add(Light& l) {
  Join(lights_, l);
}
void RenderService::Remove(Light& l) {
  Leave(lights_, l);
}
void RenderService::Add(Outline& o) {
  Join(outlines_, o);
}
void RenderService::Remove(Outline& o) {
  Leave(outlines_, o);
}
void RenderService::Add(RenderSettings& s) {
  Join(settings_, s);
}
void RenderService::Remove(RenderSettings& s) {
  Leave(settings_, s);
}

// Besides returning the frame, this overwrites `stats_` and, while the overlay is visible, drains
// the debug sink.
RenderFrame RenderService::BuildFrame(int width, int height) {
  RenderFrame frame;
  // A size of at least one pixel keeps the aspect ratio from dividing by zero when the window has
  // no area.
  frame.width = std::max(1, width);
  frame.height = std::max(1, height);
  frame.lighting = BuildLighting(lights_, settings());
  stats_ = {};
  for (Camera* c : CamerasInDrawOrder(cameras_)) {
    if (!c->isActiveAndEnabled()) continue;
    // A camera with a texture target is built for that texture's pixels, not the screen's.
    int w = c->targetTexture ? c->pixelWidth() : frame.width;
    int h = c->targetTexture ? c->pixelHeight() : frame.height;
    frame.passes.push_back(BuildCameraPass(*c, renderers_, outlines_, w, h));
    const CameraPass& p = frame.passes.back();
    ++stats_.passes;
    // Sums run over all passes, so a shape seen by two cameras counts twice. Outlines are not
    // counted as batches.
    stats_.batches += static_cast<int>(p.opaque.size() + p.transparent.size());
    stats_.shapes += p.shapesConsidered - p.shapesCulled;
    stats_.culled += p.shapesCulled;
  }
  PaintInterface(world_, frame.width, frame.height, frame.ui);
  // The overlay has to come after the loop, since it prints `stats_`, and before the triangle
  // count, so that its own triangles are included.
  if (overlayVisible()) BuildOverlay(frame);
  stats_.uiTriangles = static_cast<int>(frame.ui.indices().size() / 3);
  return frame;
}

void RenderService::BuildOverlay(RenderFrame& frame) {
  debugLines_.clear();
  debugText_.clear();
  world_.GetService<DebugDrawSink>().Drain(debugLines_, debugText_);
  for (const DebugLine& l : debugLines_)
    frame.debugLines.push_back({l.from, l.to, l.color, l.depthTest});
  // With no recorded times the average stays 0 and the text shows 0 fps instead of dividing by
  // zero. An average of 0.02 s prints as 20.00 ms and 50 fps.
  float average = 0;
  for (float t : frameTimes_) average += t;
  if (!frameTimes_.empty()) average /= static_cast<float>(frameTimes_.size());
  char first[96], second[128];
  std::snprintf(first, sizeof first, "Frame %.2f ms (%.0f fps)", average * 1000.0,
                average > 0 ? 1.0 / average : 0.0);
  std::snprintf(second, sizeof second, "Shapes %d drawn, %d culled, %d batches", stats_.shapes,
                stats_.culled, stats_.batches);
  std::vector<std::string> lines = {first, second};
  lines.insert(lines.end(), debugText_.begin(), debugText_.end());

  const FontAtlas& font = FontAtlas::Shared();
  TextStyle style;
  style.size = 16;
  style.wrap = false;
  float lineHeight = font.lineHeight() * style.size / font.baseSize();
  float panelWidth = 0;
  std::vector<TextLayout> layouts;
  float top = static_cast<float>(frame.height) - 8;
  for (size_t i = 0; i < lines.size(); ++i) {
    Rect box{12, top - lineHeight * static_cast<float>(i + 1), 0, lineHeight};
    layouts.push_back(LayoutText(font, lines[i], box, style));
    panelWidth = std::max(panelWidth, layouts.back().bounds.width);
  }
  // All lines are laid out before this because the background needs the widest one. Its rectangle
  // is added first so that the glyphs draw over it.
  UiMesh panel;
  float panelHeight = lineHeight * static_cast<float>(lines.size()) + 8;
  panel.AddRect({4, top - panelHeight + 4, panelWidth + 16, panelHeight}, font.whiteUv(),
                Color32{0, 0, 0, 170});
  panel.SetTexture(font.texture());
  for (const TextLayout& l : layouts)
    for (const PlacedGlyph& g : l.glyphs) panel.AddRect(g.rect, g.uv, Color32{235, 240, 200, 255});
  frame.ui.Append(panel);
  BuildOverlayLabels(frame);
}

// Labels stand centred just above their world point as the main camera sees it; behind the
// camera they are left out.
void RenderService::BuildOverlayLabels(RenderFrame& frame) {
  // Drained before the early return, so labels do not wait in the sink while there is no main
  // camera.
  debugLabels_.clear();
  world_.GetService<DebugDrawSink>().DrainLabels(debugLabels_);
  const Camera* camera = Camera::main();
  if (!camera || debugLabels_.empty()) return;
  const FontAtlas& font = FontAtlas::Shared();
  TextStyle style;
  style.size = 14;
  style.wrap = false;
  style.horizontal = HorizontalAlign::Center;
  style.vertical = VerticalAlign::Lower;
  const float lineHeight = font.lineHeight() * style.size / font.baseSize();
  UiMesh labels;
  labels.SetTexture(font.texture());
  for (const DebugLabel& l : debugLabels_) {
    Vector3 v = camera->WorldToViewportPoint(l.position);
    // Points behind the camera would be mirrored onto the screen by the perspective division.
    if (v.z <= 0) continue;
    const float x = v.x * static_cast<float>(frame.width);
    const float y = v.y * static_cast<float>(frame.height);
    // The box is centred on the point: at viewport x 0.5 of a 1280 pixel screen it runs from 440
    // to 840. Wrapping is off, so longer text spreads evenly past both sides.
    TextLayout layout = LayoutText(font, l.text, Rect{x - 200, y, 400, lineHeight}, style);
    const Rect& b = layout.bounds;
    labels.AddRect({b.x - 3, b.y - 1, b.width + 6, b.height + 2}, font.whiteUv(),
                   Color32{0, 0, 0, 150});
    const Color32 ink = Color32::FromColor(l.color);
    for (const PlacedGlyph& g : layout.glyphs) labels.AddRect(g.rect, g.uv, ink);
  }
  frame.ui.Append(labels);
}

// The flag lives in the world's DebugDrawSink; the service keeps no copy.
bool RenderService::overlayVisible() const {
  return world_.GetService<DebugDrawSink>().visible();
}

void RenderService::overlayVisible(bool shown) {
  world_.GetService<DebugDrawSink>().visible(shown);
}

void RenderService::RecordFrameTime(float seconds) {
  frameTimes_.push_back(seconds);
  while (frameTimes_.size() > kFrameTimeWindow) frameTimes_.pop_front();
}

// The time is recorded before the early return, so the average also covers frames that are not
// drawn. Without a device no frame is built, and the debug sink is not drained from here.
void RenderService::OnDraw() {
  RecordFrameTime(world_.time().unscaledDeltaTime);
  if (!device_ || !drawing) return;
  RenderFrame frame = BuildFrame(Screen::width(), Screen::height());
  device_->Render(frame);
}

}  // namespace engine
