#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

class World;

// A word or two of the debug overlay pinned to a point of the world (a character's state over
// its head). Like text it lasts until drawn once.
struct DebugLabel {
  Vector3 position;
  std::string text;
  Color color = Color::white();
};

// One line of the debug overlay, in world space. With `depthTest` it hides behind the world.
struct DebugLine {
  Vector3 from, to;
  Color color = Color::white();
  bool depthTest = true;
};

// The debug overlay's inbox (F1): every area draws its lines and text lines here (the navigation
// mesh and paths, contacts, view cones, noise rings, AI states) and the renderer takes them when
// it draws, so no area reaches the renderer to show what it knows. It lives in the core because
// every area may draw into it.
//
// A line lasts `seconds` of game time, and at least until it has been drawn once: a line added
// after the renderer drew this frame shows in the next one instead of being lost. Text lines last
// until drawn. What no renderer takes (a headless run with the overlay on) is dropped at the end
// of the frame after, so nothing piles up. While the overlay is hidden every call costs a check
// and stores nothing, so sources may draw every frame without asking; costly ones should ask
// visible() first.
class DebugDrawSink : public Service {
 public:
  explicit DebugDrawSink(World& world);

  bool visible() const { return visible_; }
  // Hiding the overlay drops whatever is waiting.
  void visible(bool shown);

  void AddLine(const DebugLine& line, float seconds = 0);
  void AddText(std::string_view line);
  void AddLabel(const DebugLabel& label);

  // For the renderer: appends every line due now to `lines` (marking it drawn) and moves the
  // waiting text lines to `text`.
  void Drain(std::vector<DebugLine>& lines, std::vector<std::string>& text);
  // Moves the waiting labels to `labels` (the renderer places them with its camera).
  void DrainLabels(std::vector<DebugLabel>& labels);

  // Lines waiting or still within their time (for tests and the overlay's own counts).
  size_t lineCount() const { return lines_.size(); }

  // Drops the lines whose time is up once drawn (or left undrawn for a whole frame), and text
  // left undrawn for a whole frame.
  void OnEndFrame() override;

 private:
  struct TimedLine {
    DebugLine line;
    double until;
    bool drawn;
    bool late;  // its time was up at the last end of frame, yet nothing had drawn it
  };
  World& world_;
  bool visible_ = false;
  std::vector<TimedLine> lines_;
  std::vector<std::string> text_;
  size_t lateText_ = 0;  // text lines at the front of text_ that outlived one end of frame
  std::vector<DebugLabel> labels_;
  size_t lateLabels_ = 0;  // the same for labels_
};

// The current world's sink, for code that has no world at hand (a game component).
struct DebugDraw {
  static void Line(Vector3 from, Vector3 to, Color color = Color::white(), float seconds = 0,
                   bool depthTest = true);
  static void Ray(Vector3 origin, Vector3 direction, Color color = Color::white(),
                  float seconds = 0, bool depthTest = true) {
    Line(origin, origin + direction, color, seconds, depthTest);
  }
  static void Text(std::string_view line);
  static void Label(Vector3 position, std::string_view text, Color color = Color::white());

  // Whether the overlay is shown (in the current world).
  static bool visible();
  static void visible(bool shown);
};

}  // namespace engine
