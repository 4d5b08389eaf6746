#pragma once

// Private to the table readers and checks: the first entry of each name in a table of
// many, found without a node per name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game::detail {

// An open-addressing index from names to the entries that hold them (their positions
// in the caller's table). It keeps only each name's hash and the entry, eight bytes a
// slot in one array, and asks the caller for an entry's name when two hashes agree:
// a table of 200,000 hints costs one allocation and a cache line or so per lookup,
// where a node-based map cost an allocation per name and a chase through the heap.
// The caller's `nameOf(entry)` must keep giving the same name while the index lives.
class NameIndex {
 public:
  explicit NameIndex(std::size_t expected = 0) { Grow(expected); }

  // The entry already under `name`, else none after recording `entry` under it: the
  // first entry of a name stays, as a search from the front would find it.
  template <class NameOf>
  std::optional<std::uint32_t> Insert(std::string_view name, std::uint32_t entry, NameOf nameOf) {
    if (2 * (count_ + 1) > slots_.size()) Grow(count_ + 1);
    const std::uint32_t hash = Hash(name);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.entry == kEmpty) {
        slot = {hash, entry};
        ++count_;
        return std::nullopt;
      }
      if (slot.hash == hash && nameOf(slot.entry) == name) return slot.entry;
    }
  }

  // Starts fetching the slot where a search for `name` begins. Loops over a table ask
  // this a few entries ahead, so the lookups do not each wait for memory.
  void Prefetch(std::string_view name) const { __builtin_prefetch(&slots_[Hash(name) & mask_]); }

  // The entry under `name`, or none.
  template <class NameOf>
  std::optional<std::uint32_t> Find(std::string_view name, NameOf nameOf) const {
    const std::uint32_t hash = Hash(name);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.entry == kEmpty) return std::nullopt;
      if (slot.hash == hash && nameOf(slot.entry) == name) return slot.entry;
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = kEmpty;
  };

  static std::uint32_t Hash(std::string_view name) {
    const std::size_t h = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  // Room for `count` names at most half full, so a probe ends after a slot or two.
  void Grow(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (const Slot& slot : old) {
      if (slot.entry == kEmpty) continue;
      std::size_t i = slot.hash & mask_;
      while (slots_[i].entry != kEmpty) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace game::detail
