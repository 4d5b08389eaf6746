/*
 * Keeps a binary tree of bounding boxes over query shapes, for ray and sweep tests to walk. Adding
 * or removing an item only records it and marks the tree dirty; Build then lays the nodes out
 * again from the live items, choosing splits by surface area. Between rebuilds, Move patches one
 * leaf and Refit carries the change up through its parents. Nodes are stored depth first, so a
 * left child directly follows its parent, and Refit depends on that layout.
 */
#include "engine/physics/detail/query_tree.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr int kBins = 16;
// A direction component smaller than this counts as zero; its inverse stays finite so that
// box tests never meet infinity minus infinity.
constexpr float kTinyComponent = 1e-12f;
constexpr float kLargeInverse = 1e20f;

// Half is enough because costs are only compared with each other. A 2 × 3 × 4 box gives 6 + 12 + 8
// = 26.
float HalfArea(const btVector3& mn, const btVector3& mx) {
  const btVector3 e = mx - mn;
  return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

// How many halvings bring n items down to one: 1 gives 0, 5 gives 3.
int CeilLog2(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

// The box starts inverted, so the first Grow sets it outright.
struct Bin {
  btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  btVector3 max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  int count = 0;
  // Leaves `count` alone; callers growing by a single box raise it themselves.
  void Grow(const btVector3& mn, const btVector3& mx) {
    min.setMin(mn);
    max.setMax(mx);
  }
  void Grow(const Bin& o) {
    if (o.count == 0) return;
    Grow(o.min, o.max);
    count += o.count;
  }
  // An empty bin must cost 0: its inverted extents are negative, and their products would come out
  // as a huge positive area.
  float Cost() const { return count ? HalfArea(min, max) * static_cast<float>(count) : 0.0f; }
};

}  // namespace

// Prepares each axis so that (face − origin) × inverse gives the distance along the ray. With
// origin 0, direction +1, grow 0.5 and a box from 2 to 3, the near origin 0.5 gives 1.5 and the
// far origin −0.5 gives 3.5.
QueryTree::RayPrep::RayPrep(const btVector3& o, const btVector3& d, const btVector3& grow) {
  for (int i = 0; i < 3; ++i) {
    const float di = d[i];
    inv[i] = std::fabs(di) < kTinyComponent ? (di < 0 ? -kLargeInverse : kLargeInverse) : 1 / di;
    nearMax[i] = inv[i] < 0 ? 1 : 0;
    // The near face is the min face moved out by `grow` (or the max face, heading down the
    // axis). Moving the origin the other way instead, and taking it off the face before
    // multiplying, keeps the entry exact to rounding.
    nearOrigin[i] = nearMax[i] ? o[i] - grow[i] : o[i] + grow[i];
    farOrigin[i] = nearMax[i] ? o[i] + grow[i] : o[i] - grow[i];
  }
#if defined(__SSE2__)
  inv4 = _mm_setr_ps(inv[0], inv[1], inv[2], 0);
  nearOrigin4 = _mm_setr_ps(nearOrigin[0], nearOrigin[1], nearOrigin[2], 0);
  farOrigin4 = _mm_setr_ps(farOrigin[0], farOrigin[1], farOrigin[2], 0);
  const __m128i ones = _mm_set1_epi32(-1);
  // Negating 1 sets every bit of a lane, which turns the 0/1 flags into select masks, set where
  // the near face is the max face.
  nearMax4 = _mm_castsi128_ps(
      _mm_and_si128(_mm_setr_epi32(-nearMax[0], -nearMax[1], -nearMax[2], 0), ones));
  lanes4 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
#endif
}

// The returned index stays with the item until Remove, after which a later Add may hand it out
// again. The item has no node until the next Build.
int QueryTree::Add(const QueryShape& shape, const btVector3& min, const btVector3& max) {
  int index;
  if (!freeItems_.empty()) {
    index = freeItems_.back();
    freeItems_.pop_back();
  } else {
    index = static_cast<int>(items_.size());
    items_.emplace_back();
    boxes_.emplace_back();
    itemNode_.push_back(-1);
  }
  items_[index] = {shape, true};
  boxes_[index] = {min, max};
  itemNode_[index] = -1;
  ++live_;
  dirty_ = true;
  return index;
}

void QueryTree::Remove(int item) {
  // Ignoring dead items keeps a second Remove from putting the same index on the free list twice,
  // which would give two items one slot.
  if (item < 0 || item >= static_cast<int>(items_.size()) || !items_[item].alive) return;
  items_[item].alive = false;
  freeItems_.push_back(item);
  --live_;
  dirty_ = true;
}

// Build never reads the layer, so no rebuild is needed.
void QueryTree::SetLayer(int item, int layer) {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !items_[item].alive) return;
  items_[item].shape.layer = layer;
}

