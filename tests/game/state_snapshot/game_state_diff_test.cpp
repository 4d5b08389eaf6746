// The difference of two game states names each thing that differs, in words a maintainer can
// act on, and nothing that is the same within the position tolerance; the hash follows the
// state and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "game/state_snapshot/game_state.h"

namespace game {
namespace {

// Builds one fixed state with at least one entry of each kind, which the table test changes one
// way at a time and compares with an untouched copy. The expected lines are written out in full,
// so wording, number format and order of the report are all pinned. The hash test uses the same
// sample to tie the hash to the text of the description.
GameState Sample() {
  GameState s;
  // The first number is a slot index from zero, while the difference counts slots from one: index
  // 0 is reported as "slot 1" and index 2 as "slot 3".
  s.inventory = {{0, "Battery", 3, 0}, {2, "ElectroWeapon", 1, 4}};
  s.activeQuests = {{"FreeJo", "", false}, {"OpenArchive", "4711", false}};
  s.completedQuests = {"Arrival", "FindInfo"};
  // Two batteries lie apart on purpose: items of one name have to be paired by place, not by their
  // order in the list, which the swap case relies on.
  s.looseItems = {{"Battery", {1, 0, 1}}, {"Battery", {5, 0, 5}}, {"Note", {2, 1, 0}}};
  s.storylineItems = {{"Box1", {0, 0, 3}}};
  s.hasPlayer = true;
  s.playerPosition = {10, 0, -4};
  s.doors = {{"Office/Door", true}, {"Street/Cafe/Door", false}};
  s.codes = {{"Tower/Keypad", "4711"}};
  return s;
}

TEST(GameStateDiff, NamesEachDifferenceAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
    std::vector<std::string> said;
  };
  // The first argument of DiffGameStates is the left side of each "vs". A shift of 0.09 stays
  // silent and one of 0.4 is reported, so the tolerance lies between them.
  const Case cases[] = {
      {"nothing", [](GameState&) {}, {}},
      {"the player within the tolerance", [](GameState& s) { s.playerPosition.x += 0.09f; }, {}},
      {"the player moved",
       [](GameState& s) { s.playerPosition.z += 0.4f; },
       {"player moved 0.40 m: (10.00, 0.00, -4.00) vs (10.00, 0.00, -3.60)"}},
      {"a loose item moved",
       [](GameState& s) { s.looseItems[1].position.x += 0.4f; },
       {"item Battery moved 0.40 m: (5.00, 0.00, 5.00) vs (5.40, 0.00, 5.00)"}},
      {"two loose items of a kind swapped places",
       [](GameState& s) { std::swap(s.looseItems[0], s.looseItems[1]); },
       {}},
      {"a loose item gone",
       [](GameState& s) { s.looseItems.pop_back(); },
       {"item Note at (2.00, 1.00, 0.00) is gone"}},
      {"a storyline item moved",
       [](GameState& s) { s.storylineItems[0].position.y = 1; },
       {"storyline item Box1 moved 1.00 m: (0.00, 0.00, 3.00) vs (0.00, 1.00, 3.00)"}},
      {"a door unlocked",
       [](GameState& s) { s.doors[0].closedForPlayer = false; },
       {"door Office/Door: locked vs open"}},
      {"a door missing",
       [](GameState& s) { s.doors.pop_back(); },
       {"door Street/Cafe/Door: open vs missing"}},
      {"a quest done instead of active",
       [](GameState& s) {
         // The first active quest is FreeJo. Leaving one list and joining the other must give a
         // single line, so a quest's status is worked out across both lists before it is compared.
         s.activeQuests.erase(s.activeQuests.begin());
         s.completedQuests.push_back("FreeJo");
       },
       {"quest FreeJo: active vs done"}},
      {"a quest lost its code",
       [](GameState& s) { s.activeQuests[1].code.clear(); },
       {"quest OpenArchive: active with code 4711 vs active"}},
      {"a finished quest forgotten",
       [](GameState& s) { s.completedQuests.erase(s.completedQuests.begin()); },
       {"quest Arrival: done vs not started"}},
      {"a stack lost one",
       [](GameState& s) { s.inventory[0].count = 2; },
       {"inventory slot 1: Battery x3 vs Battery x2"}},
      {"a charge changed",
       [](GameState& s) { s.inventory[1].charge = 1; },
       {"inventory slot 3: ElectroWeapon x1 charge 4 vs ElectroWeapon x1 charge 1"}},
      {"an item in another slot",
       [](GameState& s) { s.inventory[1].index = 1; },
       {"inventory slot 2: empty vs ElectroWeapon x1 charge 4",
        "inventory slot 3: ElectroWeapon x1 charge 4 vs empty"}},
      {"a new code",
       [](GameState& s) { s.codes[0].code = "0000"; },
       {"code Tower/Keypad: 4711 vs 0000"}},
      {"no player", [](GameState& s) { s.hasPlayer = false; }, {"player: present vs missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh sample for every case, so no change carries over into the next one.
    GameState after = Sample();
    c.change(after);
    // The whole list is compared, so a surplus line fails the case just as a missing one does.
    EXPECT_EQ(DiffGameStates(Sample(), after), c.said);
  }
}

TEST(GameStateDiff, TwoDoorsOfOneNameAreToldApartByTheirOrder) {
  GameState a, b;
  a.doors = {{"Hall/Door", false}, {"Hall/Door", true}};
  // Only the second door differs. Looking doors up by path alone would find the first one for both
  // entries and miss the change.
  b.doors = {{"Hall/Door", false}, {"Hall/Door", false}};
  EXPECT_EQ(DiffGameStates(a, b), std::vector<std::string>{"door Hall/Door: locked vs open"});
}

TEST(GameStateHash, FollowsTheStateAndIsFnvOfItsDescription) {
  // With no bytes to mix in, FNV-1a returns its 64-bit starting value, so a default state has to
  // describe itself with no text at all.
  EXPECT_EQ(HashText(HashGameState(GameState{})), "cbf29ce484222325");  // FNV-1a of nothing
  EXPECT_EQ(HashGameState(Sample()), HashGameState(Sample()));
  GameState other = Sample();
  other.doors[1].closedForPlayer = true;
  EXPECT_NE(HashGameState(other), HashGameState(Sample()));
  const std::string text = DescribeGameState(Sample());
  // The description keeps the raw index 2, where the difference would say "slot 3".
  EXPECT_NE(text.find("slot 2 ElectroWeapon 1 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("active OpenArchive 4711\n"), std::string::npos) << text;
  // Three decimals here against two in the difference.
  EXPECT_NE(text.find("player 10.000 0.000 -4.000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("door Office/Door locked\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace game
