#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/localisation/languages.h"

namespace game {

// One text of one hint in one language.
struct DisplayedText {
  std::string
      langName;  // the name of `language`; kept in step by the normalisation, never exported
  Languages language = Languages::en;
  std::string text;  // a quest description may hold "#" where its code goes
};

// One named hint. Other components fetch it by name and read `displayedText` at the
// moment they need the text, so a language change reaches them without copies.
struct PopUp {
  std::string name;
  std::vector<DisplayedText> displayedTexts;  // one entry per language, in Languages order
  std::string displayedText;                  // the current language's text
  std::int32_t numbersOfDisplay = 0;          // times shown through the HUD message list
  std::int32_t showLimit = 0;                 // the HUD message list shows it at most this often
  std::int32_t interval = 0;                  // seconds a message made from it stays on screen

  // Both give one empty entry per language, numbered and named.
  PopUp();
  explicit PopUp(std::string popUpName);
};

}  // namespace game
