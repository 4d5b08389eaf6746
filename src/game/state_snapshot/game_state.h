#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace game {

// What a player would call "my game" at one moment, read off the live world: what the bar
// holds, where the story stands, where the loose and the storyline items lie, where the
// player stands, which doors are shut to the player and what the code locks want. Two of
// them taken around a save and a continue must agree; a replayed run must end on the same
// one as the run it replays.
//
// Plain values only, so a snapshot outlives the scene it was taken in.
struct GameState {
  struct Slot {
    int index = 0;  // place in the bar, from 0
    std::string itemName;
    std::int32_t count = 0;
    std::int32_t charge = 0;
  };
  struct Quest {
    std::string name;
    std::string code;  // the code it carries, or empty
    bool isRGB = false;
  };
  struct LooseItem {
    std::string itemName;
    engine::Vector3 position;
  };
  struct StorylineItem {
    std::string itemID;
    engine::Vector3 position;
  };
  struct Door {
    std::string path;  // scene path of the door's object
    bool closedForPlayer = false;
  };
  struct Code {
    std::string path;  // scene path of the keypad or the door handle
    std::string code;
  };

  std::vector<Slot> inventory;                // occupied slots, in bar order
  std::vector<Quest> activeQuests;            // in starting order
  std::vector<std::string> completedQuests;   // in finishing order
  std::vector<LooseItem> looseItems;          // sorted by item name, then position
  std::vector<StorylineItem> storylineItems;  // sorted by id
  bool hasPlayer = false;
  engine::Vector3 playerPosition;
  std::vector<Door> doors;  // sorted by path
  std::vector<Code> codes;  // sorted by path
};

// Reads the state of the current world. Services the scene lacks leave their part empty.
GameState CaptureGameState();

// Positions within this distance (metres) of each other count as the same place.
inline constexpr float kStatePositionTolerance = 0.1f;

// One line per difference between `before` and `after`, each naming what differs and how
// ("player moved 0.4 m", "quest FreeJo: done vs active", "door Street/Cafe/Door: locked vs
// open"); empty when they agree within kStatePositionTolerance.
std::vector<std::string> DiffGameStates(const GameState& before, const GameState& after);

// The state written out one fact a line, positions to the millimetre: what the hash is of,
// and what a mismatch can be read from.
std::string DescribeGameState(const GameState& state);

// A stable 64-bit hash (FNV-1a) of DescribeGameState: the same on every machine and build.
std::uint64_t HashGameState(const GameState& state);
// The hash as 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace game
