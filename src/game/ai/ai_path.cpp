#include "game/ai/ai_path.h"

#include "engine/math/random.h"
#include "engine/math/vector3.h"

namespace game {
namespace {

void CollectBelow(engine::Transform& parent, std::vector<engine::Ref<engine::Transform>>& out) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (!child) continue;
    out.emplace_back(child);
    CollectBelow(*child, out);
  }
}

}  // namespace

AI_Path::AI_Path(engine::Transform* parentOfPathPoints) {
  if (parentOfPathPoints) CollectBelow(*parentOfPathPoints, ai_pathPointsList);
}

engine::Transform* AI_Path::GetNextPoint(engine::Transform* senderTransform) const {
  if (ai_pathPointsList.empty() || !senderTransform) return senderTransform;
  // Drawing again until a far point comes up picks uniformly among the far
  // points; drawing among them directly gives the same choice and always ends.
  const engine::Vector3 here = senderTransform->position();
  auto isFar = [&](const engine::Ref<engine::Transform>& point) {
    const engine::Transform* t = point.get();
    return t && engine::Vector3::Distance(t->position(), here) >= kNearPoint;
  };
  int count = 0;
  for (const auto& point : ai_pathPointsList) count += isFar(point) ? 1 : 0;
  if (count == 0) return senderTransform;
  int pick = engine::Random::Range(0, count);
  for (const auto& point : ai_pathPointsList)
    if (isFar(point) && pick-- == 0) return point.get();
  return senderTransform;
}

}  // namespace game
