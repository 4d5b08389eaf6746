/*
 * Turns a GameState into text, one fact a line, and that text into a short fingerprint.
 * HashGameState hashes what DescribeGameState writes, so two states with the same text have the
 * same hash, and any change to the wording or line order changes the hashes too.
 */
#include <cstdio>

#include "game/state_snapshot/game_state.h"

namespace game {
namespace {

// To the millimetre: finer than any difference a player sees, coarse enough that the text
// reads the same wherever the same floats are printed.
std::string Millimetres(engine::Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

}  // namespace

// Lines follow the order of the state's lists and nothing is sorted here, so equal games give
// equal text only if their lists were filled in the same order.
std::string DescribeGameState(const GameState& s) {
  std::string out;
  for (const auto& slot : s.inventory)
    out += "slot " + std::to_string(slot.index) + " " + slot.itemName + " " +
           std::to_string(slot.count) + " " + std::to_string(slot.charge) + "\n";
  for (const auto& q : s.activeQuests)
    out += "active " + q.name + " " + q.code + (q.isRGB ? " rgb" : "") + "\n";
  for (const auto& name : s.completedQuests) out += "done " + name + "\n";
  for (const auto& i : s.looseItems)
    out += "loose " + i.itemName + " " + Millimetres(i.position) + "\n";
  for (const auto& i : s.storylineItems)
    out += "storyline " + i.itemID + " " + Millimetres(i.position) + "\n";
  if (s.hasPlayer) out += "player " + Millimetres(s.playerPosition) + "\n";
  for (const auto& d : s.doors)
    out += "door " + d.path + (d.closedForPlayer ? " locked" : " open") + "\n";
  for (const auto& c : s.codes) out += "code " + c.path + " " + c.code + "\n";
  return out;
}

std::uint64_t HashGameState(const GameState& state) {
  std::uint64_t hash = 14695981039346656037ull;
  // This is 64-bit FNV-1a: xor the byte in, then multiply, with overflow wrapping as unsigned
  // arithmetic does. Reading the bytes as unsigned char keeps the result the same on platforms
  // where char is signed.
  for (const unsigned char c : DescribeGameState(state)) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string HashText(std::uint64_t hash) {
  // Sixteen hex digits and the terminator; leading zeros are kept, so 255 gives 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace game
