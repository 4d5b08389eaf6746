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
