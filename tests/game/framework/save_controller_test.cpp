/*
 * Checks how the saved game travels between memory, the services' hooks and the disk. Save()
 * encodes the controller's live tree into save.dat; Load() decodes that file and, a frame later,
 * passes each branch to its restore hook, while the refreshers pull fresh branches in before a
 * save. Several tests read or write the file's bytes themselves, so an error in Save() can't be
 * hidden by a matching one in Load(). Failures are produced for real: damaged bytes, a directory
 * in the way of the temporary file, a killed child process and a read() that returns EIO.
 */
#include "game/framework/save_controller.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>

#include "engine/core/time.h"
#include "game/framework/global_settings.h"
#include "game/framework/object_id.h"
#include "game/framework/save_file.h"
#include "game/framework/save_hooks.h"
#include "game/framework/save_records_codec.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace game;
using testing_support::WorldTest;

namespace {

// Reads the raw bytes without skipping whitespace. A file that can't be opened gives an empty
// vector, the same as an empty file.
std::vector<std::uint8_t> BytesOf(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are handed to the system before the function returns.
void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Builds a recognisable tree: Tree(3, "a") has the items "a item 0" to "a item 2" with quantities
// 0 to 2, three loose objects and a player at (4, 5, 6). Storyline objects stay empty. Padding
// goes in front of each item name and only serves to make the file large.
SaveData Tree(int entries, const std::string& tag, std::size_t padding = 0) {
  SaveData d;
  const std::string pad(padding, 'p');
  d.activeQuests = QuestSaveData{{{"Quest " + tag, "", false}}};
  d.completedQuests = CompletedQuestSaveData{{"Intro"}};
  for (int i = 0; i < entries; ++i) {
    d.inventoryObjectSaveDatas.push_back({pad + tag + " item " + std::to_string(i), i, 0});
    d.sceneObjectSaveDatas.push_back(
        {tag + " loose " + std::to_string(i), "", 0, 1, 2, 3, 0, 0, 0, 1});
  }
  d.playerSaveData = PlayerSaveData{4, 5, 6, 0, 0, 0, 1, ""};
  return d;
}

class SaveControllerTest : public WorldTest {
 protected:
  // Adding the component also registers it as SaveController::Instance(), which the tests and
  // LoadsAtStart rely on.
  SaveControllerTest() { controller = Make("SaveController")->AddComponent<SaveController>(); }

  std::filesystem::path SavePath() const { return GlobalSettings::SaveFilePath(); }

  // Decodes the file directly, without the controller, so its live tree and load state stay as
  // they are. A decoding failure is recorded and yields an empty tree; the error text is read only
  // in that case.
  SaveData FileTree() {
    engine::Result<DecodedSave> decoded = DecodeSaveData(BytesOf(SavePath()));
    EXPECT_TRUE(decoded) << decoded.error().Text();
    return decoded ? decoded->data : SaveData{};
  }

  // The hooks of this test only, whatever the program's services installed.
  ScopedSaveHooks scopedHooks;
  // Owned by its game object. It dangles once a test destroys that object, so such tests work with
  // a controller of their own afterwards.
  SaveController* controller = nullptr;
};

// Calls Load before its first frame, as the storyline does on a continued game.
struct LoadsAtStart : Component {
  bool result = false;
  void Start() override { result = SaveController::Instance()->Load(); }
};

TEST_F(SaveControllerTest, IsTheSingleInstance) {
  EXPECT_EQ(SaveController::Instance(), controller);
  EXPECT_TRUE(controller->saveData.inventoryObjectSaveDatas.empty());
  EXPECT_FALSE(controller->saveData.activeQuests);
  EXPECT_FALSE(controller->saveData.playerSaveData);
}

TEST_F(SaveControllerTest, LoadWithoutAFileReportsItAndKeepsTheTree) {
  // The marker entry must survive: a Load() that finds no file may not clear what is in memory.
  controller->saveData.inventoryObjectSaveDatas = {{"kept", 1, 0}};
  EXPECT_FALSE(controller->Load());
  EXPECT_EQ(log.Count("save.dat File Not Found!!!"), 1);
  ASSERT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 1u);
}

TEST_F(SaveControllerTest, SaveThenLoadRestoresEachBranchThroughItsServiceAFrameLater) {
  controller->saveData = Tree(3, "a");
  controller->Save();
  // With the live tree emptied, whatever comes back below can only have come from the file.
  controller->saveData = {};

  // Each hook records what it got and in which frame. The list is declared before the lease and so
  // outlives it, as the hooks hold a reference to it.
  std::vector<std::pair<std::string, int>> calls;
  SaveHooks hooks;
  hooks.restoreInventory = [&](const std::vector<InventoryObjectSaveData>& list) {
    calls.emplace_back("inventory " + std::to_string(list.size()), Time::frameCount());
  };
  hooks.restoreSceneObjects = [&](const std::vector<SceneObjectSaveData>& list) {
    calls.emplace_back("scene " + std::to_string(list.size()), Time::frameCount());
  };
  hooks.restoreStorylineObjects = [&](const std::vector<StorylineObjectSaveData>& list) {
    calls.emplace_back("storyline " + std::to_string(list.size()), Time::frameCount());
  };
  hooks.restorePlayer = [&](const std::optional<PlayerSaveData>& p) {
    calls.emplace_back(p ? "player " + std::to_string(p->vector3_Y) : "no player",
                       Time::frameCount());
  };
  SaveHooksLease lease = SaveHooks::Install(std::move(hooks));

  auto* starter = Make("Storyline")->AddComponent<LoadsAtStart>();
  Step();  // Start loads; the routine waits for the next frame
  EXPECT_TRUE(starter->result);
  EXPECT_EQ(log.Count("save.dat File Loaded!!!"), 1);
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 3u);
  EXPECT_TRUE(calls.empty());
  const int loadFrame = Time::frameCount();
  Step();  // the following frame: the steps run at its end
  ASSERT_EQ(calls.size(), 4u);
  // The order is part of the contract. The storyline step runs even with an empty list, hence
  // "storyline 0", and the player's 5 is the height Tree() sets.
  const std::vector<std::string> order = {"inventory 3", "scene 3", "storyline 0",
                                          "player " + std::to_string(5.0f)};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(calls[i].first, order[i]);
    EXPECT_EQ(calls[i].second, loadFrame + 1);
  }
  Step(3);
  EXPECT_EQ(calls.size(), 4u) << "the steps run once";
}

