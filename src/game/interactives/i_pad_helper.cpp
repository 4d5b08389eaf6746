/*
 * Opens the monitor panel with a tablet's text, picture and code, and can start a quest that
 * carries the same code. Working checks the set-up once and keeps the verdict; a tablet that fails
 * it does nothing in Use. Otherwise Use gathers text and code, opens the panel, starts the quest
 * and finally invokes callbackFunctionForUse. The panel's slider and button come back through the
 * lambdas given to it.
 */
#include "game/interactives/i_pad_helper.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_event_codec.h"
#include "game/interactives/i_code_generator.h"
#include "game/inventory/inventory_item_object.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_panel.h"
#include "game/story/quest.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(IPadHelper, "IPadHelper") {
  t.Field("popUpName", &IPadHelper::popUpName)
      .Field("questNameForStartFromUse", &IPadHelper::questNameForStartFromUse)
      .Field("sprite", &IPadHelper::sprite)
      .Field("startWithSlider", &IPadHelper::startWithSlider)
      .Field("startWithButton", &IPadHelper::startWithButton)
      .Field("startWithImage", &IPadHelper::startWithImage)
      .Field("startWithRGBCode", &IPadHelper::startWithRGBCode)
      .Field("codeGenerator", &IPadHelper::codeGenerator)
      .Field("callbackFunctionForSlider", &IPadHelper::callbackFunctionForSlider)
      .Field("callbackFunctionForButton", &IPadHelper::callbackFunctionForButton)
      .Field("callbackFunctionForUse", &IPadHelper::callbackFunctionForUse)
      .Op("Use", &IPadHelper::Use);
}

void IPadHelper::Start() {
  Working();
}

// Whichever of Start and Use comes first does the check; later calls return the stored result
// without logging again. Changing codeGenerator afterwards does not repeat it.
bool IPadHelper::Working() {
  if (checked_) return !inert_;
  checked_ = true;
  std::string why;
  if (codeGenerator && !codeGenerator->GetComponent<ICodeGenerator>())
    why = "its code source \"" + codeGenerator->name() + "\" holds no code";
  else if (!codeGenerator && !questNameForStartFromUse.empty())
    why = "it starts \"" + questNameForStartFromUse + "\" with a code but has no code source";
  if (why.empty()) return true;
  engine::Debug::Log("IPadHelper \"" + gameObject().name() + "\": " + why +
                     "; the tablet does nothing");
  inert_ = true;
  return false;
}

void IPadHelper::InitFields(InventoryItemObject* itemObject,
                            const std::shared_ptr<InventoryItemSC>& itemSC) {
  inventoryItemObject = itemObject;
  inventoryItemSC = itemSC;
}

void IPadHelper::Use() {
  if (!Working()) return;
  std::string text;
  if (!popUpName.empty()) {
    PopUpMassages* table = PopUpMassages::Instance();
    if (PopUp* hint = table ? table->GetHintByName(popUpName) : nullptr) text = hint->displayedText;
  }
  std::string colourCode, digitCode;
  if (ICodeGenerator* source =
          codeGenerator ? codeGenerator->GetComponent<ICodeGenerator>() : nullptr) {
    // A colour code travels to the panel as its own argument and leaves the text alone; keypad
    // digits go through FillCode, whose result becomes the text.
    if (source->IsRGBCode()) {
      startWithRGBCode = true;
      colourCode = source->GetGeneratedCode();
    } else {
      digitCode = source->GetGeneratedCode();
      text = FillCode(text, digitCode);
    }
  }
  // Keeps the image flag from reaching the panel without a sprite to show.
  if (!sprite) startWithImage = false;
  if (MonitorPanel* panel = MonitorPanel::Instance()) {
    // The panel may call back after the tablet is gone, so the lambdas test a Ref first.
    engine::Ref<IPadHelper> self(this);
    panel->OpenPanel(
        text,
        [self](std::int32_t v) {
          if (self) self->callbackFunctionForSlider.Invoke(v);
        },
        [self] {
          if (self) self->callbackFunctionForButton.Invoke();
        },
        startWithSlider, startWithButton, startWithImage, sprite, startWithRGBCode, colourCode, 0);
  } else {
    engine::Debug::Log("IPadHelper \"" + gameObject().name() + "\": no monitor panel in the scene");
  }
  // Runs even if no panel was found. At most one of the two codes is filled, and if the source
  // gave an empty one, no quest starts.
  if (!questNameForStartFromUse.empty()) {
    Storyline* story = Storyline::Instance();
    if (story && !colourCode.empty())
      story->StartQuest(questNameForStartFromUse, false, startWithRGBCode, colourCode);
    else if (story && !digitCode.empty())
      story->StartQuest(questNameForStartFromUse, false, startWithRGBCode, digitCode);
  }
  callbackFunctionForUse.Invoke();
}

}  // namespace game
