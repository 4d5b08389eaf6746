/*
 * Collects debug lines, text and labels in a sink owned by the current World until a drawer drains
 * them. The static DebugDraw calls find that sink and do nothing when there is no World.
 * OnEndFrame ages what is left, so undrained entries last through one more frame and do not pile
 * up.
 */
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
    labels_.clear();
    lateLabels_ = 0;
  }
}

void DebugDrawSink::AddLine(const DebugLine& line, float seconds) {
  if (!visible_) return;
  // Negative seconds count as 0, so the line expires at the current game time.
  lines_.push_back({line, world_.time().time + std::max(0.0f, seconds), false, false});
}

void DebugDrawSink::AddText(std::string_view line) {
  if (visible_) text_.emplace_back(line);
}

void DebugDrawSink::AddLabel(const DebugLabel& label) {
  if (visible_) labels_.push_back(label);
}

void DebugDrawSink::DrainLabels(std::vector<DebugLabel>& labels) {
  for (DebugLabel& l : labels_) labels.push_back(std::move(l));
  labels_.clear();
  lateLabels_ = 0;
}

void DebugDrawSink::Drain(std::vector<DebugLine>& lines, std::vector<std::string>& text) {
  // Lines are copied and marked rather than removed, as one with time left is drawn again in later
  // frames.
  for (TimedLine& t : lines_) {
    lines.push_back(t.line);
    t.drawn = true;
  }
  for (std::string& s : text_) text.push_back(std::move(s));
  text_.clear();
  // Counts entries at the front of text_, so it must drop to 0 with it, or OnEndFrame would erase
  // past the end.
  lateText_ = 0;
}

void DebugDrawSink::OnEndFrame() {
  const double now = world_.time().time;
  // An expired line goes once drawn. One not yet drawn is marked late and gets until the next
  // frame end.
  std::erase_if(lines_, [now](TimedLine& t) {
    if (t.until > now) return false;
    if (t.drawn || t.late) return true;
    t.late = true;
    return false;
  });
  // With 2 late entries and 3 new ones, the first 2 go and the other 3 become late.
  text_.erase(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(lateText_));
  lateText_ = text_.size();
  labels_.erase(labels_.begin(), labels_.begin() + static_cast<std::ptrdiff_t>(lateLabels_));
  lateLabels_ = labels_.size();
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

void DebugDraw::Label(Vector3 position, std::string_view text, Color color) {
  if (DebugDrawSink* sink = CurrentSink()) sink->AddLabel({position, std::string(text), color});
}

bool DebugDraw::visible() {
  DebugDrawSink* sink = CurrentSink();
  return sink && sink->visible();
}

void DebugDraw::visible(bool shown) {
  if (DebugDrawSink* sink = CurrentSink()) sink->visible(shown);
}

}  // namespace engine