TEST_F(SaveControllerTest, RestoreStepsOfServicesNotYetBuiltAreSkipped) {
  controller->saveData = Tree(2, "b");
  controller->Save();
  // No hook is installed here, so the restore routine meets only empty functions and has to pass
  // over them; the decoded tree stays in the controller.
  EXPECT_TRUE(controller->Load());
  Step(3);
  EXPECT_EQ(controller->saveData.sceneObjectSaveDatas.size(), 2u);
}

TEST_F(SaveControllerTest, RefreshersReplaceOneBranchEachFromTheOwningService) {
  controller->saveData = Tree(1, "old");
  // Services not built: every branch stays.
  controller->SceneObjectsDataForSave();
  controller->StorylineObjectsForSave();
  controller->SaveDataForPlayerSave();
  EXPECT_EQ(controller->saveData.sceneObjectSaveDatas[0].itemName, "old loose 0");
  EXPECT_EQ(controller->saveData.playerSaveData->vector3_X, 4);

  GameObject* body = Make("Player");
  body->transform().position(Vector3(1.5f, -2, 8));
  // This rotation has unit length (0.36 + 0.64 = 1), so normalising it would not change the
  // numbers compared below.
  body->transform().rotation(Quaternion(0, 0.6f, 0, 0.8f));
  SaveHooks hooks;
  hooks.playerTransform = [&] { return &body->transform(); };
  hooks.sceneObjects = [] {
    return std::optional<std::vector<SceneObjectSaveData>>{{{"Battery", "", 3}}};
  };
  hooks.storylineObjects = [] {
    // An optional without a value differs from an empty list: the service is there but has nothing
    // to report.
    return std::optional<std::vector<StorylineObjectSaveData>>{};  // no instance in this scene
  };
  SaveHooksLease lease = SaveHooks::Install(std::move(hooks));
  controller->SaveDataForPlayerSave();
  controller->SceneObjectsDataForSave();
  controller->StorylineObjectsForSave();
  const PlayerSaveData& p = *controller->saveData.playerSaveData;
  EXPECT_EQ(p.vector3_X, 1.5f);
  EXPECT_EQ(p.vector3_Y, -2);
  EXPECT_EQ(p.vector3_Z, 8);
  EXPECT_FLOAT_EQ(p.quaternion_y, 0.6f);
  EXPECT_FLOAT_EQ(p.quaternion_w, 0.8f);
  // Nothing here gave the body a parent, and that is stored as an empty name.
  EXPECT_EQ(p.playerParentTransformName, "");
  ASSERT_EQ(controller->saveData.sceneObjectSaveDatas.size(), 1u);
  EXPECT_EQ(controller->saveData.sceneObjectSaveDatas[0].chargeLevel, 3);
  EXPECT_TRUE(controller->saveData.storylineObjectSaveDatas.empty());
  // The inventory has a refresher of its own that takes the bar, so the three calls above must
  // leave this branch alone.
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 1u) << "untouched";
}

