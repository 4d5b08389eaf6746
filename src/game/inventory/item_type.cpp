/*
 * Registers the ItemType values with the engine's data layer, each under a text name.
 */
#include "game/inventory/item_type.h"

#include "engine/data/register.h"

namespace game {

// Each name is spelt exactly like its enumerator. The pairing is explicit, so the order of the
// list carries no meaning, but a new enumerator needs its own entry here to be known by name.
ENGINE_REGISTER_ENUM(ItemType, {{"YellowKeyCard", ItemType::YellowKeyCard},
                                {"RedKeyCard", ItemType::RedKeyCard},
                                {"BlueKeyCard", ItemType::BlueKeyCard},
                                {"Battery", ItemType::Battery},
                                {"ElectroWeapon", ItemType::ElectroWeapon},
                                {"EnrgyDrink", ItemType::EnrgyDrink},
                                {"Note", ItemType::Note},
                                {"Other", ItemType::Other},
                                {"Money", ItemType::Money},
                                {"FoodPack", ItemType::FoodPack},
                                {"None", ItemType::None},
                                {"ElectromagneticTrap", ItemType::ElectromagneticTrap}});

}  // namespace game
