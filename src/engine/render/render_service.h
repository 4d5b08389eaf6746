#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/render_device.h"

namespace engine {

class World;
struct DebugLine;
struct DebugLabel;
class MeshRenderer;
class Camera;
class Light;
class Outline;
class RenderSettings;

// The drawing of one world. Renderers, cameras, lights and outlines enter
// its lists while enabled; at the drawing moment of each frame it works out
// the frame (RenderFrame) and hands it to the device. Without a device
// (headless runs, tests) nothing is drawn and nothing else changes.
class RenderService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Render;
  explicit RenderService(World& world);
  ~RenderService() override;

  // The device that draws frames; none stops drawing. It must outlive its use.
  void device(RenderDevice* d) { device_ = d; }
  RenderDevice* device() const { return device_; }
  // Frames are drawn only while true (a screenshot run skips the frames
  // before the one it keeps).
  bool drawing = true;

  // What draws: renderers, cameras, lights, outlines and the scene's render
  // settings join while enabled (the one contract of service.h; order of
  // joining is kept, so the first settings and equal cameras stay stable).
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Outline& o);
  void Remove(Outline& o);
  void Add(RenderSettings& s);
  void Remove(RenderSettings& s);

  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

  // The frame as it would be drawn now on a screen of `width` x `height`.
  RenderFrame BuildFrame(int width, int height);

  // Debug overlay: shows what the areas drew into the world's DebugDrawSink.
  bool overlayVisible() const;
  void overlayVisible(bool shown);
  // Real seconds the last frames took, newest last, for the overlay.
  void RecordFrameTime(float seconds);

  void OnDraw() override;

  // What the last drawn frame held, for the overlay and tests.
  struct Stats {
    int passes = 0, batches = 0, shapes = 0, culled = 0, uiTriangles = 0;
  };
  const Stats& lastStats() const { return stats_; }

 private:
  template <class T>
  void Join(std::vector<T*>& list, T& component);
  template <class T>
  void Leave(std::vector<T*>& list, T& component);
  void BuildOverlay(RenderFrame& frame);
  void BuildOverlayLabels(RenderFrame& frame);

  World& world_;
  RenderDevice* device_ = nullptr;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Outline*> outlines_;
  std::vector<RenderSettings*> settings_;

  std::vector<DebugLine> debugLines_;  // drained from the sink, kept for their capacity
  std::vector<std::string> debugText_;
  std::vector<DebugLabel> debugLabels_;
  std::deque<float> frameTimes_;
  Stats stats_;
};

}  // namespace engine
