#pragma once

// Internal to the physics area: the bounding volume tree the queries walk.
//
// Bullet's broadphase serves the simulation, but its nodes are allocated one
// by one and a ray through a town touches dozens of them, each a cache miss.
// This tree keeps its nodes in one array in depth-first order (a node's left
// child is the next node), 32 bytes each, so a walk reads memory mostly in
// sequence. It is built top-down by the surface area heuristic, which keeps a
// town's ground or a long wall from swelling every box on the way down to it.
// Items are shape boxes with what the narrow phase needs beside them; moving an
// item refits the boxes above it, adding or removing items only marks the tree
// for a rebuild before the next walk.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/physics_world.h"

namespace engine::detail {

// What the narrow phase of a query needs of one shape, copied from its actor when the shape
// joins the tree and kept up to date as it moves, so testing a candidate reads this and
// nothing else.
struct QueryShape {
  // What the filter reads comes first, then the shape; the pose last.
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;
  uint32_t actor = 0;  // actor slot
  uint32_t generation = 0;
  int shape = 0;
  ShapeGeometry geometry;  // world sizes
  void* user = nullptr;
  uint64_t serial = 0;                            // the actor's creation order: ties between hits
  btTransform pose = btTransform::getIdentity();  // shape to world
};

class QueryTree {
 public:
  struct Item {
    QueryShape shape;
    bool alive = false;
  };

  // Returns the item's handle.
  int Add(const QueryShape& shape, const btVector3& min, const btVector3& max);
  void Remove(int item);
  // A new pose and box for an item: refits the tree, or waits for the rebuild.
  void Move(int item, const btTransform& pose, const btVector3& min, const btVector3& max);
  void SetLayer(int item, int layer);
  const Item& item(int i) const { return items_[static_cast<size_t>(i)]; }
  // Rebuilds when items came or went since the last build, or when `always`.
  void Build(bool always = false);
  bool empty() const { return live_ == 0; }

  // A ray (or a box swept along it) from `o` along the unit direction `d`, grown by `grow`,
  // prepared once for a walk: per axis the inverse direction and which face of a box it meets
  // first, so a box test is six multiply-adds and no branch.
  struct RayPrep {
    RayPrep(const btVector3& o, const btVector3& d, const btVector3& grow);
    float inv[3];
    // The origin moved against the grown near and far faces, per axis.
    float nearOrigin[3], farOrigin[3];
    int nearMax[3];  // 1 where the ray meets a box's max face first
#if defined(__SSE2__)
    // The same as four lanes, the fourth (a node's child index) masked out.
    __m128 inv4, nearOrigin4, farOrigin4, nearMax4, lanes4;
#endif
  };
  struct Node {
    float min[3];
    int32_t left;  // internal: left child (the next node); leaf: item
    float max[3];
    int32_t right;  // internal: right child; leaf: -1
  };

  // Walks the items whose boxes the prepared ray enters before *best, nearest box first.
  // `visit(item, best)` may lower *best.
  template <class Fn>
  void Ray(const RayPrep& ray, btScalar* best, Fn&& visit) const;
  // Walks the items whose boxes overlap min..max.
  template <class Fn>
  void Overlap(const btVector3& min, const btVector3& max, Fn&& visit) const;

  // The deepest the builder goes; walks keep one stack entry per level.
  static constexpr int kMaxDepth = 48;

 private:
  int BuildRange(int* first, int* last, int parent, int depth);
  // Where to split items first..last: returns the start of the right part.
  int* Split(int* first, int* last, int depth);
  void Refit(int node);

