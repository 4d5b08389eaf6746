/*
 * Turns a tap into a request: it sets skipThisBlock on the box only while a message is up and a
 * dialog is running, and closes nothing itself.
 */
#include "game/story/massage_box_skipper.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/story/dialogs_helper.h"
#include "game/story/massage_box.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MassageBoxSkipper, "MassageBoxSkipper") {}

void MassageBoxSkipper::OnPointerClick(engine::PointerEventData&) {
  MassageBox* box = MassageBox::Instance();
  if (!box || !box->gameObject().activeSelf()) return;
  if (!DialogsHelper::inTalk) return;
  box->skipThisBlock = true;
}

}  // namespace game
