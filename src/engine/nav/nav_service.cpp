#include "engine/nav/nav_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_service.h"
#include "engine/nav/nav_collider_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

NavService::NavService(World& world) : world_(world) {
  // Services live as long as their world, so this subscription never outlives its target.
  world_.GetService<SceneService>().loaded.Subscribe(this, &NavService::OnSceneLoaded);
}

NavService::~NavService() {
  for (NavMeshAgent* a : agents_) a->record_.Clear();
  for (NavMeshObstacle* o : obstacles_) o->record_.Clear();
}

void NavService::OnSceneLoaded(Scene) {
  BuildFromScene();
}

void NavService::OnSceneUnloaded() {
  mesh_.reset();
  query_.reset();
}

bool NavService::BuildFromScene() {
  return Build(BuildInputFromScene());
}

bool NavService::Build(const NavBuildInput& input) {
  Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(input, settings_);
  if (!built) {
    Debug::Log(built.error().Text());
    // An empty mesh: every plan is invalid, and nothing else needs to ask whether there is one.
    Result<std::unique_ptr<NavMesh>> empty = NavMesh::Build({}, settings_);
    Install(std::move(*empty));
    return false;
  }
  Install(std::move(*built));
  return true;
}

void NavService::Install(std::unique_ptr<NavMesh> mesh) {
  query_.reset();
  mesh_ = std::move(mesh);
  query_ = std::make_unique<NavMeshQuery>(*mesh_);
  ++serial_;
  for (NavMeshObstacle* o : obstacles_) {
    o->id_ = {};
    Carve(*o);
  }
}

NavMesh& NavService::mesh() {
  if (!mesh_) BuildFromScene();
  return *mesh_;
}

NavMeshQuery& NavService::query() {
  mesh();
  return *query_;
}

uint64_t NavService::meshStamp() {
  NavMesh& m = mesh();
  m.ApplyCarving();
  return (static_cast<uint64_t>(serial_) << 32) | m.version();
}

std::optional<NavMeshHit> NavService::SamplePosition(Vector3 point, float maxDistance,
                                                     int areaMask) {
  return query().SamplePosition(point, maxDistance, areaMask);
}

NavMeshPathStatus NavService::CalculatePath(Vector3 from, Vector3 to, int areaMask,
                                            NavMeshPath& path) {
  return query().CalculatePath(from, to, areaMask, path);
}

void NavService::Add(NavMeshAgent& agent) {
  if (agent.record_.service() == this) return;
  agent.record_.Bind(*this);
  agents_.push_back(&agent);
}

void NavService::Remove(NavMeshAgent& agent) {
  std::erase(agents_, &agent);
  agent.record_.Clear();
}

void NavService::Add(NavMeshObstacle& obstacle) {
  if (obstacle.record_.service() == this) return;
  obstacle.record_.Bind(*this);
  obstacles_.push_back(&obstacle);
  obstacle.id_ = {};
  if (mesh_) Carve(obstacle);
}

void NavService::Remove(NavMeshObstacle& obstacle) {
  if (mesh_ && obstacle.id_) mesh_->RemoveObstacle(obstacle.id_);
  obstacle.id_ = {};
  std::erase(obstacles_, &obstacle);
  obstacle.record_.Clear();
}

void NavService::Carve(NavMeshObstacle& o) {
  o.carved_ = o.WorldBox();
  if (o.carving) o.id_ = mesh_->AddObstacle(o.carved_);
}

void NavService::FollowObstacles() {
  for (NavMeshObstacle* o : obstacles_) {
    const NavBox now = o->WorldBox();
    const NavBox& was = o->carved_;
    const bool moved = Vector3::Distance(now.center, was.center) >= o->carvingMoveThreshold ||
                       Vector3::Distance(now.halfExtents, was.halfExtents) > 1e-3f ||
                       Quaternion::Angle(now.rotation, was.rotation) > 1.0f;
    const bool switched = o->carving != static_cast<bool>(o->id_);
    if (!moved && !switched) continue;
    if (o->id_) mesh_->RemoveObstacle(o->id_);
    o->id_ = {};
    Carve(*o);
  }
}

