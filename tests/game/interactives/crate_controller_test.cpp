// A crate's lid: each use plays the next sequence, a use while it moves is ignored.
#include <gtest/gtest.h>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "game/interactives/crate_controller.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Drives one crate through open, close and open again, with a bare timeline player and two empty
// sequences in place of a real lid. The cases depend on their order, since each starts from the
// lid state the previous one left.
class Crate : public testing_support::WorldTest {};

TEST_F(Crate, EachUseOpensOrClosesAndUsesWhileMovingAreIgnored) {
  engine::GameObject* o = Make("Crate");
  // Kept inactive until both sequences are set, so the components do not wake half configured.
  o->SetActive(false);
  auto* player = o->AddComponent<engine::TimelinePlayer>();
  auto* crate = o->AddComponent<CrateController>();
  crate->openAnim = std::make_shared<engine::TimelineAsset>();
  crate->openAnim->duration = 0.5f;
  crate->closeAnim = std::make_shared<engine::TimelineAsset>();
  crate->closeAnim->duration = 0.5f;
  o->SetActive(true);
  Step();
  struct Case {
    const char* what;
    bool closedAfter;
    const engine::TimelineAsset* played;
  };
  const Case cases[] = {{"first use opens", false, crate->openAnim.get()},
                        {"second use closes", true, crate->closeAnim.get()},
                        {"third use opens again", false, crate->openAnim.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crate->Use();
    EXPECT_TRUE(crate->inProcess);
    EXPECT_EQ(player->playableAsset.get(), c.played);
    // The second use comes 0.2 seconds into a 0.5 second sequence; the check follows at 0.7, when
    // the lid is at rest.
    StepSeconds(0.2);
    crate->Use();  // ignored: the lid is moving
    StepSeconds(0.5);
    EXPECT_FALSE(crate->inProcess);
    EXPECT_EQ(crate->closed, c.closedAfter);
  }
}

}  // namespace
}  // namespace game
