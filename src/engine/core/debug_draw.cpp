#include "engine/core/debug_draw.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/world.h"

namespace engine {

DebugDrawSink::DebugDrawSink(World& world) : world_(world) {}

void DebugDrawSink::visible(bool shown) {
  visible_ = shown;
  if (!shown) {
    lines_.clear();
    text_.clear();
    lateText_ = 0;
  }
}

void DebugDrawSink::AddLine(const DebugLine& line, float seconds) {
  if (!visible_) return;
  lines_.push_back({line, world_.time().time + std::max(0.0f, seconds), false, false});
}

void DebugDrawSink::AddText(std::string_view line) {
  if (visible_) text_.emplace_back(line);
}

void DebugDrawSink::Drain(std::vector<DebugLine>& lines, std::vector<std::string>& text) {
  for (TimedLine& t : lines_) {
    lines.push_back(t.line);
    t.drawn = true;
  }
  for (std::string& s : text_) text.push_back(std::move(s));
  text_.clear();
  lateText_ = 0;
}

void DebugDrawSink::OnEndFrame() {
  const double now = world_.time().time;
  std::erase_if(lines_, [now](TimedLine& t) {
    if (t.until > now) return false;
    if (t.drawn || t.late) return true;
    t.late = true;
    return false;
  });
  text_.erase(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(lateText_));
  lateText_ = text_.size();
}

namespace {
DebugDrawSink* CurrentSink() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetService<DebugDrawSink>() : nullptr;
}
}  // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float seconds, bool depthTest) {
  if (DebugDrawSink* sink = CurrentSink()) sink->AddLine({from, to, color, depthTest}, seconds);
}

void DebugDraw::Text(std::string_view line) {
  if (DebugDrawSink* sink = CurrentSink()) sink->AddText(line);
}

bool DebugDraw::visible() {
  DebugDrawSink* sink = CurrentSink();
  return sink && sink->visible();
}

void DebugDraw::visible(bool shown) {
  if (DebugDrawSink* sink = CurrentSink()) sink->visible(shown);
}

}  // namespace engine