// Stands in for the item definition; the refresher needs nothing from it but the name.
struct FakeDefinition {
  std::string itemName;
};
// InventoryDataForSave takes this local type, so it depends on the member names and not on a base
// class. itemCount ends up as quantity and chargeCount as chargeLevel.
struct FakeSlot {
  bool isEmpty = true;
  const FakeDefinition* slotItemScObj = nullptr;
  std::int32_t itemCount = 0;
  std::int32_t chargeCount = 0;
};

TEST_F(SaveControllerTest, InventoryRefreshKeepsOccupiedSlotsInBarOrder) {
  FakeDefinition battery{"Battery"}, card{"RedKeyCard"};
  // Slot 1 is empty and gets no record, so four slots give three. The batteries in slots 0 and 3
  // stay two records instead of being merged, and the charge of 2 is found at list[2].
  FakeSlot slots[4] = {{false, &battery, 3, 0}, {}, {false, &card, 1, 0}, {false, &battery, 1, 2}};
  std::vector<FakeSlot*> bar = {&slots[0], &slots[1], &slots[2], &slots[3]};
  controller->InventoryDataForSave(bar);
  const auto& list = controller->saveData.inventoryObjectSaveDatas;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].itemName, "Battery");
  EXPECT_EQ(list[0].quantity, 3);
  EXPECT_EQ(list[1].itemName, "RedKeyCard");
  EXPECT_EQ(list[2].chargeLevel, 2);
}

TEST_F(SaveControllerTest, AnUndecodableFileIsKeptAsideWithOneLogLine) {
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(EncodeSaveData(Tree(4, "c"), good));
  std::vector<std::uint8_t> notASave;
  {
    SaveData other;
    // Even a tree with no entries encodes to enough bytes to damage one inside the message.
    ASSERT_TRUE(EncodeSaveData(other, notASave));
    notASave[notASave.size() - 2] ^= 0x5A;  // a flipped bit near the end
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"garbage", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"a damaged byte", notASave},
  };
  // The rounds share one folder, so each file set aside also has to replace the .bad file of the
  // round before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(SavePath(), c.bytes);
    // Marks the live tree, to show that a failed Load() leaves it as it was.
    controller->saveData = Tree(1, "in memory");
    log.Clear();
    EXPECT_FALSE(controller->Load());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("save.dat could not be decoded"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("kept as save.dat.bad"), std::string::npos);
    // The file is moved, not copied: the save path is free again and the bytes live on under the
    // other name.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(BytesOf(SaveController::BadFilePath()), c.bytes) << "nothing is lost";
    EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas[0].itemName, "in memory item 0");
    Step(3);  // and no restore routine runs
  }
}

