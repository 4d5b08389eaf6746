#pragma once

// Internal to the physics area: the bounding volume tree the queries walk.
//
// Bullet's broadphase serves the simulation, but its nodes are allocated one
// by one and a ray through a town touches dozens of them, each a cache miss.
// This tree keeps its nodes in one array in depth-first order (a node's left
// child is the next node), 32 bytes each, so a walk reads memory mostly in
// sequence. Items are shape boxes; moving an item refits the boxes above it,
// adding or removing items only marks the tree for a rebuild before the next
// walk.

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class QueryTree {
 public:
  struct Item {
    uint32_t actor = 0;  // actor slot
    int shape = 0;
    btVector3 min, max;
    bool alive = false;
  };

  // Returns the item's handle.
  int Add(uint32_t actor, int shape, const btVector3& min, const btVector3& max);
  void Remove(int item);
  // A new box for an item: refits the tree, or waits for the rebuild.
  void Move(int item, const btVector3& min, const btVector3& max);
  const Item& item(int i) const { return items_[static_cast<size_t>(i)]; }
  // Rebuilds when items came or went since the last build, or when `always`.
  void Build(bool always = false);
  bool empty() const { return live_ == 0; }

  // Walks the items whose boxes (grown by `grow`) a ray from `o` along the
  // unit direction with inverse `inv` enters before *best, nearest box first.
  // `visit(item, best)` may lower *best.
  template <class Fn>
  void Ray(const btVector3& o, const btVector3& inv, const btVector3& grow, btScalar* best,
           Fn&& visit) const;
  // Walks the items whose boxes overlap min..max.
  template <class Fn>
  void Overlap(const btVector3& min, const btVector3& max, Fn&& visit) const;

 private:
  struct Node {
    float min[3];
    int32_t left;  // internal: left child; leaf: item
    float max[3];
    int32_t right;  // internal: right child; leaf: -1
  };
  int BuildRange(int* first, int* last, int parent);
  void Refit(int node);

  std::vector<Item> items_;
  std::vector<int> freeItems_;
  std::vector<int> itemNode_;  // the leaf of each item, -1 while unbuilt
  std::vector<Node> nodes_;
  std::vector<int> parents_;
  bool dirty_ = false;
  int live_ = 0;
};

namespace query_tree_detail {

// Where a ray enters a box, or a negative value if it misses it before `limit`.
inline float Enter(const float* mn, const float* mx, const btVector3& grow, const btVector3& o,
                   const btVector3& inv, float limit) {
  float enter = 0, exit = limit;
  for (int i = 0; i < 3; ++i) {
    float t1 = (mn[i] - grow[i] - o[i]) * inv[i];
    float t2 = (mx[i] + grow[i] - o[i]) * inv[i];
    if (t1 > t2) {
      const float t = t1;
      t1 = t2;
      t2 = t;
    }
    if (t1 > enter) enter = t1;
    if (t2 < exit) exit = t2;
    if (enter > exit) return -1;
  }
  return enter;
}

}  // namespace query_tree_detail

template <class Fn>
void QueryTree::Ray(const btVector3& o, const btVector3& inv, const btVector3& grow, btScalar* best,
                    Fn&& visit) const {
  if (nodes_.empty()) return;
  struct Entry {
    int node;
    float enter;
  };
  Entry stack[64];
  int top = 0;
  const float rootEnter =
      query_tree_detail::Enter(nodes_[0].min, nodes_[0].max, grow, o, inv, *best);
  if (rootEnter < 0) return;
  stack[top++] = {0, rootEnter};
  while (top > 0) {
    const Entry e = stack[--top];
    if (e.enter > *best) continue;
    const Node& n = nodes_[static_cast<size_t>(e.node)];
    if (n.right < 0) {
      visit(n.left, best);
      continue;
    }
    const Node& a = nodes_[static_cast<size_t>(n.left)];
    const Node& b = nodes_[static_cast<size_t>(n.right)];
    float ta = query_tree_detail::Enter(a.min, a.max, grow, o, inv, *best);
    float tb = query_tree_detail::Enter(b.min, b.max, grow, o, inv, *best);
    int ia = n.left, ib = n.right;
    // Push the farther child first so that the nearer is walked first.
    if (ta >= 0 && tb >= 0 && ta < tb) {
      std::swap(ta, tb);
      std::swap(ia, ib);
    }
    // Median splits keep the depth at about log2 of the item count, so the
    // stack (one entry per level, plus one) never fills.
    if (ta >= 0 && top < 64) stack[top++] = {ia, ta};
    if (tb >= 0 && top < 64) stack[top++] = {ib, tb};
  }
}

template <class Fn>
void QueryTree::Overlap(const btVector3& min, const btVector3& max, Fn&& visit) const {
  if (nodes_.empty()) return;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[static_cast<size_t>(stack[--top])];
    if (n.min[0] > max[0] || n.max[0] < min[0] || n.min[1] > max[1] || n.max[1] < min[1] ||
        n.min[2] > max[2] || n.max[2] < min[2])
      continue;
    if (n.right < 0) {
      visit(n.left);
      continue;
    }
    if (top < 63) {
      stack[top++] = n.right;
      stack[top++] = n.left;
    }
  }
}

}  // namespace engine
