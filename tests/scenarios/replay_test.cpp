// Recording and replaying the real executable's runs: a recorded run replays to the state it
// ended in, the input is what makes the state, a file that is not a good recording is refused
// with one line naming the file, the line and what is wrong, and the continue check goes to the
// menu and back at the town's first quest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/test_paths.h"

// A namespace of its own: the scenario files share unity batches and their helpers' names.
namespace replay_scenarios {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Outcome {
  int code = -1;
  std::string out, err;
  std::string player;  // the run's player folder, under the test's folder
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder for one test, gone with it.
struct Folder {
  fs::path path = testing_support::FreshTempDir("replay");
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path operator/(const std::string& name) const { return path / name; }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return path / name;
  }
};

// Runs the executable headless with `args`, with a player's folder of its own.
Outcome Hushtown(const Folder& folder, const std::string& args) {
  static int run = 0;
  const fs::path out = folder / ("stdout" + std::to_string(run) + ".txt");
  const fs::path err = folder / ("stderr" + std::to_string(run) + ".txt");
  const std::string player = "player" + std::to_string(run++);
  const fs::path data = folder / player;
  const std::string cmd = std::string(HUSHTOWN_BINARY_DIR) + "/hushtown --headless " + args +
                          " --data-dir " + data.string() + " >" + out.string() + " 2>" +
                          err.string();
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err), player};
}

std::string Hash(const std::string& out) {
  std::smatch m;
  static const std::regex line("State hash after \\d+ frames: ([0-9a-f]{16})");
  return std::regex_search(out, m, line) ? m[1].str() : "";
}

// A walk along the test street: forward, a turn of the view, a crouch and a stop.
const char* kSettings =
    "hushtown input recording 1\n"
    "setting scene test/PlayerStreet\n"
    "setting fixed-dt 0.02\n"
    "setting seed 7\n"
    "setting lang en\n"
    "setting offline 1\n";
const char* kWalk =
    "at 10 key-down W\n"
    "at 30 mouse-move 640 360 40 0 captured\n"
    "at 60 key-down C\n"
    "at 61 key-up C\n"
    "at 100 key-up W\n"
    "at 120 set-axis Horizontal 1\n"
    "at 140 clear-axes\n";

TEST(Replay, ARecordedRunReplaysToTheSameStateAndItsInputMadeIt) {
  Folder f;
  const fs::path walk = f.Write("walk.txt", std::string(kSettings) + kWalk + "at 199 key-up W\n");
  const fs::path recorded = f / "recorded.txt";
  const Outcome first = Hushtown(f, "--replay " + walk.string() + " --record " + recorded.string());
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string hash = Hash(first.out);
  ASSERT_FALSE(hash.empty()) << first.out;
  const std::string text = Slurp(recorded);
  EXPECT_THAT(text, HasSubstr("setting scene test/PlayerStreet\n"));
  EXPECT_THAT(text, HasSubstr("setting seed 7\n"));
  EXPECT_THAT(text, HasSubstr("at 10 key-down W\n"));
  EXPECT_THAT(text, HasSubstr("at 30 mouse-move 640 360 40 0 captured\n"));
  EXPECT_THAT(text, HasSubstr("at 120 set-axis Horizontal 1\n"));
  EXPECT_THAT(text, HasSubstr("end 200 hash " + hash + "\n"));

  const Outcome again = Hushtown(f, "--replay " + recorded.string());
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_EQ(Hash(again.out), hash);
  EXPECT_THAT(again.out, HasSubstr("the same state as the recorded run"));

  // The same frames without the walk end elsewhere: the hash is of the player's doing.
  const fs::path still = f.Write("still.txt", std::string(kSettings) + "at 199 key-up W\n");
  const Outcome stood = Hushtown(f, "--replay " + still.string());
  EXPECT_EQ(stood.code, 0);
  EXPECT_NE(Hash(stood.out), hash);

  // A recording whose end says another state is a replay that went elsewhere.
  std::string tampered = text;
  tampered.replace(tampered.find("hash " + hash), 5 + hash.size(), "hash 0000000000000000");
  const Outcome off = Hushtown(f, "--replay " + f.Write("off.txt", tampered).string());
  EXPECT_EQ(off.code, 1);
  EXPECT_THAT(off.out, HasSubstr("differs from the recorded run's (0000000000000000)"));
}

