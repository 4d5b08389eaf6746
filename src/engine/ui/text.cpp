/*
 * Gives the text label and its two enums their names in data: the enums are registered as lists of
 * named values, and Text adds its own fields on top of those of its Graphic base.
 */
#include "engine/ui/text.h"

#include "engine/data/register.h"

namespace engine {

// The quoted names are separate from the enumerators, so a new TextAnchor needs a row here as
// well, and changing a string changes what data must spell.
ENGINE_REGISTER_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}});
ENGINE_REGISTER_ENUM(FontStyle, {{"Normal", FontStyle::Normal},
                                 {"Bold", FontStyle::Bold},
                                 {"Italic", FontStyle::Italic},
                                 {"BoldAndItalic", FontStyle::BoldAndItalic}});

ENGINE_REGISTER_COMPONENT(Text, "Text") {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace engine
