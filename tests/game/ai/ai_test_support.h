#pragma once

#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "support/world_fixture.h"

namespace game {

// A headless world for the AI's shared knowledge. The static events and flags
// outlive a world, so each test starts them clean and leaves them clean.
class AiWorldTest : public testing_support::WorldTest {
 protected:
  AiWorldTest() { ResetStatics(); }
  ~AiWorldTest() override { ResetStatics(); }

  static void ResetStatics() {
    AIDataAboutPlayer::e_pursuitStarted.Clear();
    AIDataAboutPlayer::e_pursuitFinished.Clear();
    AIDataAboutPlayer::e_Noise.Clear();
    AIDataAboutPlayer::e_CatchUpFinished.Clear();
    AIDataAboutPlayer::pursuit = false;
    AIDataAboutPlayer::lastDetectedPosition = engine::Vector3();
    TriggerReactionController::e_PlayerIndoor.Clear();
    TriggerReactionController::e_PlayerOutdoor.Clear();
    TriggerReactionController::playerIndoor = false;
  }

  // A counter subscribed to an event for the whole test.
  template <class... Args>
  int* Count(engine::Event<Args...>& event) {
    counters_.push_back(std::make_unique<int>(0));
    int* counter = counters_.back().get();
    event.Subscribe(counter, [counter](Args...) { ++*counter; });
    return counter;
  }

 private:
  std::vector<std::unique_ptr<int>> counters_;
};

}  // namespace game
