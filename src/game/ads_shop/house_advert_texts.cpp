#include "game/ads_shop/house_advert_texts.h"

#include <string>

#include "game/localisation/pop_up_massages.h"
#include "game/localisation/pop_up_massages_menu.h"

namespace game {
namespace {

// The hint of that name in the scene's table, or nullptr. The game scene and
// the menu each have one table; a test street may have neither.
const PopUp* FindHint(std::string_view name) {
  if (PopUpMassages* table = PopUpMassages::Instance())
    if (const PopUp* hint = table->GetHintByName(name)) return hint;
  if (PopUpMassagesMenu* table = PopUpMassagesMenu::Instance())
    if (const PopUp* hint = table->GetHintByName(name)) return hint;
  return nullptr;
}

void Take(std::string_view name, std::string& into) {
  const PopUp* hint = FindHint(name);
  if (hint && !hint->displayedText.empty()) into = hint->displayedText;
}

}  // namespace

engine::HouseAdvertTexts HouseAdvertTextsNow() {
  engine::HouseAdvertTexts texts;
  Take(kAdvertCardLine, texts.cardLine);
  Take(kAdvertClipLine, texts.clipLine);
  Take(kAdvertStripLine, texts.stripLine);
  Take(kAdvertTestLabel, texts.testLabel);
  Take(kAdvertTestTag, texts.testTag);
  Take(kAdvertSkip, texts.skip);
  Take(kAdvertRewardIn, texts.rewardIn);
  return texts;
}

void InstallHouseAdvertTexts() {
  engine::HouseAdvertView::SetTextSource(&HouseAdvertTextsNow);
}

void HouseAdvertLanguageChanged() {
  // The tables take the new language on the same event, perhaps after us:
  // the adverts read the words again at their next frame, by then in place.
  engine::HouseAdvertView::TextsChanged();
}

}  // namespace game
