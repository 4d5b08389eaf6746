#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <string>

#include "support/test_paths.h"

namespace {

int RunHushtown(const std::string& args) {
  auto dir = testing_support::FreshTempDir("runner");
  std::string cmd = std::string(HUSHTOWN_BINARY_DIR) + "/hushtown " + args + " --data-dir " +
                    dir.string() + " 2>" + (dir / "stderr.txt").string();
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessRunner, PlaysTheBootScenesAndRefusesAMissingOne) {
  EXPECT_EQ(RunHushtown("--headless --frames 30"), 0);
  EXPECT_EQ(RunHushtown("--headless --scene 1 --seconds 1 --fixed-dt 0.02"), 0);
  EXPECT_EQ(RunHushtown("--headless --scene missing"), 2);
  EXPECT_EQ(RunHushtown("--headless --scene 99"), 2);
}