TEST_F(SaveControllerTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
  // The first save is much longer than the second, so leftovers of it would show if the file were
  // overwritten in place.
  controller->saveData = Tree(50, "first");
  controller->Save();
  controller->saveData = Tree(2, "second");
  controller->Save();
  SaveData back = FileTree();
  ASSERT_EQ(back.inventoryObjectSaveDatas.size(), 2u);
  EXPECT_EQ(back.inventoryObjectSaveDatas[1].itemName, "second item 1");
  std::filesystem::path temp = SavePath();
  // += appends to the file name and gives save.dat.tmp next to the save; /= would name something
  // inside it.
  temp += ".tmp";
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(SaveControllerTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  controller->saveData = Tree(1, "old");
  controller->Save();
  std::filesystem::path temp = SavePath();
  temp += ".tmp";
  // A directory of that name makes opening the temporary file fail, which happens before save.dat
  // is touched, so the old game must still decode.
  std::filesystem::create_directory(temp);  // the temporary file cannot be created
  controller->saveData = Tree(1, "new");
  controller->Save();
  EXPECT_EQ(log.Count("save.dat not written"), 1);
  EXPECT_EQ(FileTree().inventoryObjectSaveDatas[0].itemName, "old item 0");
}

// A save killed at any moment leaves the previous file or the new one, never a torn one. The
// child writes the encoded trees with the file operation Save() uses, over and over; the
// parent waits until it sees a file of the save half written and kills the child right then.
TEST_F(SaveControllerTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
  // 32 << 10 is 32768 bytes of padding per item, so the trees take about 1.9 and 1.3 MB. That
  // makes a write long enough to be caught, and the different sizes and counts tell the two files
  // apart.
  const SaveData a = Tree(60, "a", 32 << 10);
  const SaveData b = Tree(40, "b", 32 << 10);
  std::vector<std::uint8_t> bytesA, bytesB;
  ASSERT_TRUE(EncodeSaveData(a, bytesA));
  ASSERT_TRUE(EncodeSaveData(b, bytesB));
  controller->saveData = a;
  // Puts a complete file in place, so even a child killed before its first write leaves something
  // to decode.
  controller->Save();
  std::filesystem::path temp = SavePath();
  temp += ".tmp";
  // A size that is neither full length means a write is under way. A missing file sets ec and
  // doesn't count; a file just created with 0 bytes does.
  auto halfWritten = [&](const std::filesystem::path& p) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(p, ec);
    return !ec && size != bytesA.size() && size != bytesB.size();
  };
  int caughtMidWrite = 0;
  const int rounds = 12;
  for (int round = 0; round < rounds; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child ends only by the signal and never runs the rest of the
      // test. Odd turns write a, even turns b.
      for (int i = 0;; ++i) (void)WriteFileAtomically(SavePath(), (i % 2) ? bytesA : bytesB, true);
    }
    bool caught = false;
    // The poll limit keeps a round from hanging when no half-written file is seen; the kill
    // follows either way.
    for (int poll = 0; poll < 200000 && !caught; ++poll)
      caught = halfWritten(temp) || halfWritten(SavePath());
    kill(child, SIGKILL);
    int status = 0;
    // Waiting comes before the file is read, since only then is it certain that the child writes
    // no more. It also reaps the child.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Adds 1 for a kill that landed in a write. The total is reported but not asserted, because it
    // depends on timing.
    caughtMidWrite += caught;
    engine::Result<DecodedSave> back = DecodeSaveData(BytesOf(SavePath()));
    ASSERT_TRUE(back) << "round " << round << ": " << back.error().Text();
    const std::size_t n = back->data.inventoryObjectSaveDatas.size();
    // 60 items mean tree a and 40 mean tree b; another count would be a mix.
    ASSERT_TRUE(n == 60 || n == 40) << "round " << round;
  }
  RecordProperty("killed_mid_write", caughtMidWrite);
  std::printf("%d of %d kills landed while a file of the save was half written\n", caughtMidWrite,
              rounds);
  // The next save and load work over whatever the kills left.
  controller->saveData = Tree(1, "after");
  // A killed round may leave its temporary file behind, and that must not block this save.
  controller->Save();
  EXPECT_TRUE(controller->Load());
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas[0].itemName, "after item 0");
}

TEST(ObjectIDTest, GenerateIDGivesAFreshGuidOnceAndKeepsAnAuthoredId) {
  // The shape of a random GUID, version 4: the third group starts with 4 and the fourth with 8, 9,
  // a or b.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    ObjectID o;
    o.GenerateID();
    EXPECT_TRUE(std::regex_match(o.id, form)) << o.id;
    EXPECT_EQ(o.id, o.uID.ToString());
    seen.insert(o.id);
    std::string first = o.id;
    // A second call must keep the id, or references to the object by its id would break.
    o.GenerateID();
    EXPECT_EQ(o.id, first);
  }
  EXPECT_EQ(seen.size(), 100u);
  ObjectID authored;
  authored.id = "door-7";
  authored.GenerateID();
  EXPECT_EQ(authored.id, "door-7");
  // An authored id isn't a GUID, so uID stays at its default value instead of being filled from
  // it.
  EXPECT_EQ(authored.uID, Guid{});
}

}  // namespace

namespace {

// Sets every branch the refreshers and the player's record touch to something else, and saves:
// what a slot event or a throw does between Load() and the restore.
void RefreshAndSaveSomethingElse(SaveController& c) {
  FakeSlot empty;
  std::vector<FakeSlot*> bar = {&empty};
  c.InventoryDataForSave(bar);
  c.SceneObjectsDataForSave();
  c.SaveDataForPlayerSave();
  c.Save();
}

}  // namespace

