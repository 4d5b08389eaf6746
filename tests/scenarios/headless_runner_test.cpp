#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct RunOutcome {
  int code = -1;
  std::string out, err;
};

std::string SlurpRunFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the executable with `args` (and `environment` before it) in a fresh player's
// folder, keeping what it printed.
RunOutcome Hushtown(const std::string& args, const std::string& environment = {}) {
  auto dir = testing_support::FreshTempDir("runner");
  std::string cmd = environment + " " + std::string(HUSHTOWN_BINARY_DIR) + "/hushtown " + args +
                    " >" + (dir / "stdout.txt").string() + " 2>" + (dir / "stderr.txt").string();
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, SlurpRunFile(dir / "stdout.txt"),
          SlurpRunFile(dir / "stderr.txt")};
}

int RunHushtown(const std::string& args) {
  auto dir = testing_support::FreshTempDir("runner-data");
  return Hushtown(args + " --data-dir " + dir.string()).code;
}

// A copy of the game data the build made, to run the game on another copy; removed
// with the test (it holds the sounds too).
struct GameDataCopy {
  fs::path root = testing_support::FreshTempDir("game-data");
  fs::path data = root / "data";
  GameDataCopy() {
    fs::copy(fs::path(HUSHTOWN_BINARY_DIR) / "data", data, fs::copy_options::recursive);
  }
  ~GameDataCopy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

TEST(HeadlessRunner, PlaysTheBootScenesAndRefusesAMissingOne) {
  EXPECT_EQ(RunHushtown("--headless --frames 30"), 0);
  EXPECT_EQ(RunHushtown("--headless --scene 1 --seconds 1 --fixed-dt 0.02"), 0);
  EXPECT_EQ(RunHushtown("--headless --scene missing"), 2);
  EXPECT_EQ(RunHushtown("--headless --scene 99"), 2);
}

// Every bad command line is refused with one line naming what is wrong and the exit
// code --help and README give (64 for usage, 2 for data that cannot be loaded, 4 for a
// picture that cannot be written), never the parser's own codes nor a run of 0 frames.
TEST(HeadlessRunner, RefusesBadCommandLinesWithOneLineAndTheDocumentedCode) {
  const fs::path noBuildList = testing_support::FreshTempDir("no-build-list");
  struct Case {
    std::string args;
    int code;
    std::string said;
    std::string environment = {};
  };
  const Case cases[] = {
      {"--headless --fixed-dt nan", 64, "--fixed-dt: nan is not a number from 0.001 to 1"},
      {"--headless --fixed-dt 1e-9", 64, "--fixed-dt: 1e-9 is not a number"},
      {"--headless --fixed-dt 0", 64, "--fixed-dt: 0 is not a number"},
      {"--headless --seconds 1e300", 64, "--seconds: 1e300 is not a number"},
      {"--headless --seconds inf", 64, "--seconds: inf is not a number"},
      {"--headless --seconds 1e9 --fixed-dt 0.001", 64, "is more than 2147483647 frames"},
      {"--headless --frames 0", 64, "--frames"},
      {"--headless --frames 99999999999", 64, "--frames"},
      {"--headless --frames 1 --seconds 1", 64, "--frames excludes --seconds"},
      {"--headless --lang xx", 64, "--lang: xx not in {en,ru,es}"},
      {"--headless --unknown-option", 64, "--unknown-option"},
      {"--screenshot shot.png --at 1e300", 64, "--at: 1e300 is not a number"},
      {"--screenshot shot.png --width 0", 64, "--width"},
      {"--headless --scene 99999999999999999999", 2,
       "scene 99999999999999999999 is not in the build list"},
      {"--headless --game-data /no/such/folder", 2,
       "the game data folder /no/such/folder (--game-data) does not exist"},
      {"--headless --game-data " + noBuildList.string(), 2, "holds no build.json"},
      {"--headless", 2, "($HUSHTOWN_GAME_DATA) does not exist",
       "HUSHTOWN_GAME_DATA=/no/such/folder"},
      {"--screenshot " + (noBuildList / "none" / "shot.png").string(), 4,
       "shot.png: No such file or directory"},
  };
  for (const Case& c : cases) {
    const RunOutcome run =
        Hushtown(c.args + " --data-dir " + testing_support::FreshTempDir("runner-data").string(),
                 c.environment);
    EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
    EXPECT_THAT(run.err, testing::HasSubstr(c.said)) << c.args;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << "\n" << run.err;
  }
  // A huge index is named as written, never as the largest int it was cut to.
  EXPECT_THAT(Hushtown("--headless --scene 99999999999999999999").err,
              testing::Not(testing::HasSubstr("2147483647")));
  const RunOutcome help = Hushtown("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, testing::HasSubstr("64 a bad command line"));
  EXPECT_THAT(help.out, testing::HasSubstr("4 the screenshot cannot be written"));
  EXPECT_THAT(help.out, testing::HasSubstr("--game-data"));
}

// The game runs on a copy of its data named on the command line or in the environment,
// and really reads that copy: a scene taken out of it is missed.
TEST(HeadlessRunner, RunsOnTheGameDataFolderItIsGiven) {
  const GameDataCopy game;
  const fs::path& copy = game.data;
  const std::string player = " --data-dir " + testing_support::FreshTempDir("runner").string();
  EXPECT_EQ(Hushtown("--headless --frames 5 --game-data " + copy.string() + player).code, 0);
  EXPECT_EQ(Hushtown("--headless --frames 5" + player, "HUSHTOWN_GAME_DATA=" + copy.string()).code,
            0);
  fs::remove_all(copy / "scenes");
  const RunOutcome missed = Hushtown("--headless --frames 5 --game-data " + copy.string() + player);
  EXPECT_EQ(missed.code, 2);
  EXPECT_THAT(missed.err, testing::HasSubstr("scenes/MainMenu.json"));
  // The option wins over the environment.
  EXPECT_EQ(Hushtown("--headless --frames 5 --game-data " +
                         (fs::path(HUSHTOWN_BINARY_DIR) / "data").string() + player,
                     "HUSHTOWN_GAME_DATA=" + copy.string())
                .code,
            0);
}

// The tools take the same folder and the same usage code.
TEST(HeadlessRunner, ToolsTakeTheGameDataFolderAndTheUsageCode) {
  const GameDataCopy game;
  const fs::path& copy = game.data;
  EXPECT_EQ(Hushtown("l10n check --game-data " + copy.string()).code, 0);
  EXPECT_EQ(Hushtown("l10n check", "HUSHTOWN_GAME_DATA=" + copy.string()).code, 0);
  const RunOutcome missing = Hushtown("l10n check --game-data /no/such/folder");
  EXPECT_EQ(missing.code, 2);
  EXPECT_THAT(missing.err, testing::HasSubstr("/no/such/folder"));
  EXPECT_EQ(Hushtown("l10n check --unknown-option").code, 64);
  EXPECT_EQ(Hushtown("l10n").code, 64);
  EXPECT_EQ(Hushtown("save dump").code, 64);
}
