// `hushtown scene check` as a release script runs it: its exit codes and its one line per
// finding.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/check_scenes.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct CheckOutcome {
  // Stays -1 when the command did not exit normally, a value that none of the expected codes can
  // match.
  int code = -1;
  std::string out, err;
};

// The arguments are pasted into a shell command without quoting, so spaces separate them: "--data
// /tmp/x Elsewhere" reaches the program as three words.
CheckOutcome SceneCheck(const std::string& args) {
  const fs::path dir = testing_support::FreshTempDir("scene-check-run");
  const std::string cmd = std::string(HUSHTOWN_BINARY_DIR) + "/hushtown scene check " + args +
                          " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status rather than the exit code, so an exit with 2 has to be
  // unpacked by WEXITSTATUS. Both output files are read here, before the folder is removed.
  CheckOutcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 testing_support::ReadFile(dir / "out"), testing_support::ReadFile(dir / "err")};
  fs::remove_all(dir);
  return o;
}

TEST(SceneCheckCommand, ExitsZeroOneOrTwoWithOneLinePerFinding) {
  const fs::path data = testing_support::FreshTempDir("scene-check-data");
  nlohmann::json broken = testing_support::CleanCheckScene();
  // The clean scene's questList holds Arrival, FindInfo and GoThere, so "Nowhere" is the one name
  // that cannot be resolved and exactly one line is expected.
  broken["objects"].push_back(nlohmann::json::parse(
      R"({"name": "Trigger", "components": [{"type": "QuestTriggerHelper",
          "questNameForStart": "Nowhere"}]})"));
  struct Case {
    const char* what;
    nlohmann::json scene;
    int code;
    std::string out;
  } cases[] = {
      {"clean", testing_support::CleanCheckScene(), 0, ""},
      {"one fault", broken, 1,
       "Check: Trigger: QuestTriggerHelper.questNameForStart names the quest \"Nowhere\", which "
       "is not in the Storyline's questList\n"},
      {"not a scene", nlohmann::json::array({1, 2}), 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites scenes/Check.json in the same folder, so the command must run before
    // the next case is written.
    testing_support::WriteCheckData(data, c.scene);
    const CheckOutcome o = SceneCheck("--data " + data.string());
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_EQ(o.out, c.out);
    // With code 2 stdout stays empty and the reason goes to stderr, which keeps stdout for
    // findings alone.
    if (c.code == 2) {
      EXPECT_NE(o.err.find("Check: cannot be loaded"), std::string::npos) << o.err;
    }
  }
  // A scene not in the build list cannot be loaded either.
  EXPECT_EQ(SceneCheck("--data " + data.string() + " Elsewhere").code, 2);
  fs::remove_all(data);
}

TEST(SceneCheckCommand, PassesTheShippedMenu) {
  // Without --data the command uses its own default folder, not one written by a test.
  const CheckOutcome o = SceneCheck("MainMenu");
  EXPECT_EQ(o.code, 0) << o.out << o.err;
}

}  // namespace
