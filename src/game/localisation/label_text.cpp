/*
 * Registers the label component and its text field by name.
 */
#include "game/localisation/label_text.h"

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LabelText, "LabelText") {
  t.Field("text", &LabelText::text);
}

}  // namespace game
