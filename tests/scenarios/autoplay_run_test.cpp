// The scripted player run by the real executable: `hushtown --headless --autoplay`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The autoplay run of `walkthrough` (empty: the shipped one) in a fresh player's folder.
Outcome Autoplay(const std::string& walkthrough, const std::string& more = {}) {
  const fs::path dir = testing_support::FreshTempDir("autoplay");
  std::string cmd = std::string(HUSHTOWN_BINARY_DIR) + "/hushtown --headless --autoplay" +
                    (walkthrough.empty() ? "" : " --walkthrough " + walkthrough) + " " + more +
                    " --data-dir " + (dir / "player").string() + " >" +
                    (dir / "stdout.txt").string() + " 2>" + (dir / "stderr.txt").string();
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "stdout.txt"),
          Slurp(dir / "stderr.txt")};
}

std::string TestWalkthrough(const std::string& name) {
  return std::string(HUSHTOWN_SOURCE_DIR) + "/tests/data/autoplay/" + name;
}

// The quest lines of a run's log, without their times, in the order printed.
std::vector<std::string> QuestLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find("quest ");
    if (at != std::string::npos && line.find("] quest ") != std::string::npos)
      lines.push_back(line.substr(at));
  }
  return lines;
}

int Count(const std::string& log, const std::string& what) {
  int n = 0;
  for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
  return n;
}

TEST(Autoplay, PlaysTheCafeThroughFromNewGameAndStopsAtTheWalkthroughsEnd) {
  const Outcome run = Autoplay(TestWalkthrough("cafe.json"));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(QuestLines(run.out),
            (std::vector<std::string>{"quest started: Arrival", "quest finished: Arrival",
                                      "quest started: FindInfo", "quest finished: FindInfo"}))
      << run.out;
  EXPECT_GT(Count(run.out, "] saved ("), 0) << "each quest saves the game: " << run.out;
  EXPECT_EQ(Count(run.out, "] caught"), 0) << run.out;
  EXPECT_THAT(run.out, testing::HasSubstr("autoplay finished: the walkthrough is done"));
}

TEST(Autoplay, TheSameWalkthroughAtTheSameFixedStepPlaysTheSameRun) {
  const Outcome first = Autoplay(TestWalkthrough("cafe.json"), "--fixed-dt 0.02");
  const Outcome second = Autoplay(TestWalkthrough("cafe.json"), "--fixed-dt 0.02");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
}

TEST(Autoplay, IsStuckWhenNoQuestMovesForFiveMinutesAndSaysWhereAndWhy) {
  const Outcome run = Autoplay(TestWalkthrough("stand_still.json"));
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  // The intro's end started FindInfo; nothing moved after it.
  EXPECT_THAT(run.out, testing::HasSubstr("autoplay stuck: last quest FindInfo, position ("));
  EXPECT_THAT(run.out, testing::HasSubstr("no quest moved for five minutes, at step 2 waitQuest "
                                          "finished FindKeyCards"));
  // Five minutes after that start, not before.
  const auto started = run.out.find("quest started: FindInfo");
  ASSERT_NE(started, std::string::npos);
  const double startTime = std::stod(run.out.substr(run.out.rfind('[', started) + 1));
  const auto stuck = run.out.find("autoplay stuck");
  const double stuckTime = std::stod(run.out.substr(run.out.rfind('[', stuck) + 1));
  EXPECT_NEAR(stuckTime - startTime, 300, 0.5);
}

// The shipped game from New Game: the quests come in the story's order. While the town still
// stops the player somewhere, the run must get at least as far as it does now and say where it
// is stuck; once it goes through, it must end at the menu with every quest done.
TEST(Autoplay, TheShippedWalkthroughPlaysTheStoryInItsOrder) {
  const std::vector<std::string> story = {
      "quest started: Arrival",        "quest finished: Arrival",
      "quest started: FindInfo",       "quest finished: FindInfo",
      "quest started: FindKeyCards",   "quest finished: FindKeyCards",
      "quest started: FreeJo",         "quest finished: FreeJo",
      "quest started: TalkToJohnny",   "quest finished: TalkToJohnny",
      "quest started: PowerUp",        "quest started: RestorePower",
      "quest finished: RestorePower",  "quest finished: PowerUp",
      "quest started: GetArchiveCode", "quest finished: GetArchiveCode",
      "quest started: OpenArchive",    "quest finished: OpenArchive",
      "quest started: CopyArchive",    "quest finished: CopyArchive",
      "quest started: Escape",         "quest finished: Escape",
      "quest started: UnlockMainDoor", "quest finished: UnlockMainDoor",
      "quest started: Final"};
  const Outcome run = Autoplay("");
  const std::vector<std::string> got = QuestLines(run.out);
  ASSERT_LE(got.size(), story.size()) << run.out;
  EXPECT_EQ(got, std::vector<std::string>(story.begin(), story.begin() + got.size())) << run.out;
  if (run.code == 0) {
    EXPECT_GE(got.size(), story.size()) << run.out;
    EXPECT_THAT(run.out, testing::HasSubstr("autoplay finished"));
  } else {
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    EXPECT_THAT(run.out, testing::HasSubstr("autoplay stuck: last quest "));
    // As far as the town lets it today: the archive's quest is under way.
    EXPECT_GE(got.size(), 17u) << run.out;
  }
}

// Walkthroughs the loader refuses, each with the words that say why.
TEST(Autoplay, ABrokenWalkthroughIsRefusedWithTheStepAndTheFault) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {R"({"steps": [{"do": "fly"}]})", "step 1: unknown action fly"},
      {R"({"steps": [{"do": "go", "to": "Cafe", "speed": 3}]})", "step 1: unknown field speed"},
      {R"({"steps": [{"do": "newGame"}, {"do": "go", "at": [1, 2]}]})",
       "step 2: at is not [x, y, z]"},
      {R"({"steps": [{"do": "go", "within": "near"}]})", "step 1:"},
      {R"({"stops": []})", "has no \"steps\" list"},
      {R"({"steps": [)", "is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path file = testing_support::FreshTempDir("walkthrough") / "broken.json";
    std::ofstream(file) << c.text;
    const Outcome run = Autoplay(file.string());
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, testing::HasSubstr(c.said));
    EXPECT_EQ(run.out, "");
  }
  const Outcome missing = Autoplay("/nonexistent/walkthrough.json");
  EXPECT_EQ(missing.code, 2);
  EXPECT_THAT(missing.err, testing::HasSubstr("cannot read the walkthrough"));
}

}  // namespace
