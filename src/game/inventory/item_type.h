#pragma once

#include <cstdint>

namespace game {

// What kind of thing an item is. The values are stored in item definitions and matched by the
// locks, the weapon's reload and the shop, so they never change meaning.
enum class ItemType : std::int32_t {
  YellowKeyCard = 0,
  RedKeyCard = 1,
  BlueKeyCard = 2,
  Battery = 3,
  ElectroWeapon = 4,
  EnrgyDrink = 5,
  Note = 6,
  Other = 7,
  Money = 8,
  FoodPack = 9,
  None = 10,
  ElectromagneticTrap = 11,
};

}  // namespace game
