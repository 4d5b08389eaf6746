#include "game/framework/save_hooks.h"

#include <array>
#include <utility>

namespace game {
namespace {

// Calls fn(index, member pointer) for every entry of SaveHooks.
template <class Fn>
void ForEachEntry(Fn&& fn) {
  fn(0, &SaveHooks::sceneObjects);
  fn(1, &SaveHooks::storylineObjects);
  fn(2, &SaveHooks::playerTransform);
  fn(3, &SaveHooks::restoreInventory);
  fn(4, &SaveHooks::restoreSceneObjects);
  fn(5, &SaveHooks::restoreStorylineObjects);
  fn(6, &SaveHooks::restorePlayer);
}
constexpr std::size_t kEntries = 7;

// One table of hooks and, per entry, the lease that installed it (0: none, a test's own).
struct Layer {
  SaveHooks hooks;
  std::array<std::uint64_t, kEntries> owners{};
};

// The services' table at the bottom; each ScopedSaveHooks stacks one more on top.
struct Tables {
  std::vector<Layer> layers = std::vector<Layer>(1);
  std::uint64_t nextOwner = 1;
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

void Remove(std::uint64_t owner) {
  for (Layer& layer : TheTables().layers) {
    ForEachEntry([&](std::size_t i, auto member) {
      if (layer.owners[i] != owner) return;
      layer.hooks.*member = nullptr;
      layer.owners[i] = 0;
    });
  }
}

}  // namespace

const SaveHooks& SaveHooks::Current() {
  return TheTables().layers.back().hooks;
}

SaveHooksLease SaveHooks::Install(SaveHooks hooks) {
  Tables& tables = TheTables();
  const std::uint64_t owner = tables.nextOwner++;
  Layer& top = tables.layers.back();
  ForEachEntry([&](std::size_t i, auto member) {
    if (!(hooks.*member)) return;
    top.hooks.*member = std::move(hooks.*member);
    top.owners[i] = owner;
  });
  return SaveHooksLease(owner);
}

SaveHooksLease::SaveHooksLease(SaveHooksLease&& other) noexcept
    : owner_(std::exchange(other.owner_, 0)) {}

SaveHooksLease& SaveHooksLease::operator=(SaveHooksLease&& other) noexcept {
  if (this != &other) {
    Reset();
    owner_ = std::exchange(other.owner_, 0);
  }
  return *this;
}

void SaveHooksLease::Reset() {
  if (owner_ != 0) Remove(std::exchange(owner_, 0));
}

ScopedSaveHooks::ScopedSaveHooks(SaveHooks hooks) {
  TheTables().layers.push_back(Layer{std::move(hooks), {}});
}

ScopedSaveHooks::~ScopedSaveHooks() {
  TheTables().layers.pop_back();
}

}  // namespace game
