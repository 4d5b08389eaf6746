// The chained story scene loads whole and quiet, with its scripts wired.
#include <gtest/gtest.h>

#include "story_chain_fixture.h"

namespace game {
namespace {

// What a continued game without a save says at its start, and nothing else.
bool Expected(const std::string& line) {
  for (const char* normal : {"Switch To ", "GrabBtn enabled", "save.dat File Not Found!!!"})
    if (line.rfind(normal, 0) == 0) return true;
  return false;
}

TEST_F(StoryChain, TheSceneLoadsWithoutAComplaint) {
  StepSeconds(3);
  for (const std::string& line : log.lines())
    if (!Expected(line)) ADD_FAILURE() << line;
  EXPECT_TRUE(On<AI_Controller>("Jo")->OnePlace()) << "Jo waits for the player";
  EXPECT_FALSE(Obj("FinalTrigger")) << "the final trigger hides until the main door opens";
}

}  // namespace
}  // namespace game