TEST(Replay, APlainHeadlessRunRecordsAndReplays) {
  Folder f;
  const fs::path file = f / "plain.txt";
  const Outcome recorded =
      Hushtown(f, "--scene test/PlayerStreet --frames 90 --record " + file.string());
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  EXPECT_THAT(Slurp(file), HasSubstr("end 90 hash " + Hash(recorded.out)));
  const Outcome replayed = Hushtown(f, "--replay " + file.string());
  EXPECT_EQ(replayed.code, 0) << replayed.out << replayed.err;
  EXPECT_EQ(Hash(replayed.out), Hash(recorded.out));
}

TEST(Replay, ABadRecordingIsRefusedNamingTheFileTheLineAndWhat) {
  Folder f;
  struct Case {
    std::string name, text, said;
  };
  const Case cases[] = {
      {"image.png", "\x89PNG\r\n", "image.png:1: not an input recording"},
      {"future.txt", "hushtown input recording 9\n", "future.txt:1: version 9"},
      {"key.txt", std::string(kSettings) + "at 3 key-down Hyper\n", "key.txt:7: unknown key"},
      {"back.txt", std::string(kSettings) + "at 5 key-down W\nat 2 key-up W\n",
       "back.txt:8: frame 2 comes after frame 5"},
      {"noseed.txt", "hushtown input recording 1\nsetting scene 0\n",
       "noseed.txt: setting fixed-dt is missing"},
      {"dt.txt",
       "hushtown input recording 1\nsetting scene 0\nsetting fixed-dt 0\nsetting seed 1\n"
       "setting lang en\nsetting offline 0\n",
       "dt.txt: setting fixed-dt \"0\" is not a frame length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Hushtown(f, "--replay " + f.Write(c.name, c.text).string());
    EXPECT_EQ(o.code, 64);
    EXPECT_THAT(o.err, HasSubstr(c.said));
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  const Outcome missing = Hushtown(f, "--replay " + (f / "absent.txt").string());
  EXPECT_EQ(missing.code, 64);
  EXPECT_THAT(missing.err, HasSubstr("absent.txt: cannot read the recording"));
  // A replay runs as its recording says: the command line cannot say otherwise.
  EXPECT_EQ(Hushtown(f, "--replay x.txt --frames 10").code, 64);
}

// The town from a new game: the intro plays, "FindInfo" starts, and the check takes the
// player to the menu and back through the pause panel and Continue, finding the same game.
TEST(ContinueEachQuest, TheTownsFirstQuestComesBackFromTheMenuAsItWas) {
  Folder f;
  const Outcome o =
      Hushtown(f, "--scene 1 --seconds 90 --fixed-dt 0.02 --offline --continue-each-quest");
  EXPECT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_THAT(o.out, HasSubstr("Continue check at quest FindInfo: the game came back as it was"));
  EXPECT_THAT(o.out,
              HasSubstr("Continue check at quest Arrival: skipped (the player had no control)"));
  EXPECT_THAT(o.out, HasSubstr("Continue checks passed: 1, skipped: 1\n"));
  EXPECT_THAT(Slurp(f / o.player / "hushtown.log"), HasSubstr("save.dat File Loaded!!!"));
}

// The scripted player's run with both: its input and the check's go into one recording, the
// check passes at "FindInfo", and the replay of it (menu round trip, walk and all) ends where
// the scripted run ended.
TEST(ContinueEachQuest, TheScriptedPlayersCheckedRunRecordsAndReplays) {
  Folder f;
  const fs::path walk = f.Write("walk.json",
                                "{\"steps\": [\n"
                                "  {\"do\": \"newGame\"},\n"
                                "  {\"do\": \"go\", \"at\": [5.4, 0, 12], \"within\": 0.8},\n"
                                "  {\"do\": \"wait\", \"seconds\": 1}\n"
                                "]}\n");
  const fs::path recorded = f / "autoplay.txt";
  const Outcome run =
      Hushtown(f, "--autoplay --walkthrough " + walk.string() +
                      " --offline --continue-each-quest --record " + recorded.string());
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("Continue check at quest FindInfo: the game came back as it was"));
  EXPECT_THAT(run.out, HasSubstr("autoplay finished"));
  const std::string hash = Hash(run.out);
  ASSERT_FALSE(hash.empty());
  const std::string text = Slurp(recorded);
  EXPECT_THAT(text, HasSubstr("key-down P\n"));  // the check's pause went through the recorder
  EXPECT_THAT(text, HasSubstr("setting reseed "));

  const Outcome replayed = Hushtown(f, "--replay " + recorded.string());
  EXPECT_EQ(replayed.code, 0) << replayed.out << replayed.err;
  EXPECT_EQ(Hash(replayed.out), hash);
}

}  // namespace replay_scenarios
