/*
 * Turns save trees into a binary record stream and back, and checks both the trees and the bytes.
 * Encode and Decode wrap the codec and turn its errors into test failures, while ExpectSame
 * compares two trees field by field. Round trips cover what the codec writes itself. One stream
 * spelled out by hand with StreamBuilder pins the exact bytes, and graphs built or edited through
 * the nrbf reader and writer cover layouts and damage that the encoder would not produce. Each
 * test builds its own trees, so their order does not matter.
 */
#include "game/framework/save_records_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "../../engine/nrbf/stream_builder.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace game {
namespace {
namespace nrbf = engine::nrbf;

// A failed encode is recorded without stopping the test, and whatever reached the buffer is
// returned. The streamed error text is evaluated only on failure, so error() is not called on a
// good result.
std::vector<std::uint8_t> Encode(const SaveData& d) {
  std::vector<std::uint8_t> out;
  engine::Result<void> written = EncodeSaveData(d, out);
  EXPECT_TRUE(written) << written.error().Text();
  return out;
}

// On failure an empty tree comes back instead of a dereferenced error, so the caller's own
// comparison still runs. Leftover bytes count as a failure too, which means the stream must end
// exactly where the decoder stops.
SaveData Decode(const std::vector<std::uint8_t>& bytes) {
  engine::Result<DecodedSave> decoded = DecodeSaveData(bytes);
  EXPECT_TRUE(decoded) << decoded.error().Text();
  if (!decoded) return {};
  EXPECT_EQ(decoded->trailingBytes, 0u);
  return std::move(decoded->data);
}

// The last parameter is a template so that scene, storyline and player records, which share these
// field names but no type, go through one comparison. Equality is exact, with no tolerance,
// because the floats should come back unchanged.
void ExpectPose(float x, float y, float z, float qx, float qy, float qz, float qw, const auto& r) {
  EXPECT_EQ(r.vector3_X, x);
  EXPECT_EQ(r.vector3_Y, y);
  EXPECT_EQ(r.vector3_Z, z);
  EXPECT_EQ(r.quaternion_x, qx);
  EXPECT_EQ(r.quaternion_y, qy);
  EXPECT_EQ(r.quaternion_z, qz);
  EXPECT_EQ(r.quaternion_w, qw);
}

// An absent branch and a present but empty one count as different. Presence and sizes are asserted
// before the loops index into b; such an assertion leaves only this helper, and the calling test
// carries on.
void ExpectSame(const SaveData& a, const SaveData& b) {
  ASSERT_EQ(a.activeQuests.has_value(), b.activeQuests.has_value());
  if (a.activeQuests) {
    ASSERT_EQ(a.activeQuests->questNames.size(), b.activeQuests->questNames.size());
    for (std::size_t i = 0; i < a.activeQuests->questNames.size(); ++i) {
      EXPECT_EQ(a.activeQuests->questNames[i].questName, b.activeQuests->questNames[i].questName);
      EXPECT_EQ(a.activeQuests->questNames[i].code, b.activeQuests->questNames[i].code);
      EXPECT_EQ(a.activeQuests->questNames[i].isRGB, b.activeQuests->questNames[i].isRGB);
    }
  }
  ASSERT_EQ(a.completedQuests.has_value(), b.completedQuests.has_value());
  if (a.completedQuests) {
    EXPECT_EQ(a.completedQuests->questNames, b.completedQuests->questNames);
  }
  ASSERT_EQ(a.inventoryObjectSaveDatas.size(), b.inventoryObjectSaveDatas.size());
  for (std::size_t i = 0; i < a.inventoryObjectSaveDatas.size(); ++i) {
    EXPECT_EQ(a.inventoryObjectSaveDatas[i].itemName, b.inventoryObjectSaveDatas[i].itemName);
    EXPECT_EQ(a.inventoryObjectSaveDatas[i].quantity, b.inventoryObjectSaveDatas[i].quantity);
    EXPECT_EQ(a.inventoryObjectSaveDatas[i].chargeLevel, b.inventoryObjectSaveDatas[i].chargeLevel);
  }
  ASSERT_EQ(a.sceneObjectSaveDatas.size(), b.sceneObjectSaveDatas.size());
  for (std::size_t i = 0; i < a.sceneObjectSaveDatas.size(); ++i) {
    const SceneObjectSaveData& r = a.sceneObjectSaveDatas[i];
    EXPECT_EQ(r.itemName, b.sceneObjectSaveDatas[i].itemName);
    EXPECT_EQ(r.parentTransformName, b.sceneObjectSaveDatas[i].parentTransformName);
    EXPECT_EQ(r.chargeLevel, b.sceneObjectSaveDatas[i].chargeLevel);
    ExpectPose(r.vector3_X, r.vector3_Y, r.vector3_Z, r.quaternion_x, r.quaternion_y,
               r.quaternion_z, r.quaternion_w, b.sceneObjectSaveDatas[i]);
  }
  ASSERT_EQ(a.storylineObjectSaveDatas.size(), b.storylineObjectSaveDatas.size());
  for (std::size_t i = 0; i < a.storylineObjectSaveDatas.size(); ++i) {
    const StorylineObjectSaveData& r = a.storylineObjectSaveDatas[i];
    EXPECT_EQ(r.itemID, b.storylineObjectSaveDatas[i].itemID);
    EXPECT_EQ(r.parentTransformName, b.storylineObjectSaveDatas[i].parentTransformName);
    ExpectPose(r.vector3_X, r.vector3_Y, r.vector3_Z, r.quaternion_x, r.quaternion_y,
               r.quaternion_z, r.quaternion_w, b.storylineObjectSaveDatas[i]);
  }
  ASSERT_EQ(a.playerSaveData.has_value(), b.playerSaveData.has_value());
  if (a.playerSaveData) {
    const PlayerSaveData& p = *a.playerSaveData;
    ExpectPose(p.vector3_X, p.vector3_Y, p.vector3_Z, p.quaternion_x, p.quaternion_y,
               p.quaternion_z, p.quaternion_w, *b.playerSaveData);
    EXPECT_EQ(p.playerParentTransformName, b.playerSaveData->playerParentTransformName);
  }
}

// Builds n entries in each of the five lists, with values derived from the index so that a swapped
// or shifted entry shows up in the comparison.
SaveData LongTree(int n) {
  SaveData d;
  d.activeQuests = QuestSaveData{};
  d.completedQuests = CompletedQuestSaveData{};
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    // Codes appear on each third quest and isRGB on each second: quest 0 gets "0" and true, quest
    // 1 gets "" and false, quest 2 gets "" and true, quest 3 gets "3" and false.
    d.activeQuests->questNames.push_back({"Quest " + k, i % 3 ? "" : k, i % 2 == 0});
    d.completedQuests->questNames.push_back("Done " + k);
    // Charge levels run downwards from zero so that negative integers pass through the stream as
    // well.
    d.inventoryObjectSaveDatas.push_back({"Item " + k, i, -i});
    d.sceneObjectSaveDatas.push_back(
        {"Loose " + k, "", i, 1.f * i, -2.5f, 3e6f, 0, 0.7071f, 0, 0.7071f});
    d.storylineObjectSaveDatas.push_back(
        {"id-" + k, "", -1.f * i, 0.25f, 8, 0.5f, 0.5f, 0.5f, 0.5f});
  }
  d.playerSaveData = PlayerSaveData{10, 1.5f, -7, 0, 1, 0, 0, ""};
  return d;
}