void QueryTree::Move(int item, const btTransform& pose, const btVector3& min,
                     const btVector3& max) {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !items_[item].alive) return;
  items_[item].shape.pose = pose;
  boxes_[item] = {min, max};
  const int node = itemNode_[item];
  // With a rebuild pending the node numbers may be out of date; the stored box is enough, since
  // Build reads it.
  if (dirty_ || node < 0) return;
  Node& n = nodes_[node];
  for (int i = 0; i < 3; ++i) {
    n.min[i] = min[i];
    n.max[i] = max[i];
  }
  // Only boxes change here, not the splits, so items that travel far leave the tree loosely fitted
  // until it is built again.
  Refit(parents_[node]);
}

// Expects an inner node, or −1 when the moved leaf is the root. Boxes are recomputed from both
// children, so they shrink as well as grow.
void QueryTree::Refit(int node) {
  while (node >= 0) {
    Node& n = nodes_[node];
    const Node& a = nodes_[node + 1];
    const Node& b = nodes_[n.right];
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
      const float mn = std::min(a.min[i], b.min[i]);
      const float mx = std::max(a.max[i], b.max[i]);
      changed = changed || mn != n.min[i] || mx != n.max[i];
      n.min[i] = mn;
      n.max[i] = mx;
    }
    // Ancestors depend on this node only through its box, so an unchanged box ends the climb.
    if (!changed) return;
    node = parents_[node];
  }
}

// `always` rebuilds even when no item was added or removed, which renews the splits after many
// moves.
void QueryTree::Build(bool always) {
  if (!dirty_ && !always) return;
  dirty_ = false;
  nodes_.clear();
  parents_.clear();
  order_.clear();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    itemNode_[i] = -1;
    if (items_[i].alive) order_.push_back(i);
  }
  if (order_.empty()) return;
  // A binary tree with n leaves has 2n − 1 nodes, so 5 items take 9.
  nodes_.reserve(order_.size() * 2);
  parents_.reserve(order_.size() * 2);
  BuildRange(order_.data(), order_.data() + order_.size(), -1, 0);
}

