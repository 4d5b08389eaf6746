/*
 * Passes the goods authored on a point of sale to the scene's shop panel when the player uses it,
 * or logs the object's name when there is no panel.
 */
#include "game/ads_shop/interactive_shop.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "game/ads_shop/shop_panel.h"
#include "game/inventory/inventory_item_sc.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InteractiveShop, "InteractiveShop") {
  t.Field("goodsList", &InteractiveShop::goodsList).Op("Use", &InteractiveShop::Use);
}

void InteractiveShop::Use() {
  if (ShopPanel* shop = ShopPanel::Instance())
    shop->OpenPanel(goodsList);
  else
    engine::Debug::Log("InteractiveShop \"" + gameObject().name() +
                       "\": the scene has no shop panel");
}

}  // namespace game