// The restore hands out what Load() decoded, whatever the live tree became meanwhile.
TEST_F(SaveControllerTest, TheRestoreUsesWhatLoadDecodedNotTheLiveTree) {
  controller->saveData = Tree(3, "saved");
  controller->Save();

  GameObject* body = Make("Player");
  // The live player stands at height 41 while the file says 5, so the restored number shows which
  // of the two was used.
  body->transform().position(Vector3(40, 41, 42));
  std::vector<std::string> restored;
  SaveHooks hooks;
  hooks.playerTransform = [&] { return &body->transform(); };
  hooks.sceneObjects = [] {
    return std::optional<std::vector<SceneObjectSaveData>>{std::vector<SceneObjectSaveData>{}};
  };
  hooks.restoreInventory = [&](const std::vector<InventoryObjectSaveData>& list) {
    restored.push_back("inventory " + std::to_string(list.size()) +
                       (list.empty() ? "" : " " + list[0].itemName));
  };
  hooks.restoreSceneObjects = [&](const std::vector<SceneObjectSaveData>& list) {
    restored.push_back("scene " + std::to_string(list.size()));
  };
  hooks.restorePlayer = [&](const std::optional<PlayerSaveData>& p) {
    restored.push_back(p ? "player at y " + std::to_string(p->vector3_Y) : "no player");
  };
  SaveHooksLease lease = SaveHooks::Install(std::move(hooks));

  auto* starter = Make("Storyline")->AddComponent<LoadsAtStart>();
  Step();  // Start loads
  ASSERT_TRUE(starter->result);
  RefreshAndSaveSomethingElse(*controller);  // the live tree now holds other branches
  ASSERT_TRUE(controller->saveData.inventoryObjectSaveDatas.empty());
  Step();  // the restore runs at the end of this frame
  // There is no storyline entry because this test installs no hook for that step. The three
  // entries carry the values of the file, though the live inventory is already empty and the
  // player was refreshed from the body.
  const std::vector<std::string> expected = {"inventory 3 saved item 0", "scene 3",
                                             "player at y " + std::to_string(5.0f)};
  EXPECT_EQ(restored, expected);
  // Afterwards the steps hand out the live tree again.
  restored.clear();
  // Called directly, with no load pending, the step passes on the live tree, whose inventory is
  // now empty.
  controller->LoadIventoryDataToInventory();
  EXPECT_EQ(restored, std::vector<std::string>{"inventory 0"});
}

// Real tools write save files with bytes after the message end; the platform's serializer stops
// at the end, and so do we.
TEST_F(SaveControllerTest, BytesAfterTheSavedGameAreIgnoredWithOneLogLine) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeSaveData(Tree(2, "tail"), bytes));
  // Four bytes that don't belong to the message. They cost one log line but no failure: the load
  // succeeds, the file is neither set aside nor rewritten.
  bytes.insert(bytes.end(), {0, 0, 0xFF, 'x'});
  WriteBytes(SavePath(), bytes);
  EXPECT_TRUE(controller->Load());
  EXPECT_EQ(log.Count("4 bytes after the end of the saved game"), 1);
  EXPECT_EQ(log.Count("save.dat File Loaded!!!"), 1);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas[1].itemName, "tail item 1");
  EXPECT_FALSE(std::filesystem::exists(SaveController::BadFilePath()));
  EXPECT_EQ(BytesOf(SavePath()), bytes);
}

// Only a game that came from the file, or a new one, may replace it.
TEST_F(SaveControllerTest, ASaveNeverReplacesAGameThisSceneHasNotLoaded) {
  std::vector<std::uint8_t> players;
  ASSERT_TRUE(EncodeSaveData(Tree(30, "player's"), players));
  // beforeSave is what may earn the right to write: a successful Load(), a new game, or having no
  // file to lose. Only the first case has a file and none of these.
  struct Case {
    const char* name;
    bool fileThere;                                   // the player's save is on the disk
    std::function<void(SaveController&)> beforeSave;  // what the scene does first
    bool replaced;
  };
  const Case cases[] = {
      {"nothing loaded", true, [](SaveController&) {}, false},
      {"loaded", true, [](SaveController& c) { EXPECT_TRUE(c.Load()); }, true},
      {"a new game", true, [](SaveController&) { GlobalSettings::NewGameReset(); }, true},
      {"no file to lose", false, [](SaveController&) {}, true},
      {"no file found by Load", false, [](SaveController& c) { EXPECT_FALSE(c.Load()); }, true},
  };
  // There can be only one instance, so the fixture's controller has to go before the rounds create
  // theirs.
  DestroyImmediate(&controller->gameObject());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SavePath());
    if (c.fileThere) WriteBytes(SavePath(), players);
    GameObject* holder = Make("SaveController");
    auto* scene = holder->AddComponent<SaveController>();  // a fresh service, as in a new scene
    ASSERT_EQ(SaveController::Instance(), scene);
    log.Clear();
    c.beforeSave(*scene);
    // One entry against the file's 30 makes it plain which game is on the disk afterwards.
    scene->saveData = Tree(1, "empty");
    scene->Save();
    // The second save shows that a refusal is logged once, and that a permitted save doesn't take
    // the permission away.
    scene->Save();
    if (c.replaced) {
      EXPECT_EQ(FileTree().inventoryObjectSaveDatas.size(), 1u);
      EXPECT_EQ(log.Count("save.dat not written"), 0);
    } else {
      EXPECT_EQ(BytesOf(SavePath()), players) << "the saved game is kept";
      EXPECT_EQ(log.Count("save.dat not written: this game has not loaded it"), 1)
          << "one line, however many saves";
    }
    // Frees the instance for the next round, whose controller must start without any memory of a
    // load.
    DestroyImmediate(holder);
  }
}

