#include "game/framework/save_controller.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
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

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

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
  SaveControllerTest() {
    SaveHooks::Get() = {};
    controller = Make("SaveController")->AddComponent<SaveController>();
  }
  ~SaveControllerTest() override { SaveHooks::Get() = {}; }

  std::filesystem::path SavePath() const { return GlobalSettings::SaveFilePath(); }

  SaveData FileTree() {
    SaveData d;
    std::string error;
    EXPECT_TRUE(DecodeSaveData(FileBytes(SavePath()), d, &error)) << error;
    return d;
  }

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
  controller->saveData.inventoryObjectSaveDatas = {{"kept", 1, 0}};
  EXPECT_FALSE(controller->Load());
  EXPECT_EQ(log.Count("save.dat File Not Found!!!"), 1);
  ASSERT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 1u);
}

TEST_F(SaveControllerTest, SaveThenLoadRestoresEachBranchThroughItsServiceAFrameLater) {
  controller->saveData = Tree(3, "a");
  controller->Save();
  controller->saveData = {};

  std::vector<std::pair<std::string, int>> calls;
  SaveHooks& hooks = SaveHooks::Get();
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

  auto* starter = Make("Storyline")->AddComponent<LoadsAtStart>();
  Step();  // Start loads; the routine waits for the next frame
  EXPECT_TRUE(starter->result);
  EXPECT_EQ(log.Count("save.dat File Loaded!!!"), 1);
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 3u);
  EXPECT_TRUE(calls.empty());
  const int loadFrame = Time::frameCount();
  Step();  // the following frame: the steps run at its end
  ASSERT_EQ(calls.size(), 4u);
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
  body->transform().rotation(Quaternion(0, 0.6f, 0, 0.8f));
  SaveHooks& hooks = SaveHooks::Get();
  hooks.playerTransform = [&] { return &body->transform(); };
  hooks.sceneObjects = [] {
    return std::optional<std::vector<SceneObjectSaveData>>{{{"Battery", "", 3}}};
  };
  hooks.storylineObjects = [] {
    return std::optional<std::vector<StorylineObjectSaveData>>{};  // no instance in this scene
  };
  controller->SaveDataForPlayerSave();
  controller->SceneObjectsDataForSave();
  controller->StorylineObjectsForSave();
  const PlayerSaveData& p = *controller->saveData.playerSaveData;
  EXPECT_EQ(p.vector3_X, 1.5f);
  EXPECT_EQ(p.vector3_Y, -2);
  EXPECT_EQ(p.vector3_Z, 8);
  EXPECT_FLOAT_EQ(p.quaternion_y, 0.6f);
  EXPECT_FLOAT_EQ(p.quaternion_w, 0.8f);
  EXPECT_EQ(p.playerParentTransformName, "");
  ASSERT_EQ(controller->saveData.sceneObjectSaveDatas.size(), 1u);
  EXPECT_EQ(controller->saveData.sceneObjectSaveDatas[0].chargeLevel, 3);
  EXPECT_TRUE(controller->saveData.storylineObjectSaveDatas.empty());
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas.size(), 1u) << "untouched";
}

struct FakeDefinition {
  std::string itemName;
};
struct FakeSlot {
  bool isEmpty = true;
  const FakeDefinition* slotItemScObj = nullptr;
  std::int32_t itemCount = 0;
  std::int32_t chargeCount = 0;
};

TEST_F(SaveControllerTest, InventoryRefreshKeepsOccupiedSlotsInBarOrder) {
  FakeDefinition battery{"Battery"}, card{"RedKeyCard"};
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
  ASSERT_TRUE(EncodeSaveData(Tree(4, "c"), good, nullptr));
  std::vector<std::uint8_t> notASave;
  {
    SaveData other;
    ASSERT_TRUE(EncodeSaveData(other, notASave, nullptr));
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(SavePath(), c.bytes);
    controller->saveData = Tree(1, "in memory");
    log.Clear();
    EXPECT_FALSE(controller->Load());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("save.dat could not be decoded"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("kept as save.dat.bad"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(FileBytes(SaveController::BadFilePath()), c.bytes) << "nothing is lost";
    EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas[0].itemName, "in memory item 0");
    Step(3);  // and no restore routine runs
  }
}

TEST_F(SaveControllerTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
  controller->saveData = Tree(50, "first");
  controller->Save();
  controller->saveData = Tree(2, "second");
  controller->Save();
  SaveData back = FileTree();
  ASSERT_EQ(back.inventoryObjectSaveDatas.size(), 2u);
  EXPECT_EQ(back.inventoryObjectSaveDatas[1].itemName, "second item 1");
  std::filesystem::path temp = SavePath();
  temp += ".tmp";
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(SaveControllerTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  controller->saveData = Tree(1, "old");
  controller->Save();
  std::filesystem::path temp = SavePath();
  temp += ".tmp";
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
  const SaveData a = Tree(60, "a", 32 << 10);
  const SaveData b = Tree(40, "b", 32 << 10);
  std::vector<std::uint8_t> bytesA, bytesB;
  ASSERT_TRUE(EncodeSaveData(a, bytesA, nullptr));
  ASSERT_TRUE(EncodeSaveData(b, bytesB, nullptr));
  controller->saveData = a;
  controller->Save();
  std::filesystem::path temp = SavePath();
  temp += ".tmp";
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
      for (int i = 0;; ++i)
        WriteFileAtomically(SavePath(), (i % 2) ? bytesA : bytesB, true, nullptr);
    }
    bool caught = false;
    for (int poll = 0; poll < 200000 && !caught; ++poll)
      caught = halfWritten(temp) || halfWritten(SavePath());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    caughtMidWrite += caught;
    SaveData back;
    std::string error;
    ASSERT_TRUE(DecodeSaveData(FileBytes(SavePath()), back, &error))
        << "round " << round << ": " << error;
    const std::size_t n = back.inventoryObjectSaveDatas.size();
    ASSERT_TRUE(n == 60 || n == 40) << "round " << round;
  }
  RecordProperty("killed_mid_write", caughtMidWrite);
  std::printf("%d of %d kills landed while a file of the save was half written\n", caughtMidWrite,
              rounds);
  // The next save and load work over whatever the kills left.
  controller->saveData = Tree(1, "after");
  controller->Save();
  EXPECT_TRUE(controller->Load());
  EXPECT_EQ(controller->saveData.inventoryObjectSaveDatas[0].itemName, "after item 0");
}

TEST(ObjectIDTest, GenerateIDGivesAFreshGuidOnceAndKeepsAnAuthoredId) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    ObjectID o;
    o.GenerateID();
    EXPECT_TRUE(std::regex_match(o.id, form)) << o.id;
    EXPECT_EQ(o.id, o.uID.ToString());
    seen.insert(o.id);
    std::string first = o.id;
    o.GenerateID();
    EXPECT_EQ(o.id, first);
  }
  EXPECT_EQ(seen.size(), 100u);
  ObjectID authored;
  authored.id = "door-7";
  authored.GenerateID();
  EXPECT_EQ(authored.id, "door-7");
  EXPECT_EQ(authored.uID, Guid{});
}

}  // namespace