Vector3 NavService::Separation(size_t index) const {
  // Each neighbour pushes away from the point where the two would come closest within the next
  // second at their present velocities, the harder the closer that is: agents already touching
  // part, and agents meeting head-on both turn to their right and pass. Agents on another floor
  // are no neighbours.
  constexpr float kHorizon = 1.0f;
  const NavMeshAgent& agent = *agents_[index];
  const Vector3 p = agent.position_;
  const Vector3 v = agent.velocity_;
  Vector3 push;
  auto pushFrom = [&](Vector3 q, Vector3 qv, float reach, float otherHeight, float tieBreak) {
    if (std::fabs(q.y - p.y) > std::max(agent.height, otherHeight)) return;
    const float rx = q.x - p.x, rz = q.z - p.z;    // to the neighbour
    const float wx = v.x - qv.x, wz = v.z - qv.z;  // closing velocity
    if (rx * rx + rz * rz >
        (reach + kHorizon * std::hypot(wx, wz)) * (reach + kHorizon * std::hypot(wx, wz))) {
      return;
    }
    const float w2 = wx * wx + wz * wz;
    const float t = w2 > 1e-8f ? std::clamp((rx * wx + rz * wz) / w2, 0.0f, kHorizon) : 0.0f;
    // From the agent to the neighbour at the closest approach.
    float cx = rx - wx * t, cz = rz - wz * t;
    float d = std::hypot(cx, cz);
    if (d >= reach) return;
    if (d < 1e-4f) {
      // Dead ahead: the neighbour counts as slightly to the left, so the agent turns right.
      if (w2 > 1e-8f) {
        const float w = std::sqrt(w2);
        cx = -wz / w, cz = wx / w;
      } else {
        cx = tieBreak, cz = 0;
      }
      d = 1;
    }
    const float strength = (reach - std::min(d, reach)) / reach / (1 + t);
    push += Vector3{-cx / d, 0, -cz / d} * strength;
  };
  for (size_t i = 0; i < agents_.size(); ++i) {
    const NavMeshAgent* other = agents_[i];
    if (i == index || !other->Active() || !other->onMesh_) continue;
    pushFrom(other->position_, other->velocity_, agent.radius + other->radius, other->height,
             i < index ? -1.0f : 1.0f);
  }
  for (const NavMeshObstacle* o : obstacles_) {
    if (o->carving) continue;
    const NavBox& b = o->carved_;
    pushFrom({b.center.x, b.center.y - b.halfExtents.y, b.center.z}, {},
             agent.radius + std::max(b.halfExtents.x, b.halfExtents.z), b.halfExtents.y * 2, 1.0f);
  }
  return push * agent.speed;
}

void NavService::OnAnimate() {
  if (agents_.empty() && obstacles_.empty()) return;
  mesh();
  FollowObstacles();
  const float dt = world_.time().deltaTime;
  // Pushes are worked out from where everyone stood before anyone moves.
  pushes_.assign(agents_.size(), {});
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (!a.Active()) continue;
    a.Sync();
    if (a.onMesh_) pushes_[i] = Separation(i);
  }
  if (dt <= 0) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.Active()) a.Simulate(dt, pushes_[i]);
  }
  PartOverlaps();
  for (NavMeshAgent* a : agents_) {
    if (a->Active() && a->onMesh_) a->WriteTransform(dt);
  }
}

void NavService::PartOverlaps() {
  // Steering leaves agents that share a goal pressing into each other; whatever overlap is left
  // after the move is halved each frame, shared by the agents that follow paths (an agent
  // without one stands where its object is put).
  NavMeshQuery& q = query();
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (!a.Active() || !a.onMesh_) continue;
    for (size_t j = i + 1; j < agents_.size(); ++j) {
      NavMeshAgent& b = *agents_[j];
      if (!b.Active() || !b.onMesh_) continue;
      if (std::fabs(a.position_.y - b.position_.y) > std::max(a.height, b.height)) continue;
      const float reach = a.radius + b.radius;
      float dx = b.position_.x - a.position_.x, dz = b.position_.z - a.position_.z;
      float d = std::hypot(dx, dz);
      if (d >= reach) continue;
      if (d < 1e-4f) dx = 1, dz = 0, d = 1e-4f;
      const float movable = (a.hasPath_ ? 1.0f : 0.0f) + (b.hasPath_ ? 1.0f : 0.0f);
      if (movable == 0) continue;
      const float each = 0.5f * (reach - d) / movable;
      const Vector3 dir{dx / std::max(d, 1e-4f), 0, dz / std::max(d, 1e-4f)};
      auto shift = [&](NavMeshAgent& agent, Vector3 by) {
        if (!agent.hasPath_) return;
        const NavMeshHit hit =
            q.MoveAlongSurface(agent.poly_, agent.position_, agent.position_ + by, agent.areaMask);
        if (hit.polygon) {
          agent.position_ = hit.position;
          agent.poly_ = hit.polygon;
        }
      };
      shift(a, dir * -each);
      shift(b, dir * each);
    }
  }
}

void NavService::AppendDebugDraw(NavDebugDraw& out) {
  AppendMeshDebug(mesh(), out);
  for (const NavMeshAgent* a : agents_) {
    if (!a->Active()) continue;
    if (a->hasPath_) AppendPathDebug(a->path_.corners, a->path_.status, out);
    out.AddCircle(a->position_ + Vector3{0, 0.1f, 0}, a->radius, NavDebugDraw::kAgent);
    out.AddLine(a->position_ + Vector3{0, 0.1f, 0},
                a->position_ + a->velocity_ + Vector3{0, 0.1f, 0}, NavDebugDraw::kVelocity);
  }
  for (const NavMeshObstacle* o : obstacles_) {
    Vector3 c[8];
    o->carved_.Corners(c);
    // The box's twelve edges: corners differ in one bit along each.
    for (int i = 0; i < 8; ++i) {
      for (int bit = 1; bit < 8; bit <<= 1) {
        if (!(i & bit)) out.AddLine(c[i], c[i | bit], NavDebugDraw::kObstacle);
      }
    }
  }
}

void NavService::OnDraw() {
  DebugDrawSink& sink = world_.GetService<DebugDrawSink>();
  if (!sink.visible()) return;
  debug_.Clear();
  AppendDebugDraw(debug_);
  for (const NavDebugDraw::Line& l : debug_.lines) sink.AddLine({l.from, l.to, l.color});
}

}  // namespace engine
