#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

// A character's patrol: every object under a parent (children, grandchildren
// and deeper, depth first), the parent itself left out. A designer lays a path
// by dropping empty objects under one parent, so nesting them for tidiness
// must not change which points the guard visits.
class AI_Path {
 public:
  AI_Path() = default;
  explicit AI_Path(engine::Transform* parentOfPathPoints);

  std::vector<engine::Ref<engine::Transform>> ai_pathPointsList;

  // The list, or none when it is empty.
  const std::vector<engine::Ref<engine::Transform>>* PathPointsList() const {
    return ai_pathPointsList.empty() ? nullptr : &ai_pathPointsList;
  }

  // A random point at least 0.2 m from the character, with no memory of
  // earlier picks. With no points, or when every point lies within 0.2 m of
  // the character, the character's own transform: it stays where it is
  // rather than drawing for ever.
  engine::Transform* GetNextPoint(engine::Transform* senderTransform) const;

  // How close a point may lie and still count as "here" rather than a place to go.
  static constexpr float kNearPoint = 0.2f;
};

}  // namespace game
