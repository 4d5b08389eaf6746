// The tables' records as scene data: a label's texts and a hint's name, show limit and
// interval can be written in a scene; the texts normally come from the XML tables.
#include "engine/data/register.h"
#include "game/localisation/languages.h"
#include "game/localisation/pop_up.h"
#include "game/localisation/text_records.h"

namespace game {

ENGINE_REGISTER_ENUM(Languages,
                     {{"en", Languages::en}, {"ru", Languages::ru}, {"es", Languages::es}});

ENGINE_REGISTER_RECORD(LanguagesForText, "LanguagesForText") {
  t.Field("langName", &LanguagesForText::langName)
      .Field("language", &LanguagesForText::language)
      .Field("text", &LanguagesForText::text);
}

ENGINE_REGISTER_RECORD(LocalizationForText, "LocalizationForText") {
  t.Field("instanceID", &LocalizationForText::instanceID)
      .Field("languages", &LocalizationForText::languages);
}

ENGINE_REGISTER_RECORD(DisplayedText, "DisplayedText") {
  t.Field("langName", &DisplayedText::langName)
      .Field("language", &DisplayedText::language)
      .Field("text", &DisplayedText::text);
}

ENGINE_REGISTER_RECORD(PopUp, "PopUp") {
  t.Field("name", &PopUp::name)
      .Field("displayedTexts", &PopUp::displayedTexts)
      .Field("showLimit", &PopUp::showLimit)
      .Field("interval", &PopUp::interval);
}

}  // namespace game