// Encoding the decoded tree must give the first stream again byte for byte. That catches a
// difference ExpectSame does not look at, and output that varies between runs over equal data.
TEST(SaveRecordsCodec, WholeTreesRoundTrip) {
  struct Case {
    const char* name;
    SaveData data;
  };
  SaveData nullBranches;  // as created: empty lists, absent quests and player
  SaveData emptyBranches;
  emptyBranches.activeQuests = QuestSaveData{};
  emptyBranches.completedQuests = CompletedQuestSaveData{};
  emptyBranches.playerSaveData = PlayerSaveData{};
  SaveData unicode;
  unicode.activeQuests =
      QuestSaveData{{{"Найти ключ", "1234", false}, {"¡Abre la puerta!", "RGB", true}}};
  // Together these strings hold UTF-8 sequences of two, three and four bytes, so a length counted
  // in characters instead of bytes would break the stream.
  unicode.completedQuests = CompletedQuestSaveData{{"Встреча", "Café ☕", "\xF0\x9F\x97\x9D"}};
  unicode.inventoryObjectSaveDatas = {{"Батарейка", 3, 2}};
  const Case cases[] = {{"null branches", nullBranches},
                        {"empty branches", emptyBranches},
                        {"unicode strings", unicode},
                        {"long lists", LongTree(1000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = Encode(c.data);
    SaveData back = Decode(bytes);
    ExpectSame(c.data, back);
    EXPECT_EQ(Encode(back), bytes);
  }
}

TEST(SaveRecordsCodec, ListCapacityGrowsLikeTheGrowableList) {
  // Capacity is 0 for an empty list, then starts at 4 and doubles until the count fits: 5 needs 8,
  // 9 needs 16, and 1000 ends at 1024. The table takes counts on both sides of a step, where an
  // off-by-one would show.
  const std::pair<std::size_t, std::int32_t> table[] = {
      {0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {1000, 1024}};
  for (auto [count, capacity] : table) EXPECT_EQ(ListCapacity(count), capacity) << count;

  // In the stream: the backing array is as long as the capacity, nulls past the count.
  SaveData d;
  for (int i = 0; i < 5; ++i) d.inventoryObjectSaveDatas.push_back({"x", 1, 0});
  // The generic reader is used here because DecodeSaveData would hide the capacity and the null
  // slots.
  engine::Result<nrbf::Message> message = nrbf::Read(Encode(d));
  ASSERT_TRUE(message);
  // The pointers taken below lead into message, which has to stay alive until the last check.
  const nrbf::Graph* g = &message->graph;
  const auto* root = g->FindAs<nrbf::ClassObject>(g->root());
  const auto* list = g->ResolveAs<nrbf::ClassObject>(*root->Member("inventoryObjectSaveDatas"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->layout->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_EQ(std::get<std::int32_t>(*list->Member("_size")), 5);
  // The encoder writes the item count as the version too, so five items give 5 in both members.
  EXPECT_EQ(std::get<std::int32_t>(*list->Member("_version")), 5);
  const auto* items = g->ResolveAs<nrbf::ArrayObject>(*list->Member("_items"));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->elements.size(), 8u);
  // Five items need a capacity of 8. Index 4 is the last real item and index 5 the first unused
  // slot, so the two checks sit on either side of the boundary.
  EXPECT_TRUE(std::holds_alternative<nrbf::ObjectRef>(items->elements[4]));
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(items->elements[5]));
}

// Serves both as the library record of the hand-made stream and as the default library inside the
// generic type names, so the two cannot drift apart.
const std::string kLib = "Hushtown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Builds the full type name of a list, with the element's own library inside the inner brackets.
// List("QuestData") begins with System.Collections.Generic.List`1[[QuestData, Hushtown, and goes
// on with the rest of kLib.
std::string List(const std::string& element, const std::string& library = kLib) {
  return "System.Collections.Generic.List`1[[" + element + ", " + library + "]]";
}

// A small tree worked out by hand from the record layouts: objects breadth first from the
// root, strings inline where first met ("Find" in the completed names, "" in the player) and
// referenced after, lists as capacity-4 arrays with a run of three nulls.
TEST(SaveRecordsCodec, SmallTreeGivesTheHandWorkedBytes) {
  SaveData d;
  d.activeQuests = QuestSaveData{{{"Find", "", true}}};
  d.completedQuests = CompletedQuestSaveData{{"Find"}};
  d.inventoryObjectSaveDatas = {{"Key", 2, 0}};
  d.playerSaveData = PlayerSaveData{1, 2, 3, 0, 0, 0, 1, ""};

  // The element is a system type here, so its name carries the system library instead of the
  // default kLib.
  const std::string strings =
      List("System.String",
           "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
  // Writes one list object with its three members. The record has no library id at its end, unlike
  // the type 5 records below, because the list is a system class.
  auto listRecord = [](StreamBuilder& b, std::int32_t id, const std::string& name,
                       const char* element, std::int32_t items, std::int32_t size) {
    b.U8({4}).I32(id).Lps(name).I32(3).Lps("_items").Lps("_size").Lps("_version");
    // A null element means a list of strings: its array member needs only a type code, while an
    // array of a game class also needs the class name and library id 2.
    if (element) {
      b.U8({4, 0, 0}).Lps(std::string(element) + "[]").I32(2).U8({8, 8});
    } else {
      b.U8({6, 0, 0}).U8({8, 8});
    }
    // The array comes first as a reference to its id, then size goes in twice, as _size and as
    // _version.
    b.U8({9}).I32(items).I32(size).I32(size);
  };
  // Copies the bit pattern of each float into an integer of the same width, as the stream stores
  // it. 1 becomes 0x3F800000; a plain cast to int would write 1.
  auto f32 = [](StreamBuilder& b, std::initializer_list<int> v) {
    for (int x : v) {
      float f = static_cast<float>(x);
      std::uint32_t bits;
      std::memcpy(&bits, &f, 4);
      b.I32(static_cast<std::int32_t>(bits));
    }
  };
  // Ids follow the order in which things are first met: 1 is the root, 2 the library, 3 to 8 the
  // root's members, 9 and 10 the two questNames lists, 11 to 13 the arrays of the root's lists, 14
  // the empty string, 15 and 16 the arrays of the quest lists, 17 and 18 the two entries, 19
  // "Find" and 20 "Key". Adding an object to the tree shifts the later ids.
  StreamBuilder b;
  b.Header(1).Library(2, kLib);
  // After the six names come six type codes, then the extra type data in the same order: a class
  // name with its library id for code 4, a bare name for code 3. Of the last two numbers, the
  // first belongs to PlayerSaveData and the second is the library of the root itself.
  b.U8({5})
      .I32(1)
      .Lps("SaveData")
      .I32(6)
      .Lps("activeQuests")
      .Lps("completedQuests")
      .Lps("inventoryObjectSaveDatas")
      .Lps("sceneObjectSaveDatas")
      .Lps("storylineObjectSaveDatas")
      .Lps("playerSaveData")
      .U8({4, 4, 3, 3, 3, 4})
      .Lps("QuestSaveData")
      .I32(2)
      .Lps("CompletedQuestSaveData")
      .I32(2)
      .Lps(List("InventoryObjectSaveData"))
      .Lps(List("SceneObjectSaveData"))
      .Lps(List("StorylineObjectSaveData"))
      .Lps("PlayerSaveData")
      .I32(2)
      .I32(2);
  // The six member values are references in member order, from activeQuests as 3 to playerSaveData
  // as 8.
  for (int id = 3; id <= 8; ++id) b.U8({9}).I32(id);
  // The list inside this branch gets id 9, not 4, because the root's other members were numbered
  // before anything below them.
  b.U8({5})
      .I32(3)
      .Lps("QuestSaveData")
      .I32(1)
      .Lps("questNames")
      .U8({3})
      .Lps(List("QuestData"))
      .I32(2)
      .U8({9})
      .I32(9);
  b.U8({5})
      .I32(4)
      .Lps("CompletedQuestSaveData")
      .I32(1)
      .Lps("questNames")
      .U8({3})
      .Lps(strings)
      .I32(2)
      .U8({9})
      .I32(10);
  // The two empty lists still point to arrays of their own, 12 and 13, so an empty list is not
  // written as null.
  listRecord(b, 5, List("InventoryObjectSaveData"), "InventoryObjectSaveData", 11, 1);
  listRecord(b, 6, List("SceneObjectSaveData"), "SceneObjectSaveData", 12, 0);
  listRecord(b, 7, List("StorylineObjectSaveData"), "StorylineObjectSaveData", 13, 0);
  // Seven members are floats and the eighth is a string. Only the floats need a primitive type
  // code, which is why eight type codes are followed by seven.
  b.U8({5})
      .I32(8)
      .Lps("PlayerSaveData")
      .I32(8)
      .Lps("vector3_X")
      .Lps("vector3_Y")
      .Lps("vector3_Z")
      .Lps("quaternion_x")
      .Lps("quaternion_y")
      .Lps("quaternion_z")
      .Lps("quaternion_w")
      .Lps("playerParentTransformName")
      .U8({0, 0, 0, 0, 0, 0, 0, 1})
      .U8({11, 11, 11, 11, 11, 11, 11})
      .I32(2);
  f32(b, {1, 2, 3, 0, 0, 0, 1});
  // The empty string is written out here under id 14 because the player is the first record to
  // hold it; the quest's code below only refers back to it.
  b.String(14, "");
  listRecord(b, 9, List("QuestData"), "QuestData", 15, 1);
  listRecord(b, 10, strings, nullptr, 16, 1);
  // One dimension of length 4: a reference to entry 17, then a run of three nulls, and 1 + 3 fills
  // the capacity.
  b.U8({7})
      .I32(11)
      .U8({0})
      .I32(1)
      .I32(4)
      .U8({4})
      .Lps("InventoryObjectSaveData")
      .I32(2)
      .U8({9})
      .I32(17)
      .U8({13, 3});
  // With length 0 nothing follows the element type, neither a reference nor a run of nulls.
  b.U8({7}).I32(12).U8({0}).I32(1).I32(0).U8({4}).Lps("SceneObjectSaveData").I32(2);
  b.U8({7}).I32(13).U8({0}).I32(1).I32(0).U8({4}).Lps("StorylineObjectSaveData").I32(2);
  b.U8({7})
      .I32(15)
      .U8({0})
      .I32(1)
      .I32(4)
      .U8({4})
      .Lps("QuestData")
      .I32(2)
      .U8({9})
      .I32(18)
      .U8({13, 3});
  // The string array is written before the quest entry, so "Find" is spelled out here as 19. Id 18
  // was already given to that entry when array 15 referred to it.
  b.U8({17}).I32(16).I32(4).String(19, "Find").U8({13, 3});
  b.U8({5})
      .I32(17)
      .Lps("InventoryObjectSaveData")
      .I32(3)
      .Lps("itemName")
      .Lps("quantity")
      .Lps("chargeLevel")
      .U8({1, 0, 0})
      .U8({8, 8})
      .I32(2)
      .String(20, "Key")
      .I32(2)
      .I32(0);
  // Both strings were met before, so they are references: 19 for the name and 14 for the empty
  // code. The final byte is isRGB.
  b.U8({5})
      .I32(18)
      .Lps("QuestData")
      .I32(3)
      .Lps("questName")
      .Lps("code")
      .Lps("isRGB")
      .U8({1, 1, 0})
      .U8({1})
      .I32(2)
      .U8({9})
      .I32(19)
      .U8({9})
      .I32(14)
      .U8({1});
  b.End();

  std::vector<std::uint8_t> expected = b;
  // The hand-made bytes check each direction alone. A round trip would miss a mistake that encoder
  // and decoder share.
  EXPECT_EQ(Encode(d), expected);
  ExpectSame(d, Decode(expected));
}

// Another conforming writer of the same classes may order members differently, nest records
// inline, and write nulls where ours never does (a null string, a null list, a null entry).
TEST(SaveRecordsCodec, ReadsOtherLayoutsOfTheSameClasses) {
  nrbf::Graph g;
  // The library name differs from the one our encoder writes, so the decoder must not depend on
  // it.
  std::int32_t lib = g.AddLibrary("Other, Version=2.0.0.0");
  auto inv = std::make_shared<nrbf::ClassLayout>(nrbf::ClassLayout{
      "InventoryObjectSaveData",
      false,
      lib,
      true,
      {"chargeLevel", "itemName", "quantity"},
      {nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32), nrbf::MemberType::String(),
       nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}});
  // Values are matched to names by position in the layout: 7 is chargeLevel, the null is itemName
  // and 3 is quantity.
  nrbf::ObjectId entry =
      g.Add(nrbf::ClassObject{inv, {std::int32_t{7}, nrbf::Null{}, std::int32_t{3}}});
  nrbf::ObjectId items =
      g.Add(nrbf::ArrayObject{nrbf::ArrayKind::SingleObject,
                              nrbf::BinaryArrayType::Single,
                              {3},
                              {},
                              nrbf::MemberType::Object(),
                              {nrbf::Null{}, nrbf::ObjectRef{entry}, nrbf::Null{}}});
  // Both the class name and the member order differ from a list of ours, so the decoder has to
  // find the members by name.
  auto listLayout = std::make_shared<nrbf::ClassLayout>(nrbf::ClassLayout{
      "AnyList",
      true,
      0,
      true,
      {"_version", "_size", "_items"},
      {nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
       nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32), nrbf::MemberType::ObjectArray()}});
  // The size of 2 covers slots 0 and 1 of the three. Slot 0 is null and slot 1 holds the entry, so
  // one item is left.
  nrbf::ObjectId list = g.Add(
      nrbf::ClassObject{listLayout, {std::int32_t{9}, std::int32_t{2}, nrbf::ObjectRef{items}}});
  // The root names its members but gives no types for them, so the decoder can judge a member only
  // by the value it finds.
  auto root = std::make_shared<nrbf::ClassLayout>(
      nrbf::ClassLayout{"SaveData",
                        false,
                        lib,
                        false,
                        {"playerSaveData", "storylineObjectSaveDatas", "sceneObjectSaveDatas",
                         "inventoryObjectSaveDatas", "completedQuests", "activeQuests"},
                        {}});
  // Only the fourth value, the inventory, is set. A null list must read as empty and a null record
  // as absent.
  g.root(g.Add(nrbf::ClassObject{root,
                                 {nrbf::Null{}, nrbf::Null{}, nrbf::Null{}, nrbf::ObjectRef{list},
                                  nrbf::Null{}, nrbf::Null{}}}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(nrbf::Write(g, bytes));
  SaveData d = Decode(bytes);
  ASSERT_EQ(d.inventoryObjectSaveDatas.size(), 1u) << "the null entry within the count is dropped";
  EXPECT_EQ(d.inventoryObjectSaveDatas[0].itemName, "");
  EXPECT_EQ(d.inventoryObjectSaveDatas[0].quantity, 3);
  EXPECT_EQ(d.inventoryObjectSaveDatas[0].chargeLevel, 7);
  EXPECT_TRUE(d.sceneObjectSaveDatas.empty());
  EXPECT_FALSE(d.activeQuests);
  EXPECT_FALSE(d.playerSaveData);
}

TEST(SaveRecordsCodec, TreesOfTheWrongShapeAreRefused) {
  // Makes the smallest stream with a class object as its root and no members. The name decides how
  // far the decoder gets: "Settings" fails at the root, "SaveData" at the first member looked up.
  auto withRoot = [](const char* rootName) {
    nrbf::Graph g;
    std::int32_t lib = g.AddLibrary("L");
    auto layout =
        std::make_shared<nrbf::ClassLayout>(nrbf::ClassLayout{rootName, false, lib, false, {}, {}});
    g.root(g.Add(nrbf::ClassObject{layout, {}}));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(nrbf::Write(g, bytes));
    return bytes;
  };
  // Take a good file and retarget one of its strings or counts.
  SaveData good = LongTree(2);
  std::vector<std::uint8_t> goodBytes = Encode(good);
  // Each call reads the good bytes into a fresh graph, so the damage of one case does not carry
  // over into the next.
  auto patched = [&](auto edit) {
    nrbf::Graph g = nrbf::Read(goodBytes)->graph;
    edit(g);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(nrbf::Write(g, bytes));
    return bytes;
  };
  // Returns a reference into the graph so that a case can assign through it. An unknown name
  // throws, since a case that changed nothing would test nothing.
  auto rootMember = [](nrbf::Graph& g, const char* name) -> nrbf::Value& {
    auto& root = std::get<nrbf::ClassObject>(*g.Find(g.root()));
    for (std::size_t i = 0; i < root.layout->memberNames.size(); ++i)
      if (root.layout->memberNames[i] == name) return root.values[i];
    throw std::logic_error("no member");
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"not a save file", withRoot("Settings"), "the root is not a SaveData record"},
      {"a member missing", withRoot("SaveData"), "SaveData has no member activeQuests"},
      {"a branch of the wrong class", patched([&](nrbf::Graph& g) {
         // The reference still leads to an existing object, only of another class, so the decoder
         // has to check the class and not just that the reference resolves.
         rootMember(g, "activeQuests") = rootMember(g, "playerSaveData");
       }),
       "SaveData.activeQuests is not a QuestSaveData record"},
      {"a list counting past its array", patched([&](nrbf::Graph& g) {
         auto* list = const_cast<nrbf::ClassObject*>(
             g.ResolveAs<nrbf::ClassObject>(rootMember(g, "sceneObjectSaveDatas")));
         // Index 1 is _size, after _items. The good tree has two scene objects in an array of 4,
         // so 5 is the smallest count that runs past it.
         list->values[1] = std::int32_t{5};
       }),
       "counts 5 items in an array of 4"},
      {"a record where a string belongs", patched([&](nrbf::Graph& g) {
         // The reference is copied before the loop and put into the first member of the storyline
         // records, where itemID is expected.
         nrbf::Value player = rootMember(g, "playerSaveData");
         for (auto& [id, object] : g.objects()) {
           (void)id;
           const auto* c = std::get_if<nrbf::ClassObject>(&object);
           if (c && c->layout->name == "StorylineObjectSaveData")
             const_cast<nrbf::ClassObject*>(c)->values[0] = player;
         }
       }),
       "StorylineObjectSaveData.itemID is not a string"},
      {"not a stream at all", {1, 2, 3}, "serialization header"},
  };
  for (const Case& c : cases) {
    engine::Result<DecodedSave> decoded = DecodeSaveData(c.bytes);
    ASSERT_FALSE(decoded) << c.name;
    // Only part of the message is compared, so the codec may add context around it.
    EXPECT_NE(decoded.error().Text().find(c.expected), std::string::npos)
        << c.name << ": " << decoded.error().Text();
  }
}

TEST(SaveRecordsCodec, TextThatCouldNotBeReadBackIsRefused) {
  SaveData d;
  // The byte 0xFF cannot occur in UTF-8. The encoder has to refuse the text, because otherwise the
  // fault would surface only when the save is loaded.
  d.inventoryObjectSaveDatas = {{"bad \xFF name", 1, 0}};
  std::vector<std::uint8_t> out;
  engine::Result<void> written = EncodeSaveData(d, out);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().message.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace game