  struct Box {
    btVector3 min, max;
  };
  std::vector<Item> items_;
  std::vector<Box> boxes_;  // beside the items, as walks never read them
  std::vector<int> freeItems_;
  std::vector<int> itemNode_;  // the leaf of each item, -1 while unbuilt
  std::vector<Node> nodes_;
  std::vector<int> parents_;
  std::vector<int> order_;  // scratch of the builder
  bool dirty_ = false;
  int live_ = 0;
};

// Where the prepared ray enters a node's box, or a negative value if it misses it before `limit`.
inline float EnterBox(const QueryTree::Node& n, const QueryTree::RayPrep& r, float limit) {
#if defined(__SSE2__)
  // Four lanes at once: min x y z and the child index, max x y z and the other.
  const __m128 mn = _mm_and_ps(_mm_loadu_ps(n.min), r.lanes4);
  const __m128 mx = _mm_and_ps(_mm_loadu_ps(n.max), r.lanes4);
  const __m128 nearFace = _mm_or_ps(_mm_and_ps(r.nearMax4, mx), _mm_andnot_ps(r.nearMax4, mn));
  const __m128 farFace = _mm_or_ps(_mm_and_ps(r.nearMax4, mn), _mm_andnot_ps(r.nearMax4, mx));
  __m128 t0 = _mm_mul_ps(_mm_sub_ps(nearFace, r.nearOrigin4), r.inv4);
  __m128 t1 = _mm_mul_ps(_mm_sub_ps(farFace, r.farOrigin4), r.inv4);
  // The fourth lane holds 0 × 0: it neither raises the entry nor lowers the exit below the limit.
  t0 = _mm_max_ps(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)));
  t0 = _mm_max_ps(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(1, 0, 3, 2)));
  t1 = _mm_or_ps(_mm_and_ps(t1, r.lanes4), _mm_andnot_ps(r.lanes4, _mm_set1_ps(limit)));
  t1 = _mm_min_ps(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)));
  t1 = _mm_min_ps(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(1, 0, 3, 2)));
  const float enter = _mm_cvtss_f32(t0), exit = std::min(_mm_cvtss_f32(t1), limit);
  return enter <= exit ? enter : -1.0f;
#else
  const float* side[2] = {n.min, n.max};
  const float nx = (side[r.nearMax[0]][0] - r.nearOrigin[0]) * r.inv[0];
  const float ny = (side[r.nearMax[1]][1] - r.nearOrigin[1]) * r.inv[1];
  const float nz = (side[r.nearMax[2]][2] - r.nearOrigin[2]) * r.inv[2];
  const float fx = (side[1 - r.nearMax[0]][0] - r.farOrigin[0]) * r.inv[0];
  const float fy = (side[1 - r.nearMax[1]][1] - r.farOrigin[1]) * r.inv[1];
  const float fz = (side[1 - r.nearMax[2]][2] - r.farOrigin[2]) * r.inv[2];
  const float enter = std::max(std::max(nx, ny), std::max(nz, 0.0f));
  const float exit = std::min(std::min(fx, fy), std::min(fz, limit));
  return enter <= exit ? enter : -1.0f;
#endif
}

template <class Fn>
void QueryTree::Ray(const RayPrep& ray, btScalar* best, Fn&& visit) const {
  if (nodes_.empty()) return;
  struct Entry {
    int node;
    float enter;
  };
  // The builder caps the depth, and a walk holds at most one entry per level.
  Entry stack[kMaxDepth + 2];
  int top = 0;
  if (EnterBox(nodes_[0], ray, *best) < 0) return;
  int node = 0;
  for (;;) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    if (n.right < 0) {
      visit(n.left, best);
    } else {
      // Go on into the nearer child and keep the farther one for later.
      int ia = node + 1, ib = n.right;  // the left child follows its parent
      float ta = EnterBox(nodes_[static_cast<size_t>(ia)], ray, *best);
      float tb = EnterBox(nodes_[static_cast<size_t>(ib)], ray, *best);
      if (ta >= 0) {
        if (tb >= 0) {
          if (tb < ta) {
            std::swap(ta, tb);
            std::swap(ia, ib);
          }
          stack[top++] = {ib, tb};
        }
        node = ia;
        continue;
      }
      if (tb >= 0) {
        node = ib;
        continue;
      }
    }
    // A closest-hit walk lowers *best as it goes, so some kept children are no longer in reach.
    for (;;) {
      if (top == 0) return;
      const Entry e = stack[--top];
      if (e.enter <= *best) {
        node = e.node;
        break;
      }
    }
  }
}

template <class Fn>
void QueryTree::Overlap(const btVector3& min, const btVector3& max, Fn&& visit) const {
  if (nodes_.empty()) return;
  int stack[kMaxDepth + 2];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const int index = stack[--top];
    const Node& n = nodes_[static_cast<size_t>(index)];
    if (n.min[0] > max[0] || n.max[0] < min[0] || n.min[1] > max[1] || n.max[1] < min[1] ||
        n.min[2] > max[2] || n.max[2] < min[2])
      continue;
    if (n.right < 0) {
      visit(n.left);
      continue;
    }
    stack[top++] = n.right;
    stack[top++] = index + 1;
  }
}

}  // namespace engine::detail