// Reorders the range, which must hold at least two items, and returns where its right part begins.
int* QueryTree::Split(int* first, int* last, int depth) {
  const int count = static_cast<int>(last - first);
  Bin all;
  btVector3 cmin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), cmax = -cmin;
  int largest = 0;
  float largestArea = -1;
  for (int i = 0; i < count; ++i) {
    const Box& it = boxes_[first[i]];
    all.Grow(it.min, it.max);
    const btVector3 c = (it.min + it.max) * 0.5f;
    cmin.setMin(c);
    cmax.setMax(c);
    const float area = HalfArea(it.min, it.max);
    if (area > largestArea) {
      largestArea = area;
      largest = i;
    }
  }
  int* middle = first + count / 2;
  const btVector3 extent = cmax - cmin;
  const int longest = extent.x() >= extent.y() ? (extent.x() >= extent.z() ? 0 : 2)
                                               : (extent.y() >= extent.z() ? 1 : 2);
  auto median = [&](int axis) {
    std::nth_element(first, middle, last, [&](int a, int b) {
      // Min plus max is twice the center, which sorts the same way.
      return boxes_[a].min[axis] + boxes_[a].max[axis] < boxes_[b].min[axis] + boxes_[b].max[axis];
    });
    return middle;
  };
  // Near the depth cap, or with every center in one spot, halve by count.
  if (depth + CeilLog2(count) >= kMaxDepth - 1 || !(extent[longest] > 0)) return median(longest);

  // Binned surface area heuristic over the three axes, and one more candidate: the largest item
  // on its own (a ground slab or a long wall would otherwise widen one side all the way down).
  float bestCost = BT_LARGE_FLOAT;
  int bestAxis = -1, bestBin = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (!(extent[axis] > 0)) continue;
    Bin bins[kBins];
    const float scale = kBins / extent[axis];
    auto binOf = [&](const Box& it) {
      const float c = (it.min[axis] + it.max[axis]) * 0.5f;
      // Centers from 0 to 8 give a scale of 2: center 3 lands in bin 6, while center 8 computes to
      // 16 and is clamped to 15.
      return std::clamp(static_cast<int>((c - cmin[axis]) * scale), 0, kBins - 1);
    };
    for (int i = 0; i < count; ++i) {
      const Box& it = boxes_[first[i]];
      Bin& b = bins[binOf(it)];
      b.Grow(it.min, it.max);
      ++b.count;
    }
    // Entry b is the cost of bins b to the last. Entry 0 stays unset, as the split after bin b
    // reads entry b + 1.
    float rightCost[kBins];
    Bin right;
    for (int b = kBins - 1; b > 0; --b) {
      right.Grow(bins[b]);
      rightCost[b] = right.Cost();
    }
    Bin left;
    for (int b = 0; b < kBins - 1; ++b) {
      left.Grow(bins[b]);
      // A split with an empty side separates nothing.
      if (left.count == 0 || left.count == count) continue;
      const float cost = left.Cost() + rightCost[b + 1];
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestBin = b;
      }
    }
  }
  Bin rest;
  for (int i = 0; i < count; ++i) {
    if (i == largest) continue;
    rest.Grow(boxes_[first[i]].min, boxes_[first[i]].max);
    ++rest.count;
  }
  if (largestArea + rest.Cost() < bestCost) {
    // The largest item becomes a leaf of its own on the left.
    std::swap(first[0], first[largest]);
    return first + 1;
  }
  if (bestAxis < 0) return median(longest);
  // The bin formula must match the one used for counting, or items would land on the other side
  // from where they were costed.
  const float scale = kBins / extent[bestAxis];
  return std::partition(first, last, [&](int i) {
    const Box& it = boxes_[i];
    const float c = (it.min[bestAxis] + it.max[bestAxis]) * 0.5f;
    return std::clamp(static_cast<int>((c - cmin[bestAxis]) * scale), 0, kBins - 1) <= bestBin;
  });
}

// The node is appended before its children, so the left child gets index + 1 and the right one
// follows the whole left subtree.
int QueryTree::BuildRange(int* first, int* last, int parent, int depth) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  parents_.push_back(parent);
  btVector3 mn = boxes_[*first].min, mx = boxes_[*first].max;
  for (int* p = first + 1; p < last; ++p) {
    mn.setMin(boxes_[*p].min);
    mx.setMax(boxes_[*p].max);
  }
  for (int i = 0; i < 3; ++i) {
    nodes_[index].min[i] = mn[i];
    nodes_[index].max[i] = mx[i];
  }
  if (last - first == 1) {
    // In a leaf, `left` holds the item index and a `right` of −1 marks it as a leaf.
    nodes_[index].left = *first;
    nodes_[index].right = -1;
    itemNode_[*first] = index;
    return index;
  }
  int* middle = Split(first, last, depth);
  // An empty side would recurse on no items, and the other side on the same range again.
  if (middle == first || middle == last) middle = first + (last - first) / 2;
  const int left = BuildRange(first, middle, index, depth + 1);
  const int right = BuildRange(middle, last, index, depth + 1);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

}  // namespace engine::detail
