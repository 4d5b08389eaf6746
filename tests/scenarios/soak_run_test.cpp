// The soak run of the shipped game: a random player for ten minutes of game clock, every save
// read back, the objects and routines counted each minute. In the asan build this is the
// sanitizers' long look at the whole game; `make soak` runs the two-hour version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/soak/growth_watch.h"
#include "scenarios/soak_report.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using soak_report::Field;
using soak_report::Lines;
using soak_report::Number;

struct SoakResult {
  int code = -1;
  std::string out, err;
};

std::string SlurpSoakFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The soak in a fresh player's folder. A sanitizer finding aborts the run (no exit code) and
// a leak at the end fails it.
SoakResult Soak(const std::string& args) {
  const fs::path dir = testing_support::FreshTempDir("soak");
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 " +
                          std::string(HUSHTOWN_BINARY_DIR) + "/hushtown --headless --soak " + args +
                          " --data-dir " + (dir / "player").string() + " >" +
                          (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
  const int status = std::system(cmd.c_str());
  SoakResult run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, SlurpSoakFile(dir / "out.txt"),
                 SlurpSoakFile(dir / "err.txt")};
  std::error_code ec;
  fs::remove_all(dir, ec);
  return run;
}

TEST(SoakRun, TenMinutesOfRandomPlayFindNoFault) {
  const SoakResult run = Soak("--seconds 600 --seed 7");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(Lines(run.out, "soak fault"), testing::IsEmpty());
  const std::vector<std::string> end = Lines(run.out, "soak end");
  ASSERT_EQ(end.size(), 1u) << run.out;
  // The run went everywhere a player goes: the game and the menu and back, new games and
  // continued ones, the settings' languages, and saves to read back.
  EXPECT_GE(Number(end[0], "menuTrips"), 3) << end[0];
  EXPECT_GE(Number(end[0], "newGames"), 1) << end[0];
  EXPECT_GE(Number(end[0], "languageVisits"), 1) << end[0];
  EXPECT_GE(Number(end[0], "saves"), 1) << end[0];
  EXPECT_GE(Lines(run.out, "soak minute").size(), 10u);
  EXPECT_GE(Lines(run.out, "soak entered").size(), 3u);
  const std::vector<std::string> buttons = Lines(run.out, "soak buttons");
  ASSERT_EQ(buttons.size(), 1u);
  for (const char* b : {"StaminaBtn", "MainMenu", "ContinueBtn", "NewGameBtn"})
    EXPECT_THAT(buttons[0], testing::HasSubstr(b));
}

// On a fixed-step clock the same seed plays the same game, and another seed another one.
TEST(SoakRun, TheSameSeedPlaysTheSameGame) {
  const SoakResult first = Soak("--seconds 60 --seed 11");
  const SoakResult again = Soak("--seconds 60 --seed 11");
  const SoakResult other = Soak("--seconds 60 --seed 12");
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  ASSERT_EQ(other.code, 0) << other.out << other.err;
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(Field(Lines(first.out, "soak end")[0], "digest"),
            Field(Lines(other.out, "soak end")[0], "digest"));
}

// The growth watch: the first minutes' peak is the baseline; later samples may wander within
// the margin, and a count that keeps climbing is caught at the first sample over it.
TEST(SoakGrowthWatch, TellsACountThatKeepsGrowingFromOneThatWanders) {
  struct Case {
    const char* what;
    std::vector<std::size_t> samples;  // one a minute, from minute 1
    int failsAtMinute;                 // 0: bounded
  };
  const Case cases[] = {
      {"flat", {500, 500, 500, 500, 500, 500}, 0},
      {"wanders within the margin", {500, 610, 540, 699, 731, 450}, 0},
      {"high in the warm-up only", {900, 1000, 500, 500, 500}, 0},
      {"a step over the margin", {500, 500, 500, 601, 500}, 4},
      {"creeps up", {500, 500, 520, 540, 560, 580, 600, 620, 640}, 8},
      {"a fraction of a large baseline", {10000, 10000, 11999, 12001}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two minutes of warm-up; a margin of 100 or a fifth of the baseline.
    app::soak::GrowthWatch watch("objects", "minute", 2.5, 100, 0.2);
    int failedAt = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      if (!watch.Add(static_cast<double>(i + 1), c.samples[i]) && failedAt == 0)
        failedAt = static_cast<int>(i + 1);
    EXPECT_EQ(failedAt, c.failsAtMinute) << watch.failure();
    EXPECT_EQ(watch.failure().empty(), c.failsAtMinute == 0);
  }
}

}  // namespace
