#include "engine/physics/detail/query_tree.h"

#include <algorithm>

namespace engine {

int QueryTree::Add(uint32_t actor, int shape, const btVector3& min, const btVector3& max) {
  int index;
  if (!freeItems_.empty()) {
    index = freeItems_.back();
    freeItems_.pop_back();
  } else {
    index = static_cast<int>(items_.size());
    items_.emplace_back();
    itemNode_.push_back(-1);
  }
  items_[index] = {actor, shape, min, max, true};
  itemNode_[index] = -1;
  ++live_;
  dirty_ = true;
  return index;
}

void QueryTree::Remove(int item) {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !items_[item].alive) return;
  items_[item].alive = false;
  freeItems_.push_back(item);
  --live_;
  dirty_ = true;
}

void QueryTree::Move(int item, const btVector3& min, const btVector3& max) {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !items_[item].alive) return;
  Item& it = items_[item];
  it.min = min;
  it.max = max;
  const int node = itemNode_[item];
  if (dirty_ || node < 0) return;
  Node& n = nodes_[node];
  for (int i = 0; i < 3; ++i) {
    n.min[i] = min[i];
    n.max[i] = max[i];
  }
  Refit(parents_[node]);
}

void QueryTree::Refit(int node) {
  while (node >= 0) {
    Node& n = nodes_[node];
    const Node& a = nodes_[n.left];
    const Node& b = nodes_[n.right];
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
      const float mn = std::min(a.min[i], b.min[i]);
      const float mx = std::max(a.max[i], b.max[i]);
      changed = changed || mn != n.min[i] || mx != n.max[i];
      n.min[i] = mn;
      n.max[i] = mx;
    }
    if (!changed) return;
    node = parents_[node];
  }
}

void QueryTree::Build(bool always) {
  if (!dirty_ && !always) return;
  dirty_ = false;
  nodes_.clear();
  parents_.clear();
  std::vector<int> order;
  order.reserve(static_cast<size_t>(live_));
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    itemNode_[i] = -1;
    if (items_[i].alive) order.push_back(i);
  }
  if (order.empty()) return;
  nodes_.reserve(order.size() * 2);
  parents_.reserve(order.size() * 2);
  BuildRange(order.data(), order.data() + order.size(), -1);
}

int QueryTree::BuildRange(int* first, int* last, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  parents_.push_back(parent);
  btVector3 mn = items_[*first].min, mx = items_[*first].max;
  btVector3 cmin = (mn + mx) * 0.5f, cmax = cmin;
  for (int* p = first + 1; p < last; ++p) {
    const Item& it = items_[*p];
    mn.setMin(it.min);
    mx.setMax(it.max);
    const btVector3 c = (it.min + it.max) * 0.5f;
    cmin.setMin(c);
    cmax.setMax(c);
  }
  for (int i = 0; i < 3; ++i) {
    nodes_[index].min[i] = mn[i];
    nodes_[index].max[i] = mx[i];
  }
  if (last - first == 1) {
    nodes_[index].left = *first;
    nodes_[index].right = -1;
    itemNode_[*first] = index;
    return index;
  }
  const btVector3 extent = cmax - cmin;
  const int axis = extent.x() >= extent.y() ? (extent.x() >= extent.z() ? 0 : 2)
                                            : (extent.y() >= extent.z() ? 1 : 2);
  int* middle = first + (last - first) / 2;
  std::nth_element(first, middle, last, [&](int a, int b) {
    return items_[a].min[axis] + items_[a].max[axis] < items_[b].min[axis] + items_[b].max[axis];
  });
  const int left = BuildRange(first, middle, index);
  const int right = BuildRange(middle, last, index);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

}  // namespace engine
