#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// One entry of the help panel: a quest under way with its description and, for a colour
// code, the code as a row of coloured squares; its button asks for a rewarded advert that
// pays with the quest's markers. One authored entry offers ghost mode instead.
class HintSlot : public engine::Component {
 public:
  std::string questName;
  std::string hintText;
  std::vector<engine::Ref<engine::Image>> images;  // the squares of a colour code
  engine::Ref<engine::GameObject> listParent;      // holds the squares
  engine::Ref<engine::Text> _text;                 // the child "HintText"
  engine::Ref<engine::Button> hintButton;          // the first button among the children
  bool ghostModeHint = false;

  // Where new entries go: the parent of the last entry that ran Init.
  static inline engine::Ref<engine::Transform> parentTransform;

  // Activates the entry, binds its label and button, shows hintText; for a colour code
  // whose digits match the squares one for one, colours them (0 red, 1 green, 2 blue) and
  // writes each digit's shape into the square's Text (the colour panel's shapes).
  void Init(bool isGraphicCode = false, const std::string& code = "");
  // Shows hintText, and the entry's fixed caption in the current language.
  void Translate();
  void ButtonClickReaction();

  void Start() override;

 private:
  void BindButton();
  engine::UiEvent<>::ListenerId clickListener_;
};

}  // namespace game
