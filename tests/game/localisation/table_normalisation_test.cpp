// The authoring normalisations and the run-time text selection of both tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/localisation/hint_table.h"
#include "game/localisation/text_records.h"

namespace game {
namespace {

// Each test here builds hint or label records by hand, runs one table function over them and
// compares the entries left behind. The language order en, ru, es ties the cases together:
// normalising relabels entries by their position in that order, while selecting and preparing look
// an entry up by its language. The normalising functions change the records in place, so the tests
// inspect the same objects they passed in.
TEST(ReplaceEmptyStrings, TrimsSurplusAddsMissingAndRenumbers) {
  PopUp four("Four");
  // The language tags are deliberately wrong. Position decides: index 2 is tagged ru but ends up
  // as es and keeps "Español", index 1 has no text and becomes "ru_text", and the fourth entry is
  // dropped.
  four.displayedTexts = {{"", Languages::es, "English"},
                         {"", Languages::en, ""},
                         {"", Languages::ru, "Español"},
                         {"", Languages::en, "surplus"}};
  PopUp none("None");
  none.displayedTexts.clear();
  PopUp one("One");
  one.displayedTexts = {{"", Languages::ru, "Only"}};
  std::vector<PopUp> popUps = {four, none, one};

  ReplaceEmptyStrings(popUps);

  struct Expected {
    std::vector<std::string> texts;
  };
  // One row per hint in the order four, none, one. A hint with no entries gets three markers, and
  // a hint with one entry keeps its text under en although it was tagged ru.
  const Expected expected[] = {{{"English", "ru_text", "Español"}},
                               {{"en_text", "ru_text", "es_text"}},
                               {{"Only", "ru_text", "es_text"}}};
  for (std::size_t h = 0; h < popUps.size(); ++h) {
    ASSERT_EQ(popUps[h].displayedTexts.size(), 3u) << popUps[h].name;
    for (std::size_t i = 0; i < 3; ++i) {
      const DisplayedText& entry = popUps[h].displayedTexts[i];
      EXPECT_EQ(entry.language, static_cast<Languages>(i)) << popUps[h].name;
      EXPECT_EQ(entry.langName, LanguageName(static_cast<Languages>(i)));
      EXPECT_EQ(entry.text, expected[h].texts[i]) << popUps[h].name << " " << i;
    }
  }
}

TEST(PopUpConstruction, HasOneNamedEmptyEntryPerLanguage) {
  for (const PopUp& popUp : {PopUp(), PopUp("Named")}) {
    ASSERT_EQ(popUp.displayedTexts.size(), kLanguageCount);
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
      EXPECT_EQ(popUp.displayedTexts[i].language, kAllLanguages[i]);
      EXPECT_EQ(popUp.displayedTexts[i].langName, LanguageName(kAllLanguages[i]));
      EXPECT_TRUE(popUp.displayedTexts[i].text.empty());
    }
    EXPECT_EQ(popUp.numbersOfDisplay, 0);
  }
  EXPECT_EQ(PopUp().name, "");
}

TEST(SelectHintTexts, TakesTheFirstEntryOfTheLanguageAndKeepsTheOldTextWithoutOne) {
  PopUp full("Full");
  // The second es entry is there to show that the search stops at the first match.
  full.displayedTexts = {{"en", Languages::en, "Door"},
                         {"es", Languages::es, "Puerta"},
                         {"es", Languages::es, "second Spanish"}};
  PopUp englishOnly("EnglishOnly");
  englishOnly.displayedTexts = {{"en", Languages::en, "Only English"}};
  std::vector<PopUp> popUps = {full, englishOnly};

  // English is selected first so that the second hint already shows a text. The Spanish selection
  // then finds no entry for it and has to leave that text standing.
  SelectHintTexts(popUps, Languages::en);
  EXPECT_EQ(popUps[1].displayedText, "Only English");
  SelectHintTexts(popUps, Languages::es);
  EXPECT_EQ(popUps[0].displayedText, "Puerta");
  EXPECT_EQ(popUps[1].displayedText, "Only English");
}

TEST(FindHint, IsExactAndCaseSensitiveAndTakesTheFirst) {
  std::vector<PopUp> popUps = {PopUp("Closed"), PopUp("closed"), PopUp("Closed")};
  popUps[2].showLimit = 9;
  // Addresses are compared because the first and third hints share a name, so comparing names
  // could not tell which one was returned.
  EXPECT_EQ(FindHint(popUps, "Closed"), &popUps[0]);
  EXPECT_EQ(FindHint(popUps, "closed"), &popUps[1]);
  EXPECT_EQ(FindHint(popUps, "Closed "), nullptr);
}

TEST(NormaliseLabelRecord, NumbersEntriesMarksEmptyTextsAndTakesTheUid) {
  LocalizationForText record;
  record.instanceID = "stale";
  record.languages = {
      {"", Languages::es, ""}, {"", Languages::es, "Новая игра"}, {"", Languages::en, ""}};
  NormaliseLabelRecord(record, "menu.newGame");
  EXPECT_EQ(record.instanceID, "menu.newGame");
  // Label markers are written with a space, "en text", where the hint markers use an underscore,
  // "en_text".
  const char* texts[] = {"en text", "Новая игра", "es text"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(record.languages[i].language, kAllLanguages[i]);
    EXPECT_EQ(record.languages[i].langName, LanguageName(kAllLanguages[i]));
    EXPECT_EQ(record.languages[i].text, texts[i]);
  }
}

TEST(PrepareLabelRecord, AddsMissingLanguagesWithoutMarkers) {
  LocalizationForText record;
  // The sole entry is Russian, so en and es have to be added. Their texts stay empty, unlike the
  // markers that NormaliseLabelRecord writes.
  record.languages = {{"", Languages::ru, "Пауза"}};
  PrepareLabelRecord(record, "pause.title");
  EXPECT_EQ(record.instanceID, "pause.title");
  ASSERT_EQ(record.languages.size(), 3u);
  EXPECT_EQ(FindLanguageEntry(record, Languages::ru)->text, "Пауза");
  EXPECT_EQ(FindLanguageEntry(record, Languages::en)->text, "");
  EXPECT_EQ(FindLanguageEntry(record, Languages::es)->langName, "es");
}

}  // namespace
}  // namespace game