namespace {

// Makes every read() of a file descriptor above the standard three fail with EIO from here on,
// as a failing disk would: a seccomp filter, so the real read path meets a real error. Only
// for a forked child. False when the kernel refuses the filter.
bool MakeFileReadsFail() {
  // Jump offsets count the instructions to skip. Another architecture is allowed at once. A call
  // that isn't read skips three and lands on the last line, which allows it. For read, the first
  // argument decides: descriptor 3 or above falls through to the EIO return, while 0 to 2 skip it
  // and are allowed.
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  // The first prctl has to come first: without it the kernel refuses a filter from an unprivileged
  // process. A filter can't be removed again, which is why this belongs in a child.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// A read error is no damaged file: the save stays where it is (and is not replaced by the next
// save), and the error says what happened.
TEST_F(SaveControllerTest, AReadErrorLeavesTheSaveWhereItIs) {
  controller->saveData = Tree(5, "on disk");
  controller->Save();
  // Taken before the fork, by a process whose reads still work, as the reference for the final
  // comparison.
  const std::vector<std::uint8_t> before = BytesOf(SavePath());
  int fds[2];
  // The pipe must exist before the fork so that both processes hold its ends. It is the only way
  // the child's findings reach the parent.
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    // The child's own world: a fresh service that has not loaded the file.
    DestroyImmediate(&controller->gameObject());
    auto* fresh = Make("SaveController")->AddComponent<SaveController>();
    log.Clear();
    std::string report;
    if (!MakeFileReadsFail()) {
      report = "no seccomp";
    } else {
      // Reads the file once directly to get the exact error text, which is compared separately
      // from what Load() logs.
      engine::Result<FileBytes> read = ReadWholeFile(SavePath(), 1 << 20);
      bool loaded = fresh->Load();
      fresh->saveData = Tree(1, "empty");
      // After a failed read the file still counts as not loaded, so this save has to be refused.
      // It adds the second log line the parent expects.
      fresh->Save();
      report = std::string(read ? "read ok" : read.error().Text()) + "|" +
               (loaded ? "loaded" : "not loaded") + "|" + std::to_string(log.lines().size()) + "|" +
               (log.lines().empty() ? "" : log.lines()[0]);
    }
    // _exit leaves without running destructors or the rest of the test program in the child.
    // Status 2 means that the report could not be sent.
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent's copy of the write end has to be closed, or the read loop below would never see
  // the end of the data.
  close(fds[1]);
  std::string report;
  char buffer[512];
  // The report may arrive in several pieces or be longer than the buffer. The loop ends at 0, when
  // the child's end is closed, or on an error.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // The pipe is emptied before the wait, so a child blocked on a full pipe can't leave both
  // processes waiting for each other.
  waitpid(child, &status, 0);
  ASSERT_NE(report, "no seccomp") << "the kernel refuses the filter that makes reads fail";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  EXPECT_NE(report.find("cannot read " + SavePath().string() + ": Input/output error|"),
            std::string::npos)
      << report;
  // The fields are split by "|": no game loaded, two log lines (the failed read and the refused
  // save), and the read error as the first of them.
  EXPECT_NE(report.find("|not loaded|2|save.dat could not be read: "), std::string::npos) << report;
  EXPECT_EQ(BytesOf(SavePath()), before) << "the save is where it was, and whole";
  EXPECT_FALSE(std::filesystem::exists(SaveController::BadFilePath()));
}
