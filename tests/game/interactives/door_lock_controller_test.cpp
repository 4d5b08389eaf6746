// Key-card locks: the card test, the two rate-limited hints, the plain open
// button and the lock that gives way to a completed quest.
#include "game/interactives/door_lock_controller.h"
#include "door_fixture.h"
#include "engine/render/outline.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"

namespace game {
namespace {

// Tries a DoorLockController against a locked door while the test decides what the player holds.
// The constructor wires the lock to its door and a red card type, adds an inventory and steps once
// so that all of them start. Tests then call Hold and Use and look at the door's lock and at the
// two hint times, where 0 means not shown yet. Door, hooks and world come from DoorWorld.
class DoorLock : public DoorWorld {
 protected:
  DoorLock() {
    door = MakeDoor("hall", true);
    lock = Make("Lock")->AddComponent<DoorLockController>();
    lock->controlledDoor = door;
    lock->keyType = ItemType::RedKeyCard;
    inventory = Make("Inventory")->AddComponent<InventoryForPlayer>();
    Step();
  }
  // Gives the card a definition of its own, so two cards of one type are still different objects.
  // The card is not in the player's hands until Hold is called.
  engine::GameObject* Card(ItemType type) {
    engine::GameObject* o = Make("Card");
    auto* item = o->AddComponent<InventoryItemObject>();
    item->inventoryItemDefinition = std::make_shared<InventoryItemSC>();
    item->inventoryItemDefinition->itemType = type;
    return o;
  }
  // The two fields describe one state and are set together; null means empty hands and marks them
  // free.
  void Hold(engine::GameObject* o) {
    inventory->objInHands = o;
    inventory->handsIsFree = o == nullptr;
  }
  AutomaticDoorSystem* door = nullptr;
  DoorLockController* lock = nullptr;
  InventoryForPlayer* inventory = nullptr;
};

TEST_F(DoorLock, TheCardTest) {
  enum Hand { Key, OtherObject, RightType, WrongType, Empty };
  struct Case {
    const char* what;
    // With a key set, only that very object unlocks; without one, the card's type is compared with
    // the lock's keyType.
    bool keySet;
    Hand hand;
    bool unlocks;
    bool wrongHint, rightHint;
  };
  const Case cases[] = {
      {"key set, holds the key itself", true, Key, true, false, false},
      {"key set, holds a card of the right type but not the key", true, RightType, false, true,
       false},
      {"key set, holds another object", true, OtherObject, false, true, false},
      {"key set, empty hands", true, Empty, false, false, true},
      {"no key, holds the right type", false, RightType, true, false, false},
      {"no key, holds another type", false, WrongType, false, true, false},
      {"no key, empty hands", false, Empty, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have unlocked the shared door, so it is locked again first.
    door->ClosedForPlayer(true);
    // Cleared so that a time above 0 after Use can only come from this case.
    lock->wrongCardLastTime = lock->rightCardLastTime = 0;
    StepSeconds(61);  // past any earlier hint
    // Made in every case but assigned only when keySet holds. A RightType hand gets a second red
    // card, which a lock with a key set must refuse.
    engine::GameObject* key = Card(ItemType::RedKeyCard);
    lock->key = c.keySet ? key : nullptr;
    engine::GameObject* held = c.hand == Key           ? key
                               : c.hand == OtherObject ? Make("Wrench")
                               : c.hand == RightType   ? Card(ItemType::RedKeyCard)
                               : c.hand == WrongType   ? Card(ItemType::BlueKeyCard)
                                                       : nullptr;
    Hold(held);
    lock->Use();
    EXPECT_EQ(door->ClosedForPlayer(), !c.unlocks);
    EXPECT_EQ(lock->wrongCardLastTime > 0, c.wrongHint);
    EXPECT_EQ(lock->rightCardLastTime > 0, c.rightHint);
    EXPECT_EQ(inventory->objInHands.get(), held) << "the card is never used up";
  }
}

TEST_F(DoorLock, EachHintIsLimitedOnItsOwn) {
  Hold(Card(ItemType::BlueKeyCard));
  StepSeconds(1);
  lock->Use();
  float wrong = lock->wrongCardLastTime;
  EXPECT_GT(wrong, 0);
  StepSeconds(10);
  lock->Use();
  EXPECT_EQ(lock->wrongCardLastTime, wrong) << "once, then nothing for a minute";
  Hold(nullptr);
  lock->Use();
  // Both hints fall within the same minute, so a shared limit would have swallowed this one.
  EXPECT_GT(lock->rightCardLastTime, wrong) << "the empty-hand hint has its own limit";
  Hold(Card(ItemType::BlueKeyCard));
  // 10 and 51 seconds make 61 since the first wrong-card hint, while the empty-hand hint is only
  // 51 old and must not hold this one back.
  StepSeconds(51);
  lock->Use();
  EXPECT_GT(lock->wrongCardLastTime, wrong);
  EXPECT_TRUE(door->ClosedForPlayer());
}

TEST_F(DoorLock, APlainOpenButtonOpensForTheMomentAndUnlocksNothing) {
  lock->forceOpenButton = true;
  // Nobody stands in the volume and no card has been handed over, so the button alone moves the
  // door.
  lock->Use();
  Step(90);
  EXPECT_TRUE(IsOpen(*door));
  EXPECT_TRUE(door->ClosedForPlayer());
  door->CheckCharsInTrigger();  // the volume is empty: it closes again
  Step(90);
  EXPECT_TRUE(IsShut(*door));
  // The stored lock is still 1, so the door would also start locked after a restart.
  EXPECT_EQ(engine::Preferences::GetInt("hall", -1), 1);
}

TEST_F(DoorLock, ACompletedQuestOpensTheLockEvenWithAWrongCard) {
  bool completed = false;
  // The flag is captured by reference, so setting it later changes the answer without a new hook.
  // Comparing the name also proves that the lock asks for its own quest.
  DoorHooks::Get().isInCompletedeQuests = [&](const std::string& q) {
    return completed && q == "PowerOn";
  };
  lock->openByQuest = true;
  lock->questNameForOpen = "PowerOn";
  Hold(Card(ItemType::BlueKeyCard));
  lock->Use();
  EXPECT_TRUE(door->ClosedForPlayer()) << "not before the quest is done";
  completed = true;
  lock->Use();
  EXPECT_FALSE(door->ClosedForPlayer());
}

TEST_F(DoorLock, WithoutADoorTheLockIsReportedAndDoesNothing) {
  auto* orphan = Make("LooseLock")->AddComponent<DoorLockController>();
  Step();
  EXPECT_TRUE(log.Contains("!!!Controlled Door Not Assigned!!! LooseLock"));
  Hold(Card(ItemType::RedKeyCard));
  orphan->Use();
  // The fixture's door is the only one here; it shows that the orphan did not reach for some other
  // door.
  EXPECT_TRUE(door->ClosedForPlayer());
}

TEST_F(DoorLock, TheOutlineStartsOffInANewGameAndFollowsThePlayerInAContinuedOne) {
  struct Case {
    const char* what;
    int introComplete;  // -1: never set
    bool lit;
  };
  const Case cases[] = {{"new game", -1, false},
                        {"intro running", 0, false},
                        {"continued game, player near", 1, true}};
  MakePlayer();  // at the origin, beside every panel
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing key and a stored 0 are separate cases, and both must count as an intro not yet
    // complete.
    if (c.introComplete >= 0)
      engine::Preferences::SetInt("IntroComplete", c.introComplete);
    else
      engine::Preferences::DeleteKey("IntroComplete");
    engine::GameObject* panel = Make("Panel" + std::to_string(n++));
    auto* outline = panel->AddComponent<engine::Outline>();
    panel->AddComponent<DoorLockController>()->controlledDoor = door;
    Step();
    // Switched on by hand after the start, so in the first two cases it is the controller that has
    // to put it out again, and in the third it has to leave it lit.
    outline->enabled(true);
    StepSeconds(1.5);
    EXPECT_EQ(outline->enabled(), c.lit);
  }
}

}  // namespace
}  // namespace game
