// The pursuit flag fed by real characters: two guards pursuing one after the
// other and giving up one after the other raise one start and one finish, a
// neutral character's states never count, and a catch ends the chase's flag.
#include <gtest/gtest.h>

#include "ai_world_fixture.h"

namespace game {
namespace {

class PursuitFlag : public ControllerTest {};

TEST_F(PursuitFlag, TwoGuardsPursuingRaiseOneStartAndOneFinish) {
  AI_Controller* a = Character("GuardA", Vector3(0, 0, 5));
  AI_Controller* b = Character("GuardB", Vector3(4, 0, 5));
  int* started = Count(AIDataAboutPlayer::e_pursuitStarted);
  int* finished = Count(AIDataAboutPlayer::e_pursuitFinished);
  a->StateChanger(AI_State::Pursuit);
  EXPECT_EQ(*started, 1);
  b->StateChanger(AI_State::Pursuit);
  EXPECT_EQ(*started, 1) << "a second pursuer is no news";
  a->StateChanger(AI_State::Wait);
  EXPECT_EQ(*finished, 0) << "one still pursues";
  EXPECT_TRUE(data().OnPursuit());
  b->StateChanger(AI_State::Run);
  EXPECT_EQ(*finished, 1);
  EXPECT_FALSE(data().OnPursuit());
}

TEST_F(PursuitFlag, ANeutralCharactersStatesNeverCount) {
  AI_Controller* walker = Character("Walker", Vector3(0, 0, 5), AI_Type::Neutral);
  int* started = Count(AIDataAboutPlayer::e_pursuitStarted);
  walker->StateChanger(AI_State::Pursuit);
  EXPECT_EQ(*started, 0);
  EXPECT_FALSE(data().OnPursuit());
}

TEST_F(PursuitFlag, AnEnemySwitchedOffMidPursuitKeepsItsPursuitUntilItReportsAgain) {
  AI_Controller* guard = Character("Guard", Vector3(0, 0, 5));
  int* finished = Count(AIDataAboutPlayer::e_pursuitFinished);
  guard->StateChanger(AI_State::Pursuit);
  guard->gameObject().SetActive(false);
  EXPECT_EQ(guard->State(), AI_State::None);
  EXPECT_TRUE(data().OnPursuit()) << "switching off reports nothing";
  EXPECT_EQ(*finished, 0);
  guard->gameObject().SetActive(true);
  guard->RestartAfterEnable();
  EXPECT_EQ(*finished, 1);
  EXPECT_FALSE(data().OnPursuit());
}

}  // namespace
}  // namespace game
