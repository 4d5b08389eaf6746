// The advertising settings file: every field read, and bad files or fields
// fall back to the defaults with one line naming what was wrong.
#include "game/ads_shop/ads_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "support/test_paths.h"

namespace game {
namespace {

// Each test gets its own fresh folder, removed in the destructor body while dir still exists, and
// a log capture that collects the lines Load writes.
class AdsSettingsFile : public ::testing::Test {
 protected:
  AdsSettingsFile() : dir(testing_support::FreshTempDir("ads_settings")) {}
  ~AdsSettingsFile() override { std::filesystem::remove_all(dir); }
  // The unnamed stream is destroyed at the end of its statement, so the text is flushed and closed
  // before Load opens the path. Writing again replaces the earlier text.
  std::filesystem::path Write(const std::string& text) {
    std::ofstream(dir / "settings.json") << text;
    return dir / "settings.json";
  }
  std::filesystem::path dir;
  engine::Debug::Capture log;
};

TEST_F(AdsSettingsFile, TheShippedFileHasEveryFieldAndNoAddress) {
  AdsSettings s =
      AdsSettings::Load(std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data" / "settings.json");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(s.placementId, "rewardedVideo");
  EXPECT_EQ(s.blockLink, "") << "no request is made by default";
  EXPECT_FALSE(s.GooglePlayID.empty());
  EXPECT_FALSE(s.interstitialUnitId.empty());
}

TEST_F(AdsSettingsFile, EveryFieldIsRead) {
  AdsSettings s = AdsSettings::Load(Write(R"({"ads": {
      "GooglePlayID": "g", "AppleAppStoreID": "a", "placementId": "p", "bannerPlacement": "b",
      "bannerUnitId": "bu", "interstitialUnitId": "iu", "rewardedUnitId": "ru",
      "blockLink": "https://example.org/switch.txt"}})"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(s.GooglePlayID, "g");
  EXPECT_EQ(s.AppleAppStoreID, "a");
  EXPECT_EQ(s.placementId, "p");
  EXPECT_EQ(s.bannerPlacement, "b");
  EXPECT_EQ(s.bannerUnitId, "bu");
  EXPECT_EQ(s.interstitialUnitId, "iu");
  EXPECT_EQ(s.rewardedUnitId, "ru");
  EXPECT_EQ(s.blockLink, "https://example.org/switch.txt");
}

TEST_F(AdsSettingsFile, BadFilesAndFieldsGiveTheDefaultsAndOneLineEach) {
  const AdsSettings defaults;
  struct Case {
    const char* text;  // nullptr: no file
    // Text that the first log line must contain. A missing, empty or unparsable file is named by
    // its file name. "[1, 2]" is valid JSON without an ads object, so there the "ads" key is
    // named.
    const char* named;
  } cases[] = {
      {nullptr, "settings.json"},     {"", "settings.json"},
      {"{not json", "settings.json"}, {"[1, 2]", "\"ads\""},
      {R"({"ads": 3})", "\"ads\""},   {R"({"ads": {}})", "\"ads.GooglePlayID\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    // Without this, front() below would still return the line of an earlier case.
    log.Clear();
    // Each case starts without a file, otherwise a case with no text would read what an earlier
    // one wrote.
    std::filesystem::remove(dir / "settings.json");
    AdsSettings s = AdsSettings::Load(c.text ? Write(c.text) : dir / "settings.json");
    EXPECT_EQ(s.placementId, defaults.placementId);
    EXPECT_EQ(s.blockLink, "");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find(c.named), std::string::npos) << log.lines().front();
    // An empty ads object lacks more than one field, so only its first line is checked. Comparing
    // as std::string compares the characters, not the pointers.
    if (std::string(c.named) != "\"ads.GooglePlayID\"") {
      EXPECT_EQ(log.lines().size(), 1u);
    }
  }
}

TEST_F(AdsSettingsFile, AFieldOfTheWrongTypeIsNamedAndTheOthersKept) {
  AdsSettings s = AdsSettings::Load(Write(R"({"ads": {
      "GooglePlayID": "g", "AppleAppStoreID": "a", "placementId": 7, "bannerPlacement": "b",
      "bannerUnitId": "bu", "interstitialUnitId": "iu", "rewardedUnitId": "ru",
      "blockLink": ["x"]}})"));
  EXPECT_EQ(s.placementId, "rewardedVideo");
  EXPECT_EQ(s.blockLink, "");
  EXPECT_EQ(s.GooglePlayID, "g");
  // The indexing below needs both lines. They come in the order placementId, then blockLink, and
  // the six good fields add none.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("\"ads.placementId\" is not a text"), std::string::npos);
  EXPECT_NE(log.lines()[1].find("\"ads.blockLink\" is not a text"), std::string::npos);
}

}  // namespace
}  // namespace game
